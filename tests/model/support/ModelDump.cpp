/*
 * Turns a control model into readable text with one item per line, so that two states can be
 * compared as strings. A full dump has three parts in a fixed order: the model's description, the
 * groups with the keywords of their controls, and then each control in detail. The helpers append
 * to one shared stream and only read the model. The dump of a single control uses the same helper
 * as the full dump, so its lines have the same form.
 */
#include "ModelDump.h"

#include "QnConstraint.h"
#include "QnControlInfo.h"
#include "QnGroupControl.h"
#include "QnNoteControl.h"
#include "QnOptionControl.h"
#include "QnPageRangeControl.h"
#include "QnUnknownSetting.h"
#include "QnValueControl.h"
#include "StrFmt.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The result is a fragment that gets joined with others, so it must not carry a byte order mark of
// its own.
std::string Utf8(const std::wstring& text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// Quoted, with line breaks and quotation marks escaped so every item stays on one line; the
// no-setting marker as <unknown>.
std::string Quoted(const std::wstring& text)
{
    if (IsUnknownSetting(text))
        return "<unknown>";
    std::string quoted = "\"";
    // The loop sees UTF-8 bytes. Bytes of a multi-byte character are all 0x80 or above, so none is
    // mistaken for an escaped character. The backslash is escaped too; otherwise a backslash
    // followed by n in the text would look like a line break.
    for (char c : Utf8(text)) {
        if (c == '\n')
            quoted += "\\n";
        else if (c == '\r')
            quoted += "\\r";
        else if (c == '"' || c == '\\')
            quoted += std::string("\\") + c;
        else
            quoted += c;
    }
    return quoted + "\"";
}

std::string Hex(uint32_t value)
{
    // Eight digits and the terminator need 9 of the 16 bytes. Padding with zeros keeps the width
    // fixed: 0x1f gives 0000001f.
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

void DumpPairs(std::ostream& out, const char* title, const std::vector<KeyValue>& pairs)
{
    out << title << '\n';
    // Pairs keep their stored order, so a changed order shows up as a difference. An empty list
    // leaves just the title.
    for (const KeyValue& pair : pairs)
        out << "  " << Quoted(pair.key) << " = " << Quoted(pair.value) << '\n';
}

void DumpDescription(std::ostream& out, const QnControlInfo& model)
{
    out << "model scope " << model.GetScope() << " pdl " << model.GetPdl() << " language "
        << model.GetLanguage() << '\n';
    out << "  manufacturer " << Quoted(model.GetManufacturer()) << '\n';
    out << "  pcFileName " << Quoted(model.GetPCFileName()) << '\n';
    out << "  colorDevice " << (model.IsColorDevice() ? "true" : "false") << '\n';
    out << "  defaultFont " << Quoted(model.GetDefaultFont()) << '\n';
    // Fonts share one line, each with a space before it, so a model without fonts still prints the
    // label.
    out << "  fonts";
    for (const CStdStr<wchar_t>& font : model.GetFonts())
        out << ' ' << Quoted(font);
    out << '\n';
    out << "  hwMargins " << Quoted(model.GetHWMargins()) << '\n';
    out << "  customWidthOffset " << Quoted(model.GetCustomWidthOffset()) << '\n';
    out << "  customHeightOffset " << Quoted(model.GetCustomHeightOffset()) << '\n';
    out << "  customOrientation " << Quoted(model.GetCustomOrientation()) << '\n';
    out << "  cover width " << model.GetCoverWidthMin() << ".." << model.GetCoverWidthMax()
        << " height " << model.GetCoverHeightMin() << ".." << model.GetCoverHeightMax() << '\n';
    out << "  shortcuts";
    for (const CStdStr<wchar_t>& shortcut : model.GetShortcuts())
        out << ' ' << Quoted(shortcut);
    out << '\n';
    DumpPairs(out, "paperDimensions", model.GetPaperDimensions());
    DumpPairs(out, "imageableAreas", model.GetImageableAreas());
    DumpPairs(out, "paperFeedDirections", model.GetPaperFeedDirections());
    DumpPairs(out, "specialOptions", model.GetSpecialOptions());
    DumpPairs(out, "quarnKeyValues", model.GetQuarnKeyValues());
    DumpPairs(out, "addedControls", model.GetAddedControls());
}

void DumpGroups(std::ostream& out, const QnControlInfo& model)
{
    out << "groups\n";
    for (const QnGroup& group : model.GetGroupControl().GetGroupList()) {
        out << "  " << Utf8(group.key) << ' ' << Quoted(group.value) << '\n';
        for (const QnSubGroup& subGroup : group.subGroups)
            out << "    sub-group " << Utf8(subGroup.key) << ' ' << Quoted(subGroup.value)
                << " flags " << Quoted(subGroup.boxFlags) << '\n';
        // Only the keyword is printed here; the details follow in the controls section. This part
        // records which group holds a control and at which place.
        for (const QnControl* control : group.controls)
            out << "    " << Utf8(control->GetKeyword()) << '\n';
    }
}

// The first cast that succeeds decides the name, so a derived type has to be tested before its
// base class or it would be reported as the more general kind.
const char* KindOf(const QnControl& control)
{
    if (dynamic_cast<const QnPageRangeControl*>(&control) != nullptr)
        return "page-range";
    if (dynamic_cast<const QnOptionControl*>(&control) != nullptr)
        return "options";
    if (dynamic_cast<const QnValueControl*>(&control) != nullptr)
        return "value";
    if (dynamic_cast<const QnNoteControl*>(&control) != nullptr)
        return "note";
    return "plain";
}

std::string ConstraintText(const QnConstraint& constraint)
{
    std::string text = Utf8(constraint.GetControlKeyword());
    // A constraint without an option applies to the whole control and is marked "(any)". One on a
    // single option reads like *Collate=True, followed by [off] when it is not enabled.
    text +=
        constraint.GetOption() != nullptr ? "=" + Utf8(constraint.GetOptionKeyword()) : " (any)";
    if (!constraint.GetEnabledFlag())
        text += " [off]";
    if (constraint.IsAutoSolved())
        text += " [auto-solved]";
    return text;
}

void DumpOptions(std::ostream& out, const QnOptionControl& control)
{
    for (const auto& option : control.GetOptions()) {
        out << "    option " << Quoted(option->GetKey()) << ' ' << Quoted(option->GetDisplayName());
        // A mask with all 32 bits set restricts nothing and is left out, so a "printers" entry
        // appears only where at least one bit is cleared.
        if (option->GetAvailableBits() != 0xFFFFFFFFu)
            out << " printers " << Hex(option->GetAvailableBits());
        if (!option->IsEnabled())
            out << " [disabled]";
        out << '\n';
        for (const QnConstraint* constraint : option->GetConstraintList())
            out << "      forbidden by " << ConstraintText(*constraint) << '\n';
    }
}

void DumpControl(std::ostream& out, const QnControl& control)
{
    out << "  " << Utf8(control.GetKeyword()) << ' ' << Quoted(control.GetDisplayName()) << ' '
        << KindOf(control) << " type " << control.GetUIType() << " group "
        << Quoted(control.GetGroupKeyword());
    // The sub-group and the bracketed marks are printed only when they apply, which keeps the line
    // short for an ordinary control.
    if (!control.GetSubGroupKeyword().empty())
        out << " sub-group " << Quoted(control.GetSubGroupKeyword());
    out << " flags " << Quoted(control.GetFlags());
    if (control.IsHidden())
        out << " [hidden]";
    if (!control.IsEnabledField())
        out << " [disabled]";
    if (control.IsInternal())
        out << " [internal]";
    out << '\n';

    // Controls that hold no setting have no default or range to show, so their dump ends with the
    // line above.
    const auto* setting = dynamic_cast<const QnSettingControl*>(&control);
    if (setting == nullptr)
        return;
    // The return value is dropped on purpose: the pair is printed as it stands after the call,
    // whether or not a default was found.
    KeyValue ppdDefault;
    (void)setting->GetPPDDefault(ppdDefault);
    out << "    ppd default " << Quoted(ppdDefault.key) << ' ' << Quoted(ppdDefault.value) << '\n';
    // One branch at most runs, depending on the control's type. A setting control that matches
    // none of them ends after its default.
    if (const auto* options = dynamic_cast<const QnOptionControl*>(&control)) {
        DumpOptions(out, *options);
    } else if (const auto* value = dynamic_cast<const QnValueControl*>(&control)) {
        out << "    range " << value->GetMinimum() << ".." << value->GetMaximum() << " step "
            << value->GetStep() << " precision " << value->GetPrecision() << " unit "
            << Quoted(value->GetUnit()) << " default " << value->GetDefaultValue() << " current "
            << value->GetCurrentValue() << '\n';
    } else if (const auto* note = dynamic_cast<const QnNoteControl*>(&control)) {
        out << "    limit " << note->GetCharLimit() << '\n';
    }
}

} // namespace

std::string DumpModel(const QnControlInfo& model)
{
    std::ostringstream out;
    DumpDescription(out, model);
    DumpGroups(out, model);
    out << "controls\n";
    // The pointers are only borrowed from the model for reading. Controls are printed in the order
    // GetMapControls returns them.
    std::vector<QnControl*> controls;
    model.GetGroupControl().GetMapControls(controls);
    for (const QnControl* control : controls)
        DumpControl(out, *control);
    return out.str();
}

std::string DumpControl(const QnControlInfo& model, const std::wstring& keyword)
{
    const QnControl* control = model.FindQnControlFromKeyword(keyword);
    // An unknown keyword gives a fixed text instead of a failure. It cannot be confused with a
    // real dump, which starts with two spaces.
    if (control == nullptr)
        return "<no control>";
    std::ostringstream out;
    // The stream argument selects the file-local overload, so this is not a recursive call.
    DumpControl(out, *control);
    return out.str();
}
