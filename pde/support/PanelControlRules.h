#pragma once

class PPDXControl;

// Which PPD controls the quick-access pane may show, and the keyword families it treats apart.

// Name of the installable-options group, whose controls stay off the pane and keep their
// values on a reset.
constexpr char InstallableOptionsGroup[] = "QnPPInstallableOptions";
// Name of the scroll-pane group, which the quick-access tree leaves out.
constexpr char ScrollPaneGroup[] = "QnScrollPane";
// The three special Tintwell keywords (see isSpecialTintwellControl).
inline constexpr const char* SpecialTintwellKeywords[] = {"*QnOutProfile", "*QnSimulation",
                                                          "*QnRGBOverride"};

// Longer than four characters and ending in "Bidi".
bool isBidiKeyword(const char* keyword);
// One of the twelve expert Tintwell keywords (exact).
bool isExpertTintwellControl(const char* keyword);
// Contains one of the three special Tintwell keywords.
bool isSpecialTintwellControl(const char* keyword);
// False for no control, an installable option's group, a two-way or expert Tintwell keyword, a
// control flagged NoCalderDriverUI and the nineteen keywords kept off the pane; true otherwise.
bool IsValidBasicPanelControl(const PPDXControl* control);
// The control's parent group is the installable-options group.
bool IsInInstallableOptionsGroup(const PPDXControl& control);
