#pragma once

#include "PPDXErrors.h"
#include "QuarnPPD.h"
#include "TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

// The lines every test description starts with: a valid PPD with a text converter.
constexpr char TestHeader[] = "*PPD-Adobe: \"4.3\"\n"
                              "*LanguageVersion: English\n"
                              "*LanguageEncoding: ISOLatin1\n";

// A model parsed from text written to a private folder; it ends with the object.
class ParsedModel
{
public:
    explicit ParsedModel(const std::string& text,
                         _PARSE_OPTIONS_ options = kParseOrphans | kParseHidden)
        : m_ppd(new QuarnPPD(m_folder.Write("test.ppd", text), options, nullptr))
    {
        m_ppd->Retain();
    }
    ~ParsedModel() { m_ppd->Release(); }
    ParsedModel(const ParsedModel&) = delete;
    ParsedModel& operator=(const ParsedModel&) = delete;

    QuarnPPD* operator->() const { return m_ppd; }
    QuarnPPD& operator*() const { return *m_ppd; }
    const std::filesystem::path& Folder() const { return m_folder.Path(); }

    // The codes of the model's errors in order.
    std::vector<int16_t> ErrorCodes() const
    {
        std::vector<int16_t> codes;
        PPDXErrors& errors = *m_ppd->GetErrors();
        for (PPDXErrorObj* error = errors.First(); error != nullptr; error = errors.Next())
            codes.push_back(error->Code());
        return codes;
    }

private:
    TempFolder m_folder;
    QuarnPPD* m_ppd;
};

// Puts the process-wide display options back when a test ends.
class KeepDisplayOptions
{
public:
    KeepDisplayOptions() = default;
    explicit KeepDisplayOptions(_DISPLAY_OPTIONS_ options) { QuarnPPD::Options(options); }
    ~KeepDisplayOptions() { QuarnPPD::Options(m_options); }
    KeepDisplayOptions(const KeepDisplayOptions&) = delete;
    KeepDisplayOptions& operator=(const KeepDisplayOptions&) = delete;

private:
    _DISPLAY_OPTIONS_ m_options = QuarnPPD::Options();
};
