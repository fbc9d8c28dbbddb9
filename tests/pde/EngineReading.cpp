/*
 * Turns a parsed model into lines of text that tests can compare with a table: its popups and
 * Booleans, its constraints and its errors. The three public functions each walk one part of the
 * model and return the lines in the order of that walk. They dereference the control list,
 * constraint store and error list at once, so the model must have them. The small helpers give
 * missing text and codes a fixed spelling.
 */
#include "EngineReading.h"

#include "PPDXBooleanControl.h"
#include "PPDXControls.h"
#include "PPDXErrors.h"
#include "PPDXPopupControl.h"
#include "PPDXResultCodes.h"
#include "QuarnPPD.h"
#include "UIConstraints.h"

namespace {

// A null name reads (none), which keeps it apart from a name that is present but empty.
std::string NameText(const CFString& name)
{
    return name.IsNull() ? "(none)" : name.ToUtf8();
}

// A Boolean's side text, UTF-8.
std::string SideText(const char* text)
{
    return text == nullptr ? "(none)" : text;
}

std::string ErrorCodeName(int16_t code)
{
    switch (code) {
    case PPDErr_BooleanParsing:
        return "BooleanParsing";
    case PPDErr_PopupParsing:
        return "PopupParsing";
    case PPDErr_NotPPDFile:
        return "NotPPDFile";
    case PPDErr_ControlParsing:
        return "ControlParsing";
    case PPDErr_GroupParsing:
        return "GroupParsing";
    default:
        // A code without a name here is printed as its number, so an unexpected error still shows
        // up in a comparison.
        return std::to_string(code);
    }
}

bool IsCommonCode(int16_t code)
{
    return code == PPDErr_NoPropertyPages || code == PPDErr_NoGroups ||
           code == PPDErr_NoControls || code == PPDErr_InvalidParent;
}

} // namespace

std::vector<std::string> EngineOptionLines(QuarnPPD& ppd)
{
    std::vector<std::string> lines;
    PPDXControls& controls = *ppd.GetControls();
    // The position of this walk is kept in the control list, so the body must not start another
    // popup walk on the same list.
    for (PPDXPopupControl* popup = controls.FirstPopupControl(); popup != nullptr;
         popup = controls.NextPopupControl()) {
        std::string line = std::string(popup->Keyword()) + " \"" +
                           NameText(popup->CFStringUserName()) + "\" default " +
                           (popup->GetDefaultKeyword() ? popup->GetDefaultKeyword() : "(none)") +
                           ":";
        // The first item follows the colon after a space and later ones after a comma, as in: A
        // \"x\", B \"y\". A popup without items ends at the colon.
        const char* separator = " ";
        for (_PopupItem* item = popup->FirstItem(); item != nullptr; item = popup->NextItem()) {
            line += separator + std::string(item->keyword) + " \"" + NameText(item->name) + "\"";
            separator = ", ";
        }
        lines.push_back(line);
    }
    for (PPDXBooleanControl* boolean = controls.FirstBooleanControl(); boolean != nullptr;
         boolean = controls.NextBooleanControl())
        lines.push_back(std::string(boolean->Keyword()) + " \"" +
                        NameText(boolean->CFStringUserName()) + "\" default " +
                        (boolean->DefaultState() ? "True" : "False") + ": True \"" +
                        SideText(boolean->TrueDisplayText()) + "\", False \"" +
                        SideText(boolean->FalseDisplayText()) + "\"");
    return lines;
}

std::vector<std::string> EngineConstraintLines(QuarnPPD& ppd)
{
    std::vector<std::string> lines;
    UIConstraints& constraints = *ppd.GetUIConstraints();
    const CStringSoup& strings = constraints.GetConstraintStrings();
    // The store holds keys instead of text, so the four parts are looked up in its string table.
    // The tree and list give the left side of the slash, the pair the right.
    for (const auto& [key, tree] : constraints.GetConstraintForest().Trees()) {
        for (const auto& [option, list] : tree.Lists()) {
            for (const KVPair& pair : list.Pairs())
                lines.push_back(std::string("constraint ") + strings.Find(key) + " " +
                                strings.Find(option) + " / " + strings.Find(pair.key) + " " +
                                strings.Find(pair.option));
        }
    }
    return lines;
}

std::vector<std::string> EngineErrorLines(QuarnPPD& ppd)
{
    std::vector<std::string> lines;
    PPDXErrors& errors = *ppd.GetErrors();
    for (PPDXErrorObj* error = errors.First(); error != nullptr; error = errors.Next()) {
        if (!IsCommonCode(error->Code()))
            lines.push_back("error " + ErrorCodeName(error->Code()) + " " +
                            (error->Keyword() ? error->Keyword() : "(none)") +
                            (error->IsFatal() ? " fatal" : ""));
    }
    return lines;
}
