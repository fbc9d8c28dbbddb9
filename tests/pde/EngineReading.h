#pragma once

#include <string>
#include <vector>

class QuarnPPD;

// What the engine made of a PPD, one line a fact, in the form the tables of both description-file
// readers share:
//   *Keyword "display name" default key: key "display name", key "display name"
//   constraint *K1 o1 / *K2 o2
//   error Name *Keyword [fatal]
// Display names and a Boolean's side texts are UTF-8; a Boolean lists True before False. The
// lines are in the engine's order.

// One line a popup, then one a Boolean.
std::vector<std::string> EngineOptionLines(QuarnPPD& ppd);
// One line an entry of the constraint store.
std::vector<std::string> EngineConstraintLines(QuarnPPD& ppd);
// One line an error, leaving out those every model without the maker's property pages, groups,
// controls or parents records.
std::vector<std::string> EngineErrorLines(QuarnPPD& ppd);
