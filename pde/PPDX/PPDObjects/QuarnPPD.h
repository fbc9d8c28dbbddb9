#pragma once

#include "CFDictionary.h"
#include "PPDX.h"
#include "PPDXPopupControl.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

class PPDXControl;
class PPDXControls;
class PPDXGroup;
class PPDXJobNote;
class PPDXGroups;
class PPDXProperties;
class PPDXRollDown;
class PPDXShortcuts;
class UIConstraints;

// Which elements iteration and counting over a model admit: 0 admits visible elements that have
// a parent; the flags add orphans (no parent) and hidden elements.
using _DISPLAY_OPTIONS_ = uint32_t;
constexpr _DISPLAY_OPTIONS_ kDisplayOrphans = 1;
constexpr _DISPLAY_OPTIONS_ kDisplayHidden = 2;
constexpr _DISPLAY_OPTIONS_ kDisplayAll = kDisplayOrphans | kDisplayHidden;

// The job-note extension level: which job-note flags a PPD may use.
using _EXTENSIONS_SUPPORT_ = uint32_t;

// What a parse keeps: controls without group (orphans) and elements not marked visible.
using _PARSE_OPTIONS_ = uint32_t;
constexpr _PARSE_OPTIONS_ kParseOrphans = 1;
constexpr _PARSE_OPTIONS_ kParseHidden = 2;

// Items of the model's own part in the settings store.
constexpr uint32_t tagQuarnPPD = 2000;
constexpr int32_t kQnFileVersionStr = 2001;
constexpr int32_t mQnVersionStr = 2002;

// Set by the print dialog while the page setup has a custom page size; the constraint test of
// a print size that follows the page size then uses "CustomPrintSize".
extern bool gCustomPageSizeSelectedInPageSetup;

// The parsed model of a printer's PPD with the maker's extensions: property pages, groups,
// controls, shortcuts and the constraint store, built by the parser (or from the settings
// store) and then only read, apart from the current values of the controls. The model owns
// every element it creates; the collections only list them. Parsing never throws: each
// keyword handler gives nothing or one error, which goes to the error list; a fatal error ends
// the parse and the model stays consistent. Reference counted as PPDX is.
//
// The display options and the extension level are process-wide: every model of the process
// shares them. They are plain variables for the print dialog's main thread; an operation that
// sets the display options for its duration must not run beside an iteration.
class QuarnPPD : public PPDX
{
public:
    // The PPD at a URL (a path here) or reference; parsed when the accepted names (if any)
    // accept the file.
    QuarnPPD(const std::filesystem::path& url, _PARSE_OPTIONS_ options,
             const std::vector<CFString>* acceptedNames);
    QuarnPPD(const FileRef& reference, _PARSE_OPTIONS_ options,
             const std::vector<CFString>* acceptedNames);
    // Empty containers, no file.
    explicit QuarnPPD(_PARSE_OPTIONS_ options);
    // The model Save wrote to the store, with its controls' values.
    QuarnPPD(Settings& store, const std::filesystem::path& url,
             const std::vector<CFString>* acceptedNames);
    ~QuarnPPD() override;

    void Parse() override;
    std::unique_ptr<PPDXErrorObj> ParsePSKeywords(PPDStream& line, const char* keyword) override;
    // A pick-one popup of the caller's items in a group of the caller's; null when the group
    // keyword or display name is null or the model has no text converter.
    virtual PPDXPopupControl* PPDCreatePopupMenu(const char* groupKeyword,
                                                 const char* controlKeyword,
                                                 const char* displayName, PopupItems items,
                                                 CString defaultOption);
    // Rebuilds the popup of the keyword with new text, items and default; false when there is
    // no such popup or it has no current choice.
    virtual bool PPDReconcilePopupMenu(const char* keyword, const char* text, PopupItems items,
                                       CString defaultKeyword);

    static _DISPLAY_OPTIONS_ Options() { return sDisplayOptions; }
    static void Options(_DISPLAY_OPTIONS_ options) { sDisplayOptions = options; }
    static void IncludeOrphans() { sDisplayOptions |= kDisplayOrphans; }
    static void IncludeHidden() { sDisplayOptions |= kDisplayHidden; }
    // Both clear every flag, not only their own.
    static void ExcludeOrphans() { sDisplayOptions = 0; }
    static void ExcludeHidden() { sDisplayOptions = 0; }

    static _EXTENSIONS_SUPPORT_ GetExtensions() { return sExtensionsSupport; }
    static void SetExtensions(_EXTENSIONS_SUPPORT_ level) { sExtensionsSupport = level; }

    PPDXControls* GetControls() const { return m_controls.get(); }
    PPDXProperties* GetProperties() const { return m_properties.get(); }
    PPDXGroups* GetGroups() const { return m_groups.get(); }
    PPDXShortcuts* GetShortcuts() const { return m_shortcuts.get(); }
    UIConstraints* GetUIConstraints() const { return m_constraints.get(); }
    bool ParseOrphans() const { return (m_parseOptions & kParseOrphans) != 0; }
    bool ParseHidden() const { return (m_parseOptions & kParseHidden) != 0; }
    // The PPD file's reference; false when the model has none.
    bool GetFileSpec(FileRef& reference) const;
    // The file's name into buffer (cut to fit); returns buffer.
    char* GetPPDFileName(char* buffer, std::size_t size) const;
    const char* QnFileVersion() const { return m_qnFileVersion; }
    // *%QnVersion of the PPD; for a model from the store without one, the stored header's.
    const char* QnVersion() const;

    // The admitted control whose keyword is exactly the key (ASCII, at most 40 characters).
    PPDXControl* GetPPDXControlForKey(const CFString& key) const;
    void SetValueForKey(const CFString& key, const CFString& value);
    // A new job note (no display name, flags or code; empty UTF-8 text; on) in the roll-down of
    // the group keyword (none: no parent); the model owns it. Null without keyword.
    PPDXJobNote* AddJobNote(const char* keyword, const char* groupKeyword, int64_t maxLength);
    // The control's preset value; the null string without such control.
    CFString CopyValueForKey(const CFString& key) const;
    // The preset value of every admitted control that has one, by keyword.
    CFDictionary CopyAllValues();
    // Sets every admitted control that has an entry, installable options excepted.
    void SetAllValues(const CFDictionary& values);
    // Whether choosing the option conflicts with the current choices. While "*QnPrintSize" is
    // "SameAsPageSize" the test runs with it set to the page size (or "CustomPrintSize").
    bool IsKVConstrained(const char* keyword, const char* option);
    bool IsKVConstrained(int64_t keyId, int64_t optionId);
    // The same PPD file with the same *PCFileName.
    bool operator==(const QuarnPPD& other) const;

    // Writes the whole model with its values; false at the first item that cannot be written.
    bool Save(Settings& store);
    // Reads the controls' values back.
    bool Restore(Settings& store);

private:
    struct GroupName
    {
        CString keyword;
        CFString displayName;
        bool visible = false;
    };
    // What a block handler needs of the *%QuarnFlags line (and the *%QuarnGroup line after it).
    struct ControlBlock
    {
        const char* keyword;
        ControlFlags flags;
        PPDXGroup* group = nullptr;
        const char* uiKeyword = nullptr; // the UI line's option keyword, while its block is read
    };
    using ParseResult = std::unique_ptr<PPDXErrorObj>;
    using LineHandler = ParseResult (QuarnPPD::*)(PPDStream& line);

    void InitializeMembers(_PARSE_OPTIONS_ options);
    void Build();
    void BuildFromSettings(Settings& store);
    void ResolveHeirarchy();

    // Parser: the structure keywords.
    ParseResult TestPPDFile(PPDFileStream& stream);
    void ParseLines(PPDFileStream& stream);
    // keyword views a NUL-terminated token.
    ParseResult Dispatch(PPDStream& line, std::string_view keyword);
    ParseResult ParseConstraint(PPDStream& line);
    ParseResult ParseRequires(PPDStream& line);
    ParseResult ParseUIConstraint(PPDStream& line, bool requiresEntry);
    ParseResult ParsePropertyPage(PPDStream& line);
    ParseResult ParseGroupName(PPDStream& line);
    ParseResult ParseParent(PPDStream& line);
    ParseResult ParseControl(PPDStream& line);
    ParseResult ParseGroup(PPDStream& line, ControlBlock& block);
    ParseResult ParseShortcut(PPDStream& line);
    // Reads the next line of the file into text and line and takes its first token; false when
    // there is no further line or it has no token.
    bool ReadNextLine(char (&text)[kLineSizeLimit], PPDStream& line,
                      char (&keyword)[kLineSizeLimit]);
    void ResolveShortcuts();
    void CollectOrphanGroups();
    PPDXGroup* FindAndCreateParent(const char* keyword);
    const GroupName* FindGroupName(const char* keyword) const;
    // Attaches a control to its group (or to the InstallableOptions roll-down) and to the
    // model; the model takes it.
    PPDXControl* SetupControl(PPDXGroup* group, std::unique_ptr<PPDXControl> control,
                              bool reportInvalidParent);
    template <typename Element> Element* Own(std::unique_ptr<Element> element);
    // A display name from a PPD translation (an unconverted keyword without translation).
    CFString ConvertName(const char* translation, const char* keyword = nullptr);
    ParseResult Error(int16_t code, const char* keyword = nullptr, bool fatal = false) const;
    void Record(int16_t code, const char* keyword = nullptr, bool fatal = false);

    // Parser: the option blocks.
    ParseResult ParseOpenUI(PPDStream& line, ControlBlock& block);
    ParseResult ParsePopupControl(ControlBlock& block, const CFString& name, bool multiple);
    ParseResult ParseBooleanControl(ControlBlock& block, const CFString& name);
    ParseResult ParseRange(PPDStream& line, ControlBlock& block, bool isFloat);
    ParseResult ParseJobNote(PPDStream& line, ControlBlock* block);
    ParseResult ParseStandaloneJobNote(PPDStream& line);
    ParseResult ParseSpecialOption(PPDStream& line);
    ParseResult ParseCustomPageSize(PPDStream& line);
    ParseResult ParseOpenUIQuarn(const ControlBlock& block);
    // A PostScript value from the line (and the lines after it), cut to 4096 bytes.
    PostScriptCode ReadPostScript(PPDStream& line);
    // How the lines of an option block ended.
    enum class BlockEnd
    {
        Closed,
        Unclosed, // by the end of the file, or by a line that never stands inside a block, left
                  // to the main loop
        Stopped
    };
    // Reads the lines of an option block up to its closer. Each token of a line of the block
    // (separated by ':') but closers and "*OrderDependency" goes to visit with the line, which
    // reads what belongs to the token; an error visit returns stops the block and lands in
    // error. Any other statement inside the block is dispatched as the main loop would, its
    // error recorded.
    template <typename Visit>
    BlockEnd ReadBlock(const ControlBlock& block, Visit&& visit, ParseResult& error);
    // Whether the next line ends an option block that lacks its closer; the line stays unread.
    bool NextLineEndsBlock();
    // Whether the next line is a UI opener of the option keyword; the line stays unread.
    bool NextLineReopens(const char* option);
    // After an opener of the option: whether a UI opener of the option follows the lines that
    // may stand between an opener without body and its whole block. Blank lines and the maker's
    // heads of the block's own keyword are read and dropped; any other line that the block
    // would hand on (a comment, another statement, another option's default) is read and
    // dispatched as the block would. The first line the block would read as its own (one of its
    // statements, an indented line) stays unread, as does the opener found.
    bool SkipToReopener(const ControlBlock& block, const char* option);
    // The companion line of a job note: its default text or its PostScript.
    void ReadJobNoteCompanion(const char* keyword, bool grouped, CString& defaultText,
                              PostScriptCode& code);
    // Popups, Booleans and ranges are made only with a group or when orphans are kept.
    bool CanAttach(const ControlBlock& block) const { return block.group || ParseOrphans(); }

    static _DISPLAY_OPTIONS_ sDisplayOptions;
    static _EXTENSIONS_SUPPORT_ sExtensionsSupport;

    _PARSE_OPTIONS_ m_parseOptions = 0;
    std::unique_ptr<PPDXProperties> m_properties;
    std::unique_ptr<PPDXGroups> m_groups;
    std::unique_ptr<PPDXControls> m_controls;
    std::unique_ptr<PPDXShortcuts> m_shortcuts;
    bool m_installableOpen = false;
    PPDXRollDown* m_installableGroup = nullptr;
    CString m_qnFileVersion;
    CString m_qnVersion;
    std::vector<CString> m_shortcutKeywords; // during Parse only
    std::vector<GroupName> m_groupNames;     // during Parse only
    std::unique_ptr<UIConstraints> m_constraints;
    OwnedElements m_elements;                         // every element the model made
    std::unique_ptr<TextConverter> m_unknownEncoding; // names of a PPD without language keywords
};
