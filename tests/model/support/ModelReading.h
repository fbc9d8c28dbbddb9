#pragma once

#include <string>
#include <vector>

class QnControlInfo;
class QnParser;

// What the description-file reader made of a file, one line a fact, in the form the tables of
// both description-file readers share:
//   *Keyword "display name" default key: key "display name", key "display name"
//   constraint *K1 o1 / *K2 o2
// A control without default key shows "(none)". The lines are in the model's order.

// One line an option control (pick one or Boolean), its options in their order.
std::vector<std::wstring> ModelOptionLines(const QnControlInfo& model);
// One line a constraint pair the parser read.
std::vector<std::wstring> ModelConstraintLines(const QnParser& parser);
