#pragma once

#include <cstdint>

// The numbers that name a kind of option control (JPUIControlType). One numbering serves two
// purposes: the factory number the UI session computes for an option key and the control
// factory turns into a control, and the kind every control class reports from GetUIType. The
// two agree for every class but the list box, which reports ListBox although the factory builds
// it for ComboBox in the simple UI, and the bitmap-button row, which no factory number builds.
namespace JPUIControlType {

constexpr int32_t None = 0;      // JPUIBase itself; also the factory number of model UI type 0
constexpr int32_t NoControl = 1; // the option is missing or hidden: nothing is created
constexpr int32_t Choice = 2;
constexpr int32_t ComboBox = 3;
constexpr int32_t ListBox = 4;
constexpr int32_t CheckBox = 5;
constexpr int32_t MailBoxNum = 6;
constexpr int32_t RadioButton = 7;
constexpr int32_t SpinCtrl = 8;
constexpr int32_t FloatSpin = 9;
constexpr int32_t UnitSize = 10;
constexpr int32_t EditText = 11;
constexpr int32_t PaperCatalog = 14;
constexpr int32_t DateTime = 15;
constexpr int32_t PageRange = 16;
constexpr int32_t PageSize = 17;
constexpr int32_t ColorMode = 18;
constexpr int32_t Preview = 19;
constexpr int32_t Margin = 20;
constexpr int32_t Scale = 22;
constexpr int32_t BitmapButtons = 23;
constexpr int32_t NUp = 24;
constexpr int32_t FilePath = 51;     // a text entry
constexpr int32_t BMMaker = 57;      // the booklet maker's type, binding and cover
constexpr int32_t BMRadios = 58;
constexpr int32_t BMPaperSize = 59;
constexpr int32_t BMPaperSource = 60;
constexpr int32_t BMCoverSize = 61;
constexpr int32_t BMCoverMedia = 62;
constexpr int32_t UserAuthName = 68; // a text entry of the driver window's user name

} // namespace JPUIControlType
