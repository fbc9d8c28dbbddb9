/*
 * Turns a parsed model into text by appending section after section to one string stream. The
 * walks use First and Next of the model's own collections, which remember the position themselves,
 * so a walk has to end before another one starts on the same collection. A display setting held
 * for the whole run decides which elements those walks deliver. Small helpers bring null text,
 * user names and raw bytes into printable form, so the section writers can stream them without
 * checks of their own. When the model has no controls, the dump ends early with its errors.
 */
#include "ModelDump.h"

#include "CStringSoup.h"
#include "PPDXBooleanControl.h"
#include "PPDXControls.h"
#include "PPDXCustomPageSizeControl.h"
#include "PPDXErrors.h"
#include "PPDXFloatRangeControl.h"
#include "PPDXGroups.h"
#include "PPDXJobNote.h"
#include "PPDXPopupControl.h"
#include "PPDXProperties.h"
#include "PPDXProperty.h"
#include "PPDXRangeControl.h"
#include "PPDXResultCodes.h"
#include "PPDXRollDown.h"
#include "PPDXScrollPane.h"
#include "PPDXShortcuts.h"
#include "PPDXSpecialOption.h"
#include "QuarnPPD.h"
#include "UIConstraints.h"

#include <sstream>
#include <vector>

namespace {

// Indexed directly by the control's type number in DumpControl, so the order has to follow the
// values of CNTL_TYPE: the type with value 2 prints as "range". A new kind needs its name at the
// matching place, or the lookup gives a wrong name or reads past the end.
const char* const KindNames[] = {"base",    "jobnote", "range",         "floatrange",
                                 "boolean", "popup",   "specialoption", "custompagesize"};

struct ErrorName
{
    int16_t code;
    const char* name;
};

// Searched from front to back by DumpErrors, so the order here is free. A code without an entry
// still shows in the dump, as "unknown" with its number.
constexpr ErrorName ErrorNames[] = {
    {PPDErr_OutOfMemory, "OutOfMemory"},
    {PPDErr_PropPageParsing, "PropPageParsing"},
    {PPDErr_GroupParsing, "GroupParsing"},
    {PPDErr_JobNoteParsing, "JobNoteParsing"},
    {PPDErr_RangeParsing, "RangeParsing"},
    {PPDErr_OpenUIParsing, "OpenUIParsing"},
    {PPDErr_BooleanParsing, "BooleanParsing"},
    {PPDErr_OpenUIQuarnParsing1, "OpenUIQuarnParsing1"},
    {PPDErr_PopupParsing, "PopupParsing"},
    {PPDErr_GroupNameParsing, "GroupNameParsing"},
    {PPDErr_ParentParsingNoParent, "ParentParsingNoParent"},
    {PPDErr_ParentParsing, "ParentParsing"},
    {PPDErr_ControlParsing, "ControlParsing"},
    {PPDErr_FileError, "FileError"},
    {PPDErr_BadShortcut, "BadShortcut"},
    {PPDErr_NoParent, "NoParent"},
    {PPDErr_Duplicate, "Duplicate"},
    {PPDErr_NoPropertyPages, "NoPropertyPages"},
    {PPDErr_NoGroups, "NoGroups"},
    {PPDErr_NoControls, "NoControls"},
    {PPDErr_NotPPDFile, "NotPPDFile"},
    {PPDErr_InvalidParent, "InvalidParent"},
    {PPDErr_InvalidOpenUIType, "InvalidOpenUIType"},
    {PPDErr_UnsupportedJobNoteFlag, "UnsupportedJobNoteFlag"},
    {PPDErr_NoDefaultValueFlag, "NoDefaultValueFlag"},
    {PPDErr_OpenUIQuarnParsing2, "OpenUIQuarnParsing2"},
    {PPDErr_NoPostscript, "NoPostscript"},
    {PPDErr_BadConstraint, "BadConstraint"},
};

// Admits every element while the dump runs.
class EveryElement
{
public:
    // The old options are read in the initializer list, before the body overwrites them. The
    // setting is static and thus shared by all models, so while this object lives other walks over
    // a model see the wider choice too.
    EveryElement() : m_previous(QuarnPPD::Options()) { QuarnPPD::Options(kDisplayAll); }
    // Being a destructor, this also runs on the early return of DumpModel and when a section
    // throws.
    ~EveryElement() { QuarnPPD::Options(m_previous); }

private:
    _DISPLAY_OPTIONS_ m_previous;
};

// Streaming a null character pointer is undefined, so getters that may give null go through here.
// Null prints as "(none)" and an empty string as nothing, which keeps the two apart in the dump.
std::string Text(const char* text)
{
    return text ? text : "(none)";
}

// Non-printing bytes as escapes, so that the dump stays one fact a line.
std::string Escaped(const std::string& bytes)
{
    std::string out;
    // The unsigned type matters: with a signed char, bytes from 0x80 up would be negative, pass
    // the test for less than 0x20 and be escaped. As it is, UTF-8 sequences go through unchanged.
    for (unsigned char c : bytes) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            // Doubled so that the escapes stay unambiguous: a newline byte prints as \n, while a
            // backslash followed by the letter n prints as \\n.
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            // An escape takes four characters and the terminator, so eight bytes are enough; a
            // tab, for example, becomes \x09.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Name(const CFString& name)
{
    // Only a real name gets quotation marks, so a null name differs from one whose text happens to
    // be (none).
    return name.IsNull() ? "(none)" : "\"" + Escaped(name.ToUtf8()) + "\"";
}

// The shared description of pages, panes, groups and controls. It has no line end, because the
// callers append their own fields to the same line. The parent part is left out for an element
// without a parent.
std::string Element(const PPDXElement& element)
{
    std::ostringstream out;
    out << Text(element.Keyword()) << " " << Name(element.CFStringUserName())
        << (element.IsVisible() ? " visible" : " hidden");
    if (element.GetParent() != nullptr)
        out << " parent=" << Text(element.GetParent()->Keyword());
    return out.str();
}

std::string PostScriptOf(PPDXControl& control)
{
    // PostScript is called twice: with null it only gives the number of bytes, then it writes them
    // into a buffer of that size. The state of the control must not change between the calls, or
    // the size no longer fits. For a size of zero data() is still not null, so the second call is
    // not mistaken for another question about the size.
    std::string bytes(control.PostScript(nullptr), '\0');
    control.PostScript(bytes.data());
    return Escaped(bytes);
}

// Adds the lines that only one kind of control has. The casts are unchecked and rely on Type()
// naming the real class of the object, so a case and its cast have to be changed together.
void DumpKindDetails(std::ostringstream& out, PPDXControl& control)
{
    switch (control.Type()) {
    case kCntlPopup: {
        auto& popup = static_cast<PPDXPopupControl&>(control);
        out << "    multiple=" << popup.CanSelectMultipleItems()
            << " installable=" << popup.IsInstallableOption()
            << " default=" << Text(popup.GetDefaultKeyword()) << " value=" << popup.GetValue()
            << "\n";
        // The popup itself keeps the place in its item list, so nothing called in this loop may
        // start another walk over the same popup.
        for (_PopupItem* item = popup.FirstItem(); item != nullptr; item = popup.NextItem())
            out << "    item " << Text(item->keyword) << " " << Name(item->name)
                << (item->selected ? " selected" : "") << " code=\""
                << Escaped(std::string(item->code.begin(), item->code.end())) << "\"\n";
        break;
    }
    case kCntlBoolean: {
        auto& boolean = static_cast<PPDXBooleanControl&>(control);
        out << "    state=" << boolean.IsTrue() << " default=" << boolean.DefaultState()
            << " true=" << Text(boolean.TrueDisplayText())
            << " false=" << Text(boolean.FalseDisplayText()) << "\n";
        break;
    }
    case kCntlRange: {
        auto& range = static_cast<PPDXRangeControl&>(control);
        out << "    min=" << range.MinVal() << " max=" << range.MaxVal()
            << " increment=" << range.Increment() << " default=" << range.DefaultValue()
            << " value=" << range.GetValue() << "\n";
        break;
    }
    case kCntlFloatRange: {
        auto& range = static_cast<PPDXFloatRangeControl&>(control);
        out << "    min=" << range.MinVal() << " max=" << range.MaxVal()
            << " increment=" << range.Increment() << " default=" << range.DefaultValue()
            << " value=" << range.GetValue() << "\n";
        break;
    }
    case kCntlJobNote: {
        auto& note = static_cast<PPDXJobNote&>(control);
        // The switch to hexadecimal stays in force on the stream until std::dec takes it back.
        // Without that, numbers in all later sections would change their look, 16 printing as 10.
        out << "    text=" << Text(note.GetNotes()) << " default=" << Text(note.GetDefaultNotes())
            << " max=" << note.MaxLength() << " min=" << note.MinLength() << std::hex << " flags=0x"
            << note.Flags() << std::dec << "\n";
        break;
    }
    case kCntlSpecialOption:
        out << "    value=" << Text(static_cast<PPDXSpecialOption&>(control).GetValue()) << "\n";
        break;
    case kCntlCustomPageSize: {
        auto& size = static_cast<PPDXCustomPageSizeControl&>(control);
        out << "    width=" << size.MinWidth() << ".." << size.MaxWidth()
            << " height=" << size.MinHeight() << ".." << size.MaxHeight() << "\n";
        break;
    }
    // A kind without details of its own adds no line here; DumpControl still writes its common
    // lines.
    default:
        break;
    }
}

void DumpControl(std::ostringstream& out, PPDXControl& control)
{
    // Each flag is followed by a bar, the last one included: two flags A and B print as flags=A|B|
    // and a control without flags ends in flags= alone.
    out << "  " << KindNames[control.Type()] << " " << Element(control) << " flags=";
    for (const char* flag = control.FirstControlFlag(); flag != nullptr;
         flag = control.NextControlFlag())
        out << flag << "|";
    // The code field appears only when there is code, so its absence in a golden file means empty
    // code.
    if (!control.Code().empty())
        out << " code=\"" << Escaped(std::string(control.Code().begin(), control.Code().end()))
            << "\"";
    out << "\n";
    DumpKindDetails(out, control);
    const CFString value = control.CopyCurrentControlValueString();
    out << "    valuestring=" << Name(value) << " postscript=\"" << PostScriptOf(control) << "\"\n";
}

// Shows how pages, panes, roll-downs and controls are nested. The loops run over different
// collections, so the inner walks don't move the position of the outer ones. Controls appear by
// keyword only, since their values follow in the controls section.
void DumpHierarchy(std::ostringstream& out, QuarnPPD& ppd)
{
    out << "pages\n";
    PPDXProperties& pages = *ppd.GetProperties();
    for (PPDXProperty* page = pages.First(); page != nullptr; page = pages.Next()) {
        out << "  page " << Element(*page) << " printprop=" << page->ShowInPrintProp()
            << " app=" << page->ShowInApp() << "\n";
        // A page may have no pane; its own line is then all that is printed for it.
        PPDXScrollPane* pane = page->GetScrollDown();
        if (pane == nullptr)
            continue;
        out << "    pane " << Element(*pane) << "\n";
        for (PPDXGroup* group = pane->RollDowns().First(); group != nullptr;
             group = pane->RollDowns().Next()) {
            out << "      rolldown " << Element(*group) << "\n";
            // The list delivers plain group pointers, and this unchecked cast relies on a pane's
            // list holding roll-downs only.
            PPDXControls& controls = static_cast<PPDXRollDown*>(group)->Controls();
            for (PPDXControl* control = controls.First(nullptr); control != nullptr;
                 control = controls.Next(nullptr))
                out << "        control " << Text(control->Keyword()) << "\n";
        }
    }
}

// A forest has a tree for each keyword, a tree has a list for each option, and a list holds pairs.
// All of them are ids, which are looked up in the string table. The pair B and y in the list of
// option x in the tree of A prints as A=x -> B=y. Options with an empty list leave no line.
void DumpForest(std::ostringstream& out, const char* title, const ConstraintForest& forest,
                const CStringSoup& strings)
{
    out << title << "\n";
    for (const auto& [key, tree] : forest.Trees()) {
        for (const auto& [option, list] : tree.Lists()) {
            for (const KVPair& pair : list.Pairs())
                out << "  " << Text(strings.Find(key)) << "=" << Text(strings.Find(option))
                    << " -> " << Text(strings.Find(pair.key)) << "="
                    << Text(strings.Find(pair.option)) << "\n";
        }
    }
}

void DumpConstraints(std::ostringstream& out, UIConstraints& constraints)
{
    // Both forests and the current choices use ids of this one table, so they have to be printed
    // with the table of the same constraints object.
    const CStringSoup& strings = constraints.GetConstraintStrings();
    DumpForest(out, "constraints", constraints.GetConstraintForest(), strings);
    DumpForest(out, "requires", constraints.GetRequiresForest(), strings);
    out << "current\n";
    for (const KVPair& pair : constraints.GetCurrentChoices())
        out << "  " << Text(strings.Find(pair.key)) << "=" << Text(strings.Find(pair.option))
            << "\n";
}

void DumpErrors(std::ostringstream& out, PPDXErrors& errors)
{
    out << "errors\n";
    for (PPDXErrorObj* error = errors.First(); error != nullptr; error = errors.Next()) {
        // Stays in place when no entry of the table matches the code.
        const char* name = "unknown";
        for (const ErrorName& known : ErrorNames) {
            if (known.code == error->Code())
                name = known.name;
        }
        out << "  " << name << " (" << error->Code() << ") keyword=" << Text(error->Keyword())
            << (error->IsFatal() ? " fatal" : "") << "\n";
    }
}

} // namespace

std::string DumpModel(QuarnPPD& ppd)
{
    // Has to stand before the first walk and to live until the text is complete, otherwise hidden
    // elements would be missing from the sections.
    EveryElement every;
    std::ostringstream out;
    out << "header valid=" << ppd.IsValidPPD() << " pcfilename=" << Text(ppd.PCFileName())
        << " model=" << Text(ppd.ModelName()) << " language=" << Text(ppd.LanguageVersion()) << "/"
        << Text(ppd.LanguageEncoding()) << " qnversion=" << Text(ppd.QnVersion())
        << " qnfileversion=" << Text(ppd.QnFileVersion()) << "\n";
    // A model without controls has nothing to walk. The sections below dereference the model's
    // collections without a check, so this test has to come before them; the header and the errors
    // still tell what happened.
    if (ppd.GetControls() == nullptr) {
        DumpErrors(out, *ppd.GetErrors());
        return out.str();
    }
    DumpHierarchy(out, ppd);
    out << "groups\n";
    PPDXGroups& groups = *ppd.GetGroups();
    for (PPDXGroup* group = groups.First(); group != nullptr; group = groups.Next()) {
        // The collection knows its members only as groups, so the real class is asked for at run
        // time. Whatever is neither a roll-down nor a scroll pane prints as a plain group.
        const char* kind = dynamic_cast<PPDXRollDown*>(group)     ? "rolldown"
                           : dynamic_cast<PPDXScrollPane*>(group) ? "scrollpane"
                                                                  : "group";
        out << "  " << kind << " " << Element(*group) << "\n";
    }
    out << "controls\n";
    PPDXControls& controls = *ppd.GetControls();
    for (PPDXControl* control = controls.First(nullptr); control != nullptr;
         control = controls.Next(nullptr))
        DumpControl(out, *control);
    out << "shortcuts\n";
    PPDXShortcuts& shortcuts = *ppd.GetShortcuts();
    // Keywords are enough here, and their order is the order of the shortcut list.
    for (PPDXControl* control = shortcuts.First(); control != nullptr; control = shortcuts.Next())
        out << "  " << Text(control->Keyword()) << "\n";
    DumpConstraints(out, *ppd.GetUIConstraints());
    DumpErrors(out, *ppd.GetErrors());
    return out.str();
}
