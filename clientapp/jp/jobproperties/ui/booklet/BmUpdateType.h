#pragma once

// The update rules the booklet pages give their controls (UIBase::AddUpdateUIInfo): what a page
// does in UpdateUI when a control of the kind changed.
namespace BmUpdateType {

constexpr int BookletType = 0; // rule's id: the paper-size control, renamed with the type
constexpr int FrontCover = 2;
constexpr int BackCover = 3;
constexpr int PaperSize = 4;
constexpr int Creep = 5; // rule's id: the creep combo
constexpr int AutoSpine = 6;
constexpr int SpineWidth = 7;
constexpr int CoverTray = 8;
constexpr int Centering = 9;
constexpr int CoverInput = 10;
constexpr int CoverFor = 11;
constexpr int SpineContentType = 12;

} // namespace BmUpdateType
