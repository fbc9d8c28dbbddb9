#pragma once

#include "QnControlInfo.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Description files under tests/fixtures/model.

std::string ModelFixturePath(const std::string& name);

// A model of the scope and language (no keyword conversion, with a server) with the fixture
// loaded; a failed load fails the calling test.
std::unique_ptr<QnControlInfo> LoadModelFixture(const std::string& name,
                                                CTRL_SCOPE scope = ScopeJobManagement,
                                                eLanguage language = LanguageDefault);

// The keywords of every control, in keyword order.
std::vector<std::wstring> ControlKeywords(const QnControlInfo& model);

// The option keys (or display names) of an option control, disabled options included; empty
// for any other keyword.
std::vector<std::wstring> OptionKeys(const QnControlInfo& model, const std::wstring& keyword);
std::vector<std::wstring> OptionNames(const QnControlInfo& model, const std::wstring& keyword);

// A path as the model takes it.
CStdStr<wchar_t> WidePath(const std::filesystem::path& path);
