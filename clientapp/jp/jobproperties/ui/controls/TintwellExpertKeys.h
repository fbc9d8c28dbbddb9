/*
 * Gives the wide-string option keys that the colour dialog uses to look up its items and their
 * places in the pipeline map. The inline variables have one definition across all sources that
 * include them, and each key starts with "*Qn".
 */
#pragma once

// The option keys the expert colour dialog places by name.
namespace TintwellExpertKeys {

inline const wchar_t* const RGBOverride = L"*QnRGBOverride";
inline const wchar_t* const KOnlyGrayRGB = L"*QnKOnlyGrayRGB";
inline const wchar_t* const Simulation = L"*QnSimulation";
inline const wchar_t* const UsePDFXOutputIntent = L"*QnUsePDFXOutputIntent";
inline const wchar_t* const KOnlyGrayCMYK = L"*QnKOnlyGrayCMYK";
inline const wchar_t* const SpotColors = L"*QnSpotColors";
inline const wchar_t* const PureBlack = L"*QnPureBlack";
inline const wchar_t* const ColorRendDict = L"*QnColorRendDict";
inline const wchar_t* const RGBSep = L"*QnRGBSep";
inline const wchar_t* const SimSpeed = L"*QnSimSpeed";
inline const wchar_t* const PaperSim = L"*QnPaperSim";
inline const wchar_t* const OutProfile = L"*QnOutProfile";

} // namespace TintwellExpertKeys
