#pragma once

#include <string>

class QnControlInfo;

// A readable text of everything a loaded model holds: the description file's data, the groups with
// their sub-groups and controls, and every control in keyword order with its kind, UI type, flags,
// state, description-file default, options (names, available-option bits, the constraints that
// forbid them) or range, unit and precision. Equal models give equal texts, so a test can compare
// a model with a reviewed golden file. UTF-8, one item a line, two blanks of indentation a level.
std::string DumpModel(const QnControlInfo& model);

// One control's part of the dump, or "<no control>" when the keyword names none.
std::string DumpControl(const QnControlInfo& model, const std::wstring& keyword);
