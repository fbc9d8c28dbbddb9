#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "QnControlSlots.h"
#include "QnLentConstraints.h"
#include "QnListControls.h"
#include "QnModelTypes.h"

#include <memory>
#include <string>
#include <vector>

enum enumMMSettingType : int32_t;
class QnConstraint;
class QnControl;
class QnCustomPageSizeInfo;
class QnGroupControl;
class QnIconInfo;
class QnJobTemplateInfo;
class QnMixedMediaInfo;
class QnMultiJobInfo;
class QnOption;
class QnOptionControl;
class QnParser;
struct QnOptionConstraints;
struct QUARNRANGE;
class QnPaperCatalogInfo;
class QnRelayTable;
struct PaperCatalogRow;
class QnSettingControl;
class QnTintwellExpertInfo;
class QnValueControl;
class QnWatermark;
class QnWatermarkInfo;

// The job-option model of one device: every control, option, group, constraint and per-job
// setting the module knows of the device. The runtime builds one per device on a server's loader
// thread and hands it to the GUI thread afterwards; one thread at a time uses it, and it takes no
// lock of its own. Callers never hold controls: they name one by its description-file keyword
// ("*PageSize", compared exactly) and call a facade operation, which answers kModelResultFailed
// for a keyword that names no control of the needed kind.
//
// The model owns its group store (and through it every control), its icon table until the end of
// InitControls, and its feature objects.
class QnControlInfo
{
public:
    QnControlInfo(bool convertPPD, bool hasServer, CTRL_SCOPE scope, Qn_PDL pdl,
                  eLanguage language);
    virtual ~QnControlInfo();

    QnControlInfo(const QnControlInfo&) = delete;
    QnControlInfo& operator=(const QnControlInfo&) = delete;

    // --- Construction, loading and lifecycle ---

    // 1 for a ".ppd" path, 2 for ".pdd", 3 for ".xml" (the text after the last '.', any letter
    // case); 0 for anything else.
    static int32_t GetFileType(const std::wstring& path);
    // Reads a description file (a ".pdd" one makes the model PCL first), then sets up the special
    // controls, the file's constraints and, after a relay table, the preferred-printer
    // constraints. An ".xml" file is a presets file: its presets go into the current template
    // store and nothing else runs. kModelResultFailed for another extension or a file that cannot
    // be read, kModelResultNotDescriptionFile for one that does not begin as a PPD or PDD file;
    // then nothing is set up.
    int32_t LoadFile(const CStdStr<wchar_t>& path);
    // LoadFile for a description file's bytes already in memory (a PCL model reads them as a
    // ".pdd" file); kModelResultFailed for no bytes.
    int32_t LoadDescription(const std::string& bytes);
    // Initialises a loaded model in a fixed order: installable options, the feature objects
    // (custom page size, paper catalog, expert colour, watermarks in the driver scope, mixed
    // media, templates) and the controls they add, special UI types, split-to-record and booklet
    // wiring, groups, job bookkeeping, the built-in constraint rules, and last drops the icon
    // table. The scope argument is not consulted (the model's own is). Always 0.
    int32_t InitControls(CTRL_SCOPE scope);
    // Back to the initialised state between UI sessions: settings reset, no jobs, no selection.
    int32_t ResetControls();

    // Registers a control (the model takes it over) and, in the driver scope, hides the ones
    // marked "NoCalderDriverUI" or "DriverUserDisplayHidden". Gives back the registered control,
    // or null when the keyword was taken (the first control of a keyword stays).
    QnControl* AddControl(std::unique_ptr<QnControl> control, bool atFront);
    // An option control for UI types 1, 2, 4 and 16, a value control for 3 and 5, a note control
    // of 1024 characters for 6; null, creating nothing, for any other type. Null as well when
    // the keyword was taken (see AddControl).
    QnControl* CreateControl(const CStdStr<wchar_t>& groupKeyword, CTRL_UITYPE uiType,
                             const CStdStr<wchar_t>& flags, const KeyValue& keywordAndName,
                             bool atFront);
    int32_t CreateControlOptions(const std::wstring& keyword, const std::vector<KeyValue>& options,
                                 bool unused);
    // 0 (UITypeNone) when the keyword names no control.
    CTRL_UITYPE GetControlUIType(const std::wstring& keyword) const;
    // Removes the first font equal to the name without regard to case.
    void RemoveUnnecessaryFont(const std::wstring& name);

    // --- Model-wide queries ---

    // "driver" in the driver scope, "KRD" in the job-management scope, else empty.
    CStdStr<wchar_t> GetScopeKey() const;
    // The scope key when a pair of the model's key/values has the attribute as key and the
    // scope key as value (letter case ignored), else empty.
    CStdStr<wchar_t> GetScopedAttrValueString(const std::wstring& attribute,
                                              const CStdStr<wchar_t>& scopeKey) const;
    CStdStr<wchar_t> GetAttrValueString(const std::wstring& attribute) const;
    // Installable-option controls are disabled, hidden, internal and kept so by resets.
    void InitInstallableOptions();
    int32_t InitInstallableOptionControl(const std::wstring& keyword, bool enabled);
    bool IsInstallableInfoControl(const std::wstring& keyword) const;
    // The same for a control already found (null: false).
    static bool IsInstallableInfoControl(const QnSettingControl* control);
    bool IsCorvane() const;
    bool IsBookletPBVer3_1() const;
    // The index of the current option of "*QnVVPreference", the preferred printer.
    int32_t GetPrinterIndex(int32_t& index) const;
    // The keyword without its leading '*', followed by "DEF".
    CStdStr<wchar_t> GetPrinterDefaultOption(const std::wstring& keyword) const;
    int32_t SetQnSpecialOption(const CStdStr<wchar_t>& keyword, const CStdStr<wchar_t>& value);
    int32_t AddQuarnKeyValue(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value);

    // --- Special controls and UI types ---

    // After the parse: the custom size options of "*PageSize" and "*QnPrintSize", the copies
    // control, the Looseleaf master options (outside the driver scope), and "*QnScale" and the
    // page range turned into their own control classes.
    void InitSpecialControls();
    // Gives the controls that need their own editor their UI types (none is created).
    void InitSpecialUITypes();
    // Type 17 with a unit also makes a value control's unit the given one, its range read in that
    // unit and stored in points, precision 3. kModelResultFailed for a missing control.
    int32_t SetControlUIType(const std::wstring& keyword, CTRL_UITYPE uiType,
                             const CStdStr<wchar_t>& unit);
    // A setting control's flags; empty for any other keyword.
    CStdStr<wchar_t> GetControlFlags(const std::wstring& keyword) const;
    // A translated text from the runtime: a control's or group's name (first key empty), a
    // watermark option's name in brackets (first key "*Qn_WATERMARK"), else an option's name or
    // failing that a sub-group's name. Texts whose keys match nothing are dropped.
    void SetLocalizeString(const CStdStr<wchar_t>& firstKey, const CStdStr<wchar_t>& secondKey,
                           const CStdStr<wchar_t>& text);
    // Enables or disables the option "printer's default" of an option control.
    int32_t EnableControlPrinterDefault(const std::wstring& keyword, bool enabled);

    // The copies control: "*Qn_COPIES" in the driver scope (disabled), "*num copies" elsewhere,
    // 1 to 9999, first in the first of the groups "FPJobInfo", "FPQnNotes" and "FPBasic" that
    // exists; kModelResultFailed without any of them.
    int32_t CreateNumCopiesControl();
    int32_t SetMaxNumCopies(int32_t maximum);
    // The value control that replaces the option list of "*QnScale": its range is spanned by the
    // first and last option keys read as numbers (the first skipped when it is the printer's
    // default), with no value set. The caller puts it in the option control's place.
    std::unique_ptr<QnValueControl> CreateScaleRangeControl(const QnOptionControl& scale) const;
    // Hides the controls of the server's feature package the device lacks (never shows them) and
    // hides or shows trapping and colour substitution.
    void SetKTFeatureJobsControls(bool spotColor, bool trapping, bool colorSubstitution);
    // Relay printing: every option that the relay table marks unavailable on printer n forbids
    // option n of "*QnVVPreference". kModelResultFailed when that is no option control.
    int32_t HandleRelayConstraints();

    // Alternative keywords: the first whose control exists, else empty (scale to fit: else
    // "*QnFitToPrint" without looking).
    CStdStr<wchar_t> GetPageRangeKey() const;
    bool IsPageRangeControl(const std::wstring& keyword) const;
    CStdStr<wchar_t> GetScaleToFitKey() const;
    CStdStr<wchar_t> GetBookMarginKey() const;
    CStdStr<wchar_t> GetBookSpineKey() const;
    // Appends the front and the back cover keywords of the booklet maker.
    void GetBookletCoverKeys(std::vector<CStdStr<wchar_t>>& keywords) const;
    // "*QnColorMode" when the model has its expert colour settings, else empty.
    CStdStr<wchar_t> GetColorModeKey() const;
    bool IsBalanceControls(const std::wstring& keyword) const;
    // "*QnUseMaster" and "*QnCreateMaster", whether or not the controls exist.
    static void GetLooseleafKeys(std::vector<CStdStr<wchar_t>>& keywords);
    // Numbers the options of each Looseleaf control up to 100 after the file's own; 0.
    int32_t CreateLooseleafOptions();

    // --- Jobs ---

    // Creates the model's job bookkeeping when it has none yet.
    void InitMultiJobInfo();
    // One more job in every setting control; kModelResultFailed without job bookkeeping.
    int32_t CreateJob();
    // As `count` calls of CreateJob.
    int32_t CreateJobs(int32_t count);
    // The jobs the user picked (nothing changes without job bookkeeping).
    void SetJobSelected(const std::vector<int32_t>& jobs);
    void GetJobSelected(std::vector<int32_t>& jobs) const;
    // The jobs whose settings were last loaded into the controls; constraints are consulted for
    // them only.
    const std::vector<int32_t>& SelectedJobs() const { return m_selectedJobs; }
    void SetSelectedJobs(std::vector<int32_t> jobs);
    // Counts the changes of SelectedJobs, so what was read for a selection can be known current.
    uint64_t SelectionVersion() const { return m_selectionVersion; }
    // Keywords of the setting controls in keyword order; with a server, installable-option
    // controls are left out.
    void GetSettingControls(std::vector<CStdStr<wchar_t>>& keywords) const;
    // The controls of those keywords, in the same order.
    void GetSettingControlList(std::vector<QnSettingControl*>& controls) const;

    // --- Mixed media and job templates ---

    // Creates the mixed-media feature, once, when the device offers mixed media ("QnMixedMedia");
    // kModelResultFailed, and no feature, when it does not.
    int32_t InitMixedMediaInfo();
    // The value of "version" among the model's key/values; empty when there is none.
    CStdStr<wchar_t> GetMixedMediaVersion() const;
    // "*QnMMInUse" with a mixed-media feature, else empty.
    CStdStr<wchar_t> GetMixedMediaKey() const;
    // Resets one job's mixed media (when "*QnMMInUse" is enabled for it) or, for -1, every
    // selected job's; kModelResultFailed when nothing could be reset.
    int32_t ResetMixedMedia(int32_t job);
    // The mixed-media operations of the window; without the feature each gives its fixed answer
    // (false, -1, kModelResultFailed) or does nothing.
    // In place, the window's form of a job's mixed media into the job keys the host stores.
    void ConvertMixedMediaSettings(std::vector<KeyValue>& mixedMedia) const;
    bool IsMixedMediaTabEnabled() const;
    bool IsMixedMediaPropertyKey(const std::wstring& key) const;
    bool IsMixedMediaSettingHeader(const std::wstring& key) const;
    bool GetMixedMediaSettingWithPageIndex(enumMMSettingType& type, CStdStr<wchar_t>& header,
                                           std::vector<KeyValue>& properties, int32_t pageIndex,
                                           bool pageSizeMode) const;
    int32_t GetMixedMediaSettingIndexFromPageIndex(int32_t pageIndex) const;
    int32_t GetJobMixedMediaSettings(int32_t job, std::vector<KeyValue>& mixedMedia) const;
    // Recomputes "*QnMMInUse" for the selected jobs and the current setting.
    void UpdateMixedMediaInUse();
    // The current mixed media := what the jobs have in common; "*QnMMInUse" follows it.
    void LoadMultipleJobsMixedMediaSettings(const std::vector<int32_t>& jobs);
    int32_t RestoreJobDefaultMixedMediaSettings(int32_t job);
    // Switches the tabs off (never on): kModelResultFailed for false or without mixed media.
    int32_t SetMixedMediaTabDisabled(bool disabled);
    // A fresh, empty template store becomes the current one; the current one is kept as the
    // previous store and the store kept before is deleted.
    int32_t InitTemplateInfo();
    QnJobTemplateInfo* GetTemplateInfo() const { return m_templateInfo.get(); }
    // Adds a template to the current store; kModelResultFailed without a store.
    int32_t CreateJobTemplateFromSettings(const CStdStr<wchar_t>& name,
                                          const std::vector<KeyValue>& settings,
                                          const std::vector<KeyValue>& mixedMediaSettings,
                                          TMPLT_TYPE kind);
    // The store InitTemplateInfo put aside becomes the current one again. Always 0.
    int32_t RestoreTemplateInfo();
    // Templates by name and kind (the first of that kind with exactly that name): each gives
    // kModelResultFailed without a store or such a template.
    bool IsJobTemplate(const std::wstring& name) const;
    int32_t RenameJobTemplate(const CStdStr<wchar_t>& newName, const std::wstring& oldName,
                              TMPLT_TYPE kind);
    int32_t DeleteJobTemplate(const std::wstring& name, TMPLT_TYPE kind);
    int32_t GetJobTemplateSettings(const std::wstring& name, std::vector<KeyValue>& settings,
                                   TMPLT_TYPE kind) const;
    int32_t GetJobTemplateMixedMediaSettings(const std::wstring& name,
                                             std::vector<KeyValue>& mixedMedia) const;
    int32_t GetJobTemplateTimeStamp(const std::wstring& name, CStdStr<wchar_t>& timeStamp) const;
    // With `mixedMediaOnly`, only the template's page and sheet ranges.
    int32_t ApplyJobTemplate(const std::wstring& name, bool mixedMediaOnly, TMPLT_TYPE kind);
    // Appends the names of the templates of the kind, in store order.
    int32_t GetJobTemplates(std::vector<CStdStr<wchar_t>>& names, TMPLT_TYPE kind) const;
    // A template of the given settings, or with none given of the current settings and mixed
    // media; "TimeStamp" first. Settings of password controls are never stored.
    int32_t CreateJobTemplate(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& timeStamp,
                              const std::vector<KeyValue>& settings, TMPLT_TYPE kind);
    int32_t SaveJobTemplates(const CStdStr<wchar_t>& path) const;

    // --- The user's UI settings file ---

    // Writes the pairs after the first as the file's settings, under a root element named by the
    // first pair's key ("UIConfig"); kModelResultFailed for an empty list or a file that cannot
    // be written, which keeps the old file.
    int32_t SaveXMLUISettings(const CStdStr<wchar_t>& path,
                              const std::vector<KeyValue>& settings) const;
    // Replaces `settings` with the pairs of a "UIConfig" file (none for another root);
    // kModelResultFailed, `settings` untouched, for a file that cannot be read or parsed.
    int32_t LoadXMLUISettings(const CStdStr<wchar_t>& path, std::vector<KeyValue>& settings);

    // --- Custom page size ---

    // Creates the custom page size object, with its unit control, unless the model has one.
    int32_t InitCustomPageSizeInfo();
    static CStdStr<wchar_t> GetCustomPageSizeKey() { return L"*CustomPageSize"; }
    static CStdStr<wchar_t> GetCustomPageSizeOptionKey() { return L"CustomPageSize0"; }
    // ("*PageSize", "CustomPageSize0"); in the driver scope also "*QnPrintSize" with
    // "CustomPageSize0" or "CustomPrintSize".
    bool IsCustomPageSizeSetting(const KeyValue& keywordAndKey) const;
    // Whether a size string lies within the custom size ranges; false without the object.
    bool IsValidCustomSizeSetting(const CStdStr<wchar_t>& sizeString) const;
    // A *PaperDimension entry of the description file: (paper key, "width height" in points).
    void AddPaperDimension(const KeyValue& paperKeyAndDimension);
    // Width and height of a paper key in hundredths of `unit`: the custom size's for
    // "CustomPageSize0" and "CustomPrintSize", else the *PaperDimension entry's, or the key read as
    // a dimension when it has none. kModelResultFailed without the custom page size object or
    // when the text holds no blank.
    int32_t GetPaperSizeDimension(const std::wstring& paperKey, int32_t& width, int32_t& height,
                                  const std::wstring& unit) const;
    // Empty while the model has no custom page size object.
    CStdStr<wchar_t> GetCustomPageSizeWidthKey() const;
    CStdStr<wchar_t> GetCustomPageSizeHeightKey() const;
    // The custom page size's default unit, "Point" reported as "Inch"; empty without the object.
    CStdStr<wchar_t> GetDefaultUnit() const;
    // The object's default unit ("Point", "MM" or "Inch"); empty without the object.
    CStdStr<wchar_t> GetCustomPageSizeDefaultUnit() const;
    // The default unit of custom sizes; watermark positions follow it (inches are held in
    // hundredths).
    void SetDefaultUnit(const CStdStr<wchar_t>& unit);
    // "*QnCustomPageSizeUnits"; empty without the object.
    CStdStr<wchar_t> GetCustomPageSizeUnitKey() const;
    CStdStr<wchar_t> GetUnitKey() const { return GetCustomPageSizeUnitKey(); }
    static bool IsCustomPrintSizeOptionKey(const std::wstring& optionKey);
    // "*QnPrintSize" in the driver scope when the device has it, else "*PageSize".
    CStdStr<wchar_t> GetBookletMakerPaperSizeKey() const;
    // Makes a size string ("width height" in points) the custom size's default.
    void InitCustomPageSizeSetting(const CStdStr<wchar_t>& sizeString);
    // The current custom size from a size string in points.
    void SetCustomPageSizeSetting(const CStdStr<wchar_t>& sizeString);
    // A job's custom size as "width height" in points; kUnknownSetting without the object.
    CStdStr<wchar_t> GetCustomPageSizeSetting(int32_t job) const;
    // The limits of the custom width and height controls (untouched without the object).
    void GetPaperWidthRange(int32_t& minimum, int32_t& maximum) const;
    void GetPaperHeightRange(int32_t& minimum, int32_t& maximum) const;
    // Whether the description file defines a custom page size: only then do the custom width
    // and height controls exist, with the ranges a size entered must lie in.
    bool HasCustomPageSize() const;
    // For a custom size setting, the display text of a size string ("*": the job's own custom
    // size); false for any other setting or a size that does not read.
    bool GetCustomPageSizeDisplayString(const KeyValue& keywordAndKey, CStdStr<wchar_t>& name,
                                        const CStdStr<wchar_t>& sizeString, int32_t job) const;
    // Exchanges the custom width and height controls' limits with the ranges (so a second call
    // puts them back). Nothing changes without the object.
    void SetCustomCoverSizeRange(QUARNRANGE& widthRange, QUARNRANGE& heightRange);

    // --- Paper geometry (lengths in hundredths of `unit`) ---

    // The upper-right corner of the paper's imageable area; for "CustomPageSize0" the width is
    // the third hardware margin in hundredths of a point, the height 0.
    int32_t GetImageableArea(const std::wstring& paperKey, int32_t& width, int32_t& height,
                             const std::wstring& unit) const;
    // The imageable area's corners; for "CustomPageSize0" only `right`, as above.
    int32_t GetImageableAreaEx(const std::wstring& paperKey, int32_t& left, int32_t& bottom,
                               int32_t& right, int32_t& top, const std::wstring& unit) const;
    // Fills an empty (or unknown) paper size with the description file's default page size.
    int32_t GetAbsentPaperSize(CStdStr<wchar_t>& paperSize) const;

    // --- Option icons ---

    // The icon records of a keyword; kModelResultFailed once the icon table is released.
    int32_t GetControlIconInfo(const std::wstring& keyword, std::vector<ICON_INFO>& icons) const;
    int32_t ControlHasIcon(const std::wstring& keyword, bool& hasIcon) const;
    int32_t GetControlOptionIconId(const std::wstring& keyword, const CStdStr<wchar_t>& optionKey,
                                   int32_t& iconId) const;
    void ReleaseIconInfo();
    bool HasIconInfo() const { return m_iconInfo != nullptr; }

    // --- Facade: controls ---

    QnControl* FindQnControlFromKeyword(std::wstring_view keyword) const;
    // The control exists and holds a setting.
    static bool IsSettingControl(const QnControl* control);
    // The control as a setting control or an option control; null when it is none.
    static QnSettingControl* ToSettingControl(QnControl* control);
    static QnOptionControl* ToOptionControl(QnControl* control);
    static const QnOptionControl* ToOptionControl(const QnControl* control);
    QnSettingControl* FindSettingControl(const std::wstring& keyword) const;
    QnOptionControl* FindOptionControl(const std::wstring& keyword) const;

    int32_t SetControlEnabled(const std::wstring& keyword, bool enabled);
    int32_t GetControlEnabled(const std::wstring& keyword, bool& enabled) const;
    int32_t SetControlHidden(const std::wstring& keyword, bool hidden);
    // True for a keyword that names no control.
    bool IsControlHidden(const std::wstring& keyword) const;
    bool IsControlInternal(const std::wstring& keyword) const;
    bool GetControlUIInfo(const std::wstring& keyword, bool& hidden, int32_t& uiType) const;
    // The note control's character limit; 0 for any other control.
    int32_t GetTextControlMaxLength(const std::wstring& keyword) const;
    bool ControlHasFlag(const std::wstring& keyword, const std::wstring& flag) const;
    bool ControlHasSubGroup(const std::wstring& keyword, const std::wstring& subGroup) const;
    int32_t SetControlName(const std::wstring& keyword, const CStdStr<wchar_t>& name);
    int32_t SetControlLocked(const std::wstring& keyword, bool locked);
    int32_t GetControlLocked(const std::wstring& keyword, bool& locked) const;
    int32_t SetControlDefaultLocked(const std::wstring& keyword, bool locked);
    int32_t GetControlDefaultLocked(const std::wstring& keyword, bool& locked) const;
    int32_t GetControlPPDDefault(const std::wstring& keyword, CStdStr<wchar_t>& key) const;

    // The current option and every selected job; may give kModelResultConstrained or
    // kModelResultBlocked.
    int32_t SetControlSetting(const std::wstring& keyword, const CStdStr<wchar_t>& value);
    // The current option only.
    int32_t SetControlCurrentSetting(const std::wstring& keyword, const CStdStr<wchar_t>& value);
    int32_t GetControlCurrentSetting(const std::wstring& keyword, CStdStr<wchar_t>& value) const;
    int32_t SetControlDefaultSetting(const std::wstring& keyword, const CStdStr<wchar_t>& value);
    int32_t GetControlDefaultSetting(const std::wstring& keyword, CStdStr<wchar_t>& value) const;
    int32_t IsControlValidValue(const KeyValue& keywordAndValue) const;
    int32_t ConvertSettingFromUI(const std::wstring& keyword, CStdStr<wchar_t>& value) const;
    int32_t ConvertSettingToUI(const std::wstring& keyword, CStdStr<wchar_t>& value) const;
    int32_t GetControlOptionName(const std::wstring& keyword, const CStdStr<wchar_t>& key,
                                 CStdStr<wchar_t>& name) const;
    // The key of an option's display name: for "*CustomPageSize" and "*CustomPrintSize" the size
    // string of a custom size's display string, else the setting control's GetOptionKey.
    int32_t GetControlOptionKeyFromName(const std::wstring& keyword, const CStdStr<wchar_t>& name,
                                        CStdStr<wchar_t>& key, int32_t job) const;
    // The display name of an option key, `name` emptied first: for "*CustomPageSize" the display
    // string of a size string in the current unit, else the setting control's GetOptionName.
    int32_t GetControlOptionNameFromKey(const std::wstring& keyword, const CStdStr<wchar_t>& key,
                                        CStdStr<wchar_t>& name, int32_t job) const;
    int32_t ControlSettingHasBeenChanged(const std::wstring& keyword, int32_t job,
                                         bool& changed) const;

    // One job only (job indexes from 0; a job that does not exist is kModelResultFailed).
    int32_t SetJobControlSetting(int32_t job, const KeyValue& keywordAndValue);
    int32_t SetJobControlDefaultSetting(int32_t job, const KeyValue& keywordAndValue);
    int32_t GetJobControlSetting(int32_t job, KeyValue& keywordAndValue) const;
    int32_t GetJobControlDefaultSetting(int32_t job, KeyValue& keywordAndValue) const;
    int32_t SetJobControlEnabled(int32_t job, const std::wstring& keyword, bool enabled);
    int32_t GetJobControlEnabled(int32_t job, const std::wstring& keyword, bool& enabled) const;

    // Options of an option control.
    int32_t GetControlOptionNames(const std::wstring& keyword,
                                  std::vector<CStdStr<wchar_t>>& names) const;
    int32_t GetControlOptionKeys(const std::wstring& keyword,
                                 std::vector<CStdStr<wchar_t>>& keys) const;
    int32_t GetControlOptionCount(const std::wstring& keyword, int32_t& count) const;
    int32_t GetControlOptionByIndex(const std::wstring& keyword, int32_t index,
                                    CStdStr<wchar_t>& key) const;
    int32_t SetControlOptionName(const std::wstring& keyword, const std::wstring& key,
                                 const CStdStr<wchar_t>& name);
    int32_t SetControlOptionEnabled(const std::wstring& keyword, const std::wstring& key,
                                    bool enabled);
    int32_t GetControlOptionEnabled(const std::wstring& keyword, const std::wstring& key,
                                    bool& enabled) const;
    int32_t SetControlOptionAvailableBits(const KeyValue& keywordAndKey, int32_t bits);
    // The option's availability on every printer: key `tableKey` of the relay table.
    int32_t SetControlOptionRelayAvailability(const KeyValue& keywordAndKey,
                                              std::shared_ptr<const QnRelayTable> table,
                                              std::size_t tableKey);
    int32_t SetControlDynamicOptions(const std::wstring& keyword,
                                     const std::vector<KeyValue>& options,
                                     std::vector<QnOptionConstraints>& saved);
    int32_t AddPrinterDefault(const std::wstring& keyword, bool unused);

    // Groups and sub-groups, forwarded to the group store.
    int32_t InitGroups();
    int32_t CreateGroup(const KeyValue& keyAndName, bool atFront);
    int32_t CreateUIGroup(int32_t iconId, const CStdStr<wchar_t>& displayName, bool atFront);
    int32_t CreateSubGroup(const std::wstring& groupKey, const KeyValue& keyAndName,
                           const CStdStr<wchar_t>& boxFlags);
    bool FindGroup(const std::wstring& groupKey) const;
    int32_t GetGroups(std::vector<KeyValue>& groups, bool withUIGroups) const;
    int32_t GetGroupControls(const std::wstring& groupKey, std::vector<CStdStr<wchar_t>>& keywords,
                             bool withoutSubGrouped) const;
    int32_t GetControlGroup(const std::wstring& keyword, KeyValue& group) const;
    void GetAllControls(std::vector<QnControl*>& controls) const;
    void GetControlsWithPPDFlag(std::vector<CStdStr<wchar_t>>& keywords,
                                const std::wstring& flag) const;
    int32_t SetGroupName(const std::wstring& groupKey, const CStdStr<wchar_t>& name);
    int32_t SetSubGroupName(const std::wstring& groupKey, const std::wstring& subGroupKey,
                            const CStdStr<wchar_t>& name);
    void GetSubGroups(const std::wstring& groupKey, std::vector<KeyValue>& subGroups) const;
    CStdStr<wchar_t> GetSubGroupBoxFlags(const std::wstring& groupKey,
                                         const std::wstring& subGroupKey) const;
    int32_t GetSubGroupControls(const std::wstring& groupKey, const std::wstring& subGroupKey,
                                std::vector<CStdStr<wchar_t>>& keywords) const;
    int32_t GetGroupIconId(const std::wstring& groupKey, int32_t& iconId) const;
    signed char GetGroupHotKey(const std::wstring& groupKey) const;
    void GetImageShiftKeys(std::vector<CStdStr<wchar_t>>& keywords) const;
    int32_t RemoveGroup(const std::wstring& groupKey);
    int32_t RemoveControl(const std::wstring& keyword);

    // A control's display name, else the mixed-media feature's text for the key.
    int32_t KeyToDisplayString(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& text) const;
    // The expert colour feature's mapped option keys of a control.
    int32_t GetMappedOptionKeys(const CStdStr<wchar_t>& keyword,
                                std::vector<KeyValue>& mapped) const;

    // --- Constraints ---

    // While the constraining pair's setting is in force, the constrained pair's option is
    // forbidden (an empty option key: the whole control, "None" and "False" aside); with
    // `bothWays` also the reverse.
    int32_t AddConstraint(const KeyValue& constraining, const KeyValue& constrained, bool bothWays,
                          bool autoSolved);
    // AddConstraint for sides that view their text.
    int32_t AddConstraintBetween(const QnConstraintSide& constraining,
                                 const QnConstraintSide& constrained, bool bothWays,
                                 bool autoSolved);
    int32_t AddConstraint(QnControl* constrainingControl, QnOption* constrainingOption,
                          QnControl* constrainedControl, QnOption* constrainedOption, bool bothWays,
                          bool autoSolved);
    // Pairs of entries, (constraining, constrained), one way each; a lone last entry and
    // failures are ignored.
    int32_t HandleConstraints(const std::vector<KeyValue>& pairs);
    // HandleConstraints for the sides of a file's constraint lines.
    int32_t HandleConstraintSides(const std::vector<QnConstraintSide>& sides);
    // Every control's options are also forbidden by `newOption` wherever `existingOption`
    // forbids them.
    int32_t UpdateOptionConstraints(QnOption* newOption, const QnOption* existingOption);
    // Every option gives back the constraints whose constraining option is `option`.
    int32_t RemoveOptionConstraints(const QnOption* option);

    // The constraint record: (attempted change, cause) of the last refused setting. The record
    // owns the change, and the cause when the cause is owned by the constraint record.
    void SetConstraintInfo(QnConstraint* change, QnConstraint* cause);
    void SetConstraintInfo(const KeyValue& causePair, const KeyValue& changePair);
    void DeleteConstraints();
    QnConstraint* GetConstraintChange() const { return m_constraintInfo[0]; }
    QnConstraint* GetConstraintCause() const { return m_constraintInfo[1]; }
    // The conflicts of the record (the attempted change first, then the settings in its way) and
    // the proposed changes as pairs (keyword, current setting), (keyword, proposed option key).
    // True when the proposal may be applied without asking; false also for an empty record.
    bool GetConstraintInfo(std::vector<KeyValue>& conflicts, std::vector<KeyValue>& changes);

    // --- Enforcement switches ---
    // A control's switch governs the constraints it imposes, wherever they are held. Callers that
    // try several settings switch controls off with SetControlsConstraintEnabled and put the
    // saved values back with RestoreControlsConstraintEnabled.

    // The enabled flags of the constraints each of the two option controls' options hold from
    // the other: cleared with `disable`, set without it. kModelResultFailed when either key names
    // no option control (a change already made to keyA's options stays).
    int32_t DisableConstraints(const std::wstring& keyA, const std::wstring& keyB, bool disable);
    // Sets the switch and gives its previous value; false for a keyword that names no control.
    bool SetControlConstraintEnabled(const std::wstring& keyword, bool enabled);
    // False unless the keyword names a setting control.
    bool GetControlConstraintEnabled(const std::wstring& keyword) const;
    // Appends each control's previous switch to `saved` (which is not emptied first).
    void SetControlsConstraintEnabled(const std::vector<CStdStr<wchar_t>>& keywords,
                                      std::vector<bool>& saved, bool enabled);
    // Switch i of the keywords becomes saved value i, the last key first: a key listed twice
    // gets the value saved for its first mention.
    void RestoreControlsConstraintEnabled(const std::vector<CStdStr<wchar_t>>& keywords,
                                          const std::vector<bool>& saved);

    // --- Constraint lists of options ---

    // The target option also holds every constraint of the source option (the same objects).
    int32_t AddControlOptionConstraints(const KeyValue& target, const KeyValue& source);
    // Remembers the length of an option's constraint list; the restore gives back every
    // constraint the option received since.
    int32_t SaveControlOptoinConstraints(const std::wstring& keyword,
                                         const std::wstring& optionKey);
    int32_t RestoreControlOptoinConstraints(const std::wstring& keyword,
                                            const std::wstring& optionKey);
    // The target option also holds every constraint of the source pair's option.
    int32_t SetOptionExtendedConstraints(QnOption* target, const KeyValue& source);
    // Re-attaches one entry saved by SetControlDynamicOptions, in both directions.
    int32_t SetControlConstraint(const std::wstring& keyword, const QnOptionConstraints& entry,
                                 const std::wstring& prefix);

    // --- Constraint queries ---

    // The auto-solved flag of the constrained option's first constraint from the constraining
    // pair (an empty or matching option); false when any of them is missing.
    bool IsAutoSolvedConstraint(const KeyValue& constrained, const KeyValue& constraining) const;
    // Whether an active constraint, the mixed-media settings or the preferred printer forbid the
    // option now.
    int32_t IsControlOptionConstrained(const KeyValue& pair, bool& constrained);
    int32_t IsControlOptionConstrainedByInstallableOptions(const KeyValue& pair, bool& constrained);
    // Whether a constraint of the constrained option names the constraining option (or its whole
    // control), whether in force or not; a preferred printer counts when the option is not
    // available on it.
    int32_t IsControlOptionConstrainedByOption(const KeyValue& constrained,
                                               const KeyValue& constraining, bool& result) const;
    // The same for options in hand, each the one its control finds for its key.
    bool IsOptionConstrainedByOption(const QnOption& constrained,
                                     const QnOptionControl& constrainingControl,
                                     const QnOption& constraining) const;
    // The (keyword, option key) pairs of the option's constraints.
    int32_t GetControlOptionConstrainingControls(const KeyValue& pair,
                                                 std::vector<KeyValue>& pairs) const;
    // When the value is refused now, `constrained` becomes true, the constraint record describes
    // the conflict and `changes` receives the proposed resolution; otherwise nothing changes.
    int32_t GetControlOptionConstrainingInfo(const KeyValue& pair, std::vector<KeyValue>& changes,
                                             bool& constrained);

    // --- Built-in constraint rules ---

    void InitTintwellConstraint();
    // The halftone angle and frequency are disabled while the custom screen is off.
    void InitRangeConstraints();
    // With booklet maker 3.1, the check box "*DummySimplexKey" (OFF, ON). Always 0.
    int32_t InitSimplexControlInfo();
    void AddConstraintsToSimplexFromDuplex();
    void CreateNupScaleFitConstraints();
    void SetBMDuplexConstraintAutoSolve();
    void CreateBookletCoverTrayConstraints();
    void CreateBookletCoverInTypeConstraints();
    // Print size "SameAsPageSize" takes over the constraints of the page size; the constraints
    // an earlier call added are taken back first.
    void CreateSameAsPageSizeConstraints(const CStdStr<wchar_t>& pageSizeKey);
    // "*QnMMInUse" "True" borrows the constraints of the job's mixed-media settings; what an
    // earlier call lent is given back first.
    void CreateMixedMediaConstraints(int32_t job, bool useDefaults);
    // Gives back what CreateMixedMediaConstraints lent; nothing without a loan.
    void RestoreMixedMediaConstraints();
    // Whether paper catalog entry `item` (counted from 1) is forbidden now; true without a catalog.
    bool IsPaperCatalogItemConstrained(int32_t item) const;
    // The colour of "*QnConstraintTextRGB", red in the low byte; false, colour untouched, without.
    bool GetConstraintTextColor(int32_t& colour) const;
    // The second enabled option of "*QnDuplex"; false, key untouched, with fewer than two.
    bool GetValidDuplexOptionKey(CStdStr<wchar_t>& key) const;

    // --- Links between controls and constraints ---
    // No constraint and no constraint record may point at a control or option that is gone. The
    // control classes call these just before they delete options or a control; while the model
    // itself is being destroyed they do nothing.

    void ForgetControl(const QnOptionControl& control);
    void ForgetOptions(const std::vector<const QnOption*>& options);
    void ForgetControlInRecord(const QnControl& control);
    void ForgetCause(const QnConstraint* cause);

    // Checks that every constraint and both record entries refer only to controls and options
    // the model holds and that each constraint's use count equals the lists that hold it. An
    // empty text when all holds, else what is broken.
    std::string CheckConstraintLinks() const;
    // With the checks on (on by default in debug builds), operations that delete options or
    // controls run CheckConstraintLinks afterwards and abort with its text when it finds a fault.
    static void SetConstraintLinkChecks(bool on);
    void VerifyConstraintLinks() const;

    // --- A job's whole settings, through the job bookkeeping ---
    // kModelResultFailed without job bookkeeping and for a job that does not exist.

    // Sets each pair as the job's setting (and, `alsoDefaults`, its default), refused pairs
    // skipped; a job with a variable-data range gets no page range; a master the job names
    // becomes an option. Returns the result of storing the mixed media: 0 on a device without
    // mixed media; kModelResultFailed for a job that does not exist.
    int32_t SetJobProperties(int32_t job, const std::vector<KeyValue>& settings,
                             const std::vector<KeyValue>& mixedMedia, bool alsoDefaults);
    // SetJobProperties for the jobs from `firstJob` on, one for each list of `settings` and of
    // `mixedMedia`, writing each control's entries of all of them together while no job is
    // loaded; the first failure, else 0. `resolved`, when given, holds one entry per list: the
    // controls ConvertSettingsToUI found for it.
    int32_t SetJobsProperties(int32_t firstJob, const std::vector<std::vector<KeyValue>>& settings,
                              const std::vector<std::vector<KeyValue>>& mixedMedia,
                              bool alsoDefaults,
                              const std::vector<QnListControls>* resolved = nullptr);
    int32_t SetJobDefaultProperties(int32_t job, const std::vector<KeyValue>& settings,
                                    const std::vector<KeyValue>& mixedMedia);
    // Appends the job's settings (with `changedOnly`, those that changed), its variable-data
    // range, its mixed media and its "*QnMMInUse".
    int32_t GetJobProperties(int32_t job, std::vector<KeyValue>& settings,
                             std::vector<KeyValue>& mixedMedia, bool changedOnly);
    // GetJobProperties for the jobs from `firstJob` on, one for each list of `settings` and of
    // `mixedMedia`, reading each control once for all of them. With `overwrite`, each list of
    // `settings` gets its job's pairs alone, written over the pairs it held (their room reused).
    int32_t GetJobsProperties(int32_t firstJob, std::vector<std::vector<KeyValue>>& settings,
                              std::vector<std::vector<KeyValue>>& mixedMedia, bool changedOnly,
                              bool overwrite = false);
    // Whether a control flagged "Rerip" changed for the job; false without job bookkeeping.
    bool JobNeedsRerip(int32_t job) const;
    // Appends the keywords of the controls that changed for the job.
    void ControlsHaveBeencChanged(std::vector<CStdStr<wchar_t>>& keywords, int32_t job) const;

    // --- Several jobs: loading, per-job enabling, locks and checks ---

    // Loads the common settings of the selected jobs into every setting control (current option
    // and enabled state) and makes them the loaded selection.
    void LoadSelectedJobs();
    // Reloads the listed controls from the selected jobs (nothing without job bookkeeping).
    void LoadSelectedJobsControls(const std::vector<CStdStr<wchar_t>>& keywords);
    void LoadMultipleJobsControls(const std::vector<int32_t>& jobs,
                                  const std::vector<CStdStr<wchar_t>>& keywords);
    // Bit i enables or disables the control for jobs[i]; with `onlyDisable`, true bits leave
    // their job alone. 0.
    int32_t SetJobsControlEnabled(const std::vector<int32_t>& jobs, const std::wstring& keyword,
                                  const std::vector<bool>& bits, bool onlyDisable);
    // Disables every listed control for each job j whose bit j is false.
    void DisabledJobsControls(const std::vector<CStdStr<wchar_t>>& keywords,
                              const std::vector<bool>& bits);
    int32_t SetControlsLocks(const std::vector<CStdStr<wchar_t>>& keywords, bool locked,
                             bool alsoDefault);
    // Every setting control that is not internal.
    int32_t SetAllControlLocked(bool locked);
    // Appends the keywords of the locked setting controls that are not internal. 0.
    int32_t GetLockedKeys(std::vector<CStdStr<wchar_t>>& keywords) const;
    // Each pair's value becomes its control's description-file default (pairs of other keywords
    // keep theirs). 0.
    int32_t GetPPDDefaults(std::vector<KeyValue>& settings) const;
    // A value control's limits as whole-number texts (minimum in the key, maximum in the value),
    // its step and, when asked, its precision; kModelResultFailed for any other control.
    int32_t GetControlRange(const std::wstring& keyword, KeyValue& range, int32_t& step,
                            int32_t* precision = nullptr) const;
    int32_t SetControlRange(const std::wstring& keyword, int32_t minimum, int32_t maximum);
    // Whether every pair is a valid value of its setting control ("*CustomPageSize" always is);
    // true for an empty list.
    bool IsValidPPDValues(const std::vector<KeyValue>& settings) const;
    // Whether the value may be set for the loaded jobs: the option is enabled (or the value
    // valid), and every loaded job for which the control is disabled already holds it.
    bool JobsControlValueCanBeSet(const KeyValue& keywordAndValue) const;
    // Tests every pair; each refused keyword is reported once, as (keyword, display name of the
    // value). True when none was refused.
    bool SettingsCanBeSet(const std::vector<KeyValue>& settings,
                          std::vector<KeyValue>& refused) const;

    // --- Settings lists: host form and UI form ---
    // The host and the server write a job's settings in host form; the controls use UI form,
    // in which some values read differently, the custom size is an option of the page-size
    // control and the mixed media travel in a list of their own.

    // In place, host form to UI form: every key gets its leading '*', installable-option pairs
    // are dropped on a model with a server, each value is converted by its control, the custom
    // size becomes the page-size option "CustomPageSize0" with its width, height and unit, the
    // booklet cover size takes the user's decimal separator, and the expert colour settings are
    // converted last. With `resolved`, it also gives the setting control of each pair of the
    // converted list (for SetJobsProperties). `known`, when given, holds the controls of the
    // list's first keys (ResolveControls of pairs whose keys, in their order, begin the list):
    // those keys are not looked up again.
    void ConvertSettingsToUI(std::vector<KeyValue>& settings, QnListControls* resolved = nullptr,
                             const QnListControls* known = nullptr);
    // The setting control of each pair's key (with its leading '*'), for ConvertSettingsToUI's
    // `known`.
    void ResolveControls(const std::vector<KeyValue>& pairs, QnListControls& controls) const;
    // Splits a host list into its mixed media and the other pairs and converts the latter to UI
    // form; with `fixRange`, the mixed-media page range "1-" (all pages) becomes "1-999999".
    void ConvertJobPropertiesToUI(const std::vector<KeyValue>& host, std::vector<KeyValue>& ui,
                                  std::vector<KeyValue>& mixedMedia, bool fixRange);
    // The same, taking the host list over where no mixed media is to be split off; with
    // `resolved` and `known`, as ConvertSettingsToUI (`known` describes the host list).
    void ConvertJobPropertiesToUI(std::vector<KeyValue>&& host, std::vector<KeyValue>& ui,
                                  std::vector<KeyValue>& mixedMedia, bool fixRange,
                                  QnListControls* resolved = nullptr,
                                  const QnListControls* known = nullptr);
    // Whether ConvertJobPropertiesToUI gives the keyword's pairs from those pairs alone, the
    // same whatever else the list holds, and changes no option on the way: false for the page,
    // print and custom sizes with the custom size's parts, the expert colour settings, and for
    // every keyword while the driver's print-size control is there (its conversion adds options
    // to the page sizes).
    bool IsSettingConvertedAlone(const std::wstring& keyword) const;
    // In place, UI form to host form: each value converted by its control, the paper catalog
    // entry's name after each entry id, the mixed media into `mixedMedia`; with `fixRange`, the
    // page range "1-999999" (all pages) as the host writes it, "1-".
    void ConvertJobPropertiesFromUI(std::vector<KeyValue>& settings,
                                    std::vector<KeyValue>& mixedMedia, bool fixRange) const;
    // Appends (keyword, current setting) of every setting control that is not internal and has
    // one single setting; a custom size is followed by ("*CustomPageSize", its size). 0.
    int32_t GetControlsCurrentSettings(std::vector<KeyValue>& settings) const;
    // Applies the pairs in order to the current setting and the selected jobs, with the listed
    // controls' constraint switches off meanwhile; a pair that selects the custom size takes the
    // next pair's value as that size. With `checkJobs`, pairs the loaded jobs cannot take are
    // skipped and the result is kModelResultFailed; with `convert`, values come in host form.
    int32_t SetControlsSettings(const std::vector<KeyValue>& settings, bool checkJobs,
                                bool convert);

    // --- Booklet maker and image shift ---

    // 20 when the special option "*QnBookletMaker2" is "True", else 30 when "*QnBookletMaker3"
    // is; otherwise the version stays as it is (0, or the server's).
    void InitBookletVersion();
    // The booklet version, its constraint rules and, from version 30 on, the controls the
    // booklet wizard needs.
    void InitBookletControls();
    // Whether the job's (-1: the current) "*QnRIPBooklet" is one of its options other than
    // "False".
    bool IsBookletJob(int32_t job) const;
    // The default size of a booklet cover, "width height" in points: twice the height of the
    // booklet paper (the job's, or for -1 the current one, the document's page size standing in
    // for "same as page size") plus, when asked, the spine, at most the largest custom cover
    // width when the device has one; and the paper's width. A paper fed long edge first counts
    // turned.
    CStdStr<wchar_t> GetBookletSizeDefaultSetting(bool withSpine,
                                                  const CStdStr<wchar_t>& documentPageSize,
                                                  int32_t job) const;
    // Alternative keywords: the first whose control exists, else empty.
    CStdStr<wchar_t> GetBookSubsetKey() const;
    CStdStr<wchar_t> GetBookCenteringKey() const;
    // Whether the control belongs to the sub-group "FPBookletMaker".
    bool IsBookletKey(const std::wstring& keyword) const;
    // The option keys of "*QnRIPBooklet" that begin with "Perfect" or "WrapCover" (the list is
    // left as it was without that control).
    void GetPerfectBindingOptionKey(std::vector<CStdStr<wchar_t>>& keys) const;
    // Disables the booklet controls for each job whose bit is false; true bits change nothing.
    void SetBookletEnabled(const std::vector<bool>& bits);

    // The image-shift keywords that name value controls, in the order of GetImageShiftKeys.
    void GetImageShiftSizeKeys(std::vector<CStdStr<wchar_t>>& keywords) const;
    // Gives the shift values two decimals.
    void InitImageShiftSizeKeys();
    // Whether the control belongs to the sub-group "FPImageShift".
    bool IsImageShiftKey(const std::wstring& keyword) const;
    static bool IsImageShiftSizeKey(const std::wstring& keyword);
    static bool IsImageShiftUnitKey(const std::wstring& keyword);
    // The same shift on the other side of the sheet; empty for any other keyword.
    static CStdStr<wchar_t> GetImageShiftSiblingKey(const std::wstring& keyword);
    // The pairs (keyword, value) to set when the control's change disables them; replaces
    // `pairs`. kModelResultFailed, `pairs` untouched, for a keyword of no setting control.
    int32_t GetControlUpdateKeyValues(const std::wstring& keyword,
                                      std::vector<KeyValue>& pairs) const;

    // --- Feature objects: paper catalog, expert colour, watermarks ---
    // Each operation of a feature the device lacks gives a fixed answer (false, 0, -1, empty or
    // kModelResultFailed) or does nothing.

    // With a server and the attribute "QnPaperCatalog": the catalog and its control "*QnPCMID"
    // (no options until SetPCData rebuilds them). kModelResultFailed, and no catalog, otherwise.
    int32_t InitPaperCatalogInfo();
    // Replaces the catalog's headers and rows; with `rebuild`, also the options of "*QnPCMID"
    // and their constraints (whose result is returned).
    int32_t SetPCData(const std::vector<KeyValue>& headers,
                      const std::vector<PaperCatalogRow>& rows, bool rebuild);
    // `headers` is emptied first, also without a catalog.
    int32_t GetPaperCatalogHeaders(std::vector<KeyValue>& headers) const;
    // "*QnPCMID" := "-1" (no entry) for the current setting and the selected jobs.
    int32_t ResetPaperCatalogControl();
    void UpdatePaperCatalogSortItems(const std::vector<int32_t>& order);
    bool IsPaperCatalogSorted() const;
    int32_t GetNumberPaperCatalogItems() const;
    int32_t GetPaperCatalogItemIndex(const std::wstring& mediaId) const;
    bool IsPaperCatalogItemInTray(const std::wstring& mediaId) const;
    int32_t GetPaperCatalogDataRows(std::vector<std::vector<CStdStr<wchar_t>>>& rows) const;
    int32_t GetPaperCatalogItemPPDvalues(const std::wstring& mediaId,
                                         std::vector<KeyValue>& values) const;
    int32_t GetPaperCatalogItemPageSize(const std::wstring& mediaId,
                                        CStdStr<wchar_t>& pageSize) const;
    // `name` becomes ("*QnPCName", the entry's name).
    int32_t SetPaperCatalogValues(const std::wstring& mediaId, KeyValue& name) const;
    int32_t GetMediaKeysRelatedToPC(std::vector<KeyValue>& values) const;
    CStdStr<wchar_t> GetPaperCatalogItemKey(int32_t index) const;

    // The expert colour settings, when "*QnColorMode" offers "CMYK"; a device with only
    // "*QnOutProfile" gets an internal "*QnColorMode" with that one option.
    int32_t InitTintwellExpertInfo();
    void GetTintwellExpertKeys(std::vector<CStdStr<wchar_t>>& keys, bool dynamicOnly) const;
    bool IsTintwellExpertColorMode(const std::wstring& colorMode) const;
    int32_t SetTintwellServerDefaults(std::vector<KeyValue>& defaults);
    // Owned by the model; null without the expert colour settings.
    QnTintwellExpertInfo* GetTintwellExpertInfo() const { return m_tintwellExpertInfo.get(); }
    // "*QnOutProfile", with `profile` the media-defined output profile pair; empty (and
    // `profile` untouched) without the expert colour settings.
    CStdStr<wchar_t> GetMediaDefinedOutputProfile(KeyValue& profile) const;

    // The watermark list of the driver scope: colour on a colour device, positions on a
    // PostScript device.
    void InitWatermarkInfo();
    bool IsWatermarkColorSupported() const;
    bool IsWatermarkPositionSupported() const;
    // A new watermark that belongs to the caller until it is added; null without watermarks.
    std::unique_ptr<QnWatermark> GetNewWatermark() const;
    // Watermark numbers count from 1.
    QnWatermark* GetWatermark(int32_t number) const;
    int32_t GetWatermark(int32_t number, CStdStr<wchar_t>& settings) const;
    void AddWatermarks(const std::vector<CStdStr<wchar_t>>& settings);
    void AddWatermark(std::unique_ptr<QnWatermark> watermark);
    void DeleteWatermark(int32_t number);

    // --- Split to record, variable-data ranges and Looseleaf masters ---

    // The controls of the sub-group "FPSplitToRecord" of "FPVDP": the switch first, then the
    // value it goes with.
    void GetSplitToRecKeys(std::vector<CStdStr<wchar_t>>& keywords) const;
    // Whether the job's (-1: the current) "*QnSplitToRec" is "True".
    bool IsSplitToRecJob(int32_t job) const;
    // Disables the split-to-record controls for each job whose bit is false.
    void SetSplitToRecordEnabled(const std::vector<bool>& bits);
    // Ties split to record to its value, the page range and the Looseleaf controls: switched
    // off, the value is disabled (and set to its minimum); switched on, the Looseleaf controls
    // are disabled (and set to "None") and a disabled page range is cleared.
    void InitSplitRecControls();
    // "*QnInpPrintRange", "*QnInpPrintUnits", "*QnOutPrintRange", "*QnOutPrintUnits".
    static void GetVDPRangeKeys(std::vector<CStdStr<wchar_t>>& keywords);
    // Creates the four hidden text controls that carry a variable-data job's ranges. 0.
    int32_t InitVDPControls();
    // The job's output print range, else its input print range; false (and `range` empty)
    // when it has neither.
    bool IsJobVDPRangeDefined(CStdStr<wchar_t>& range, int32_t job) const;
    // Whether the job (-1: the current setting) uses a Looseleaf master.
    bool IsUseLooseleafJob(int32_t job) const;
    // Disables the Looseleaf controls for each job whose bit is false.
    void SetLooseleafEnabled(const std::vector<bool>& bits);
    // Drops the master options UpdateLooseleafMasters added behind the 101 numbered ones. 0.
    int32_t ResetLooseleafMasters();
    // Makes the master the job names directly (not by a numbered option) an option of its
    // control; kModelResultFailed when the job names none.
    int32_t UpdateLooseleafMasters(int32_t job);
    // After the server marked the names changed: option n of each Looseleaf control is named
    // "n: " and the title of master n (pairs of title and number), or the default name. Whether
    // a name changed.
    bool UpdateLooseleafNames(const std::vector<KeyValue>& masters,
                              const CStdStr<wchar_t>& defaultName);
    bool UpdateLooseleafControlOptionNames(const std::wstring& keyword,
                                           const std::vector<KeyValue>& masters,
                                           const CStdStr<wchar_t>& defaultName);

    // --- Fields the runtime and the feature models read or write ---

    CTRL_SCOPE GetScope() const { return m_scope; }
    Qn_PDL GetPdl() const { return m_pdl; }
    void SetPdl(Qn_PDL pdl) { m_pdl = pdl; }
    eLanguage GetLanguage() const { return m_language; }
    void SetLanguage(eLanguage language) { m_language = language; }
    bool GetConvertPPD() const { return m_convertPPD; }
    bool HasServer() const { return m_hasServer; }
    // Watermark information exists only for a model of control scope 1.
    bool HasWatermarkInfo() const { return m_watermarkInfo != nullptr; }
    int32_t GetBookletVersion() const { return m_bookletVersion; }
    void SetBookletVersion(int32_t version) { m_bookletVersion = version; }
    bool GetLooseleafNamesChanged() const { return m_looseleafNamesChanged; }
    void SetLooseleafNamesChanged(bool changed) { m_looseleafNamesChanged = changed; }
    bool IsColorDevice() const { return m_colorDevice; }
    void SetColorDevice(bool colorDevice) { m_colorDevice = colorDevice; }
    const CStdStr<wchar_t>& GetDefaultFont() const { return m_defaultFont; }
    const CStdStr<wchar_t>& GetManufacturer() const { return m_manufacturer; }
    std::vector<CStdStr<wchar_t>>& Fonts() { return m_fonts; }
    const std::vector<KeyValue>& GetSpecialOptions() const { return m_specialOptions; }
    const std::vector<KeyValue>& GetQuarnKeyValues() const { return m_quarnKeyValues; }

    // What the description file gave besides controls (written by QnParser).
    const std::vector<CStdStr<wchar_t>>& GetFonts() const { return m_fonts; }
    const std::vector<CStdStr<wchar_t>>& GetShortcuts() const { return m_shortcuts; }
    const CStdStr<wchar_t>& GetPCFileName() const { return m_pcFileName; }
    const CStdStr<wchar_t>& GetHWMargins() const { return m_hwMargins; }
    const CStdStr<wchar_t>& GetCustomWidthOffset() const { return m_customWidthOffset; }
    const CStdStr<wchar_t>& GetCustomHeightOffset() const { return m_customHeightOffset; }
    const CStdStr<wchar_t>& GetCustomOrientation() const { return m_customOrientation; }
    const std::vector<KeyValue>& GetPaperDimensions() const { return m_paperDimensions; }
    const std::vector<KeyValue>& GetPaperFeedDirections() const { return m_paperFeedDirections; }
    const std::vector<KeyValue>& GetImageableAreas() const { return m_imageableAreas; }
    // The English texts of what the model made itself, to translate once: (keyword, display
    // name) of a control, or (control keyword, empty) followed by (option key, display name).
    const std::vector<KeyValue>& GetAddedControls() const { return m_addedControls; }
    void ClearAddedControls() { m_addedControls.clear(); }
    // Adds an option the model made itself, (option key, English display name), to those texts.
    void AddOptionNameToTranslate(const CStdStr<wchar_t>& keyword, const KeyValue& option);
    // Custom cover size limits, hundredths of a point.
    int32_t GetCoverWidthMin() const { return m_coverWidthMin; }
    int32_t GetCoverWidthMax() const { return m_coverWidthMax; }
    int32_t GetCoverHeightMin() const { return m_coverHeightMin; }
    int32_t GetCoverHeightMax() const { return m_coverHeightMax; }

    QnGroupControl& GetGroupControl() { return *m_groupControl; }
    const QnGroupControl& GetGroupControl() const { return *m_groupControl; }
    QnMixedMediaInfo* GetMixedMediaInfo() const { return m_mixedMediaInfo.get(); }
    const QnCustomPageSizeInfo* GetCustomPageSizeInfo() const { return m_customPageSizeInfo.get(); }
    QnCustomPageSizeInfo* GetCustomPageSizeInfo() { return m_customPageSizeInfo.get(); }
    QnMultiJobInfo* GetMultiJobInfo() const { return m_multiJobInfo.get(); }
    QnPaperCatalogInfo* GetPaperCatalogInfo() const { return m_paperCatalogInfo.get(); }

private:
    friend class QnParser; // fills the description-file fields below

    // LoadFile's steps after a description file was read: special controls, constraints.
    int32_t SetUpAfterReading(const QnParser& parser);

    void ReplaceWithPageRangeControl();
    void ReplaceWithScaleRangeControl();
    // The job's setting of the control; for job -1 its current setting.
    int32_t GetJobOrCurrentSetting(int32_t job, KeyValue& keywordAndValue) const;
    // The index of the first template of the kind with exactly that name; -1 without a store.
    int32_t FindJobTemplate(const std::wstring& name, TMPLT_TYPE kind) const;
    // Step of ConvertSettingsToUI: the custom size as an option of the page-size control.
    void ConvertCustomSizeToUI(std::vector<KeyValue>& settings, QnListControls* resolved);
    void ForgetInRecord(const QnControl* control, const std::vector<const QnOption*>& options);
    void ClearConstraintRecord();

    std::unique_ptr<QnIconInfo> m_iconInfo; // until the end of InitControls
    std::unique_ptr<QnMixedMediaInfo> m_mixedMediaInfo;
    std::unique_ptr<QnJobTemplateInfo> m_templateInfo;
    std::unique_ptr<QnJobTemplateInfo> m_savedTemplateInfo;
    std::unique_ptr<QnTintwellExpertInfo> m_tintwellExpertInfo;
    std::unique_ptr<QnCustomPageSizeInfo> m_customPageSizeInfo;
    std::unique_ptr<QnPaperCatalogInfo> m_paperCatalogInfo;
    std::unique_ptr<QnMultiJobInfo> m_multiJobInfo;
    std::unique_ptr<QnWatermarkInfo> m_watermarkInfo;
    std::vector<KeyValue> m_specialOptions; // *%QuarnSpecialOption lines, in file order
    std::vector<CStdStr<wchar_t>> m_fonts;
    CStdStr<wchar_t> m_defaultFont;
    Qn_PDL m_pdl;
    bool m_colorDevice = false;
    // (change, cause); see SetConstraintInfo. Always two entries.
    QnConstraint* m_constraintInfo[2] = {nullptr, nullptr};
    std::vector<KeyValue> m_quarnKeyValues; // *%QuarnValue and *%QuarnKeyAttribute pairs
    CTRL_SCOPE m_scope;
    eLanguage m_language;
    std::vector<int32_t> m_selectedJobs;
    uint64_t m_selectionVersion = 0;
    bool m_convertPPD;
    bool m_hasServer;
    bool m_looseleafNamesChanged = false;
    int32_t m_bookletVersion = 0;
    std::unique_ptr<QnGroupControl> m_groupControl; // owns every control
    QnControlSlots m_convertSlots;                  // the keys ConvertSettingsToUI meets
    CStdStr<wchar_t> m_manufacturer;
    bool m_destroying = false; // set by the destructor: controls then need not unlink

    // Description-file statements, as written (quotation marks removed where said).
    std::vector<CStdStr<wchar_t>> m_shortcuts; // *%QnShortcut keywords
    CStdStr<wchar_t> m_pcFileName;             // *PCFileName without its quotation marks
    CStdStr<wchar_t> m_hwMargins;              // *HWMargins, quotation marks kept
    CStdStr<wchar_t> m_customWidthOffset;      // custom size parameter texts
    CStdStr<wchar_t> m_customHeightOffset;
    CStdStr<wchar_t> m_customOrientation;
    std::vector<KeyValue> m_paperDimensions;     // (paper key, "width height" in points)
    std::vector<KeyValue> m_paperFeedDirections; // (paper key, "1" short edge first, else "0")
    std::vector<KeyValue> m_imageableAreas;      // (paper key, "llx lly urx ury" in points)
    std::vector<KeyValue> m_addedControls;       // controls the model made itself
    int32_t m_coverWidthMin = 0;                 // *%ParamCustomCoverSize, hundredths of a point
    int32_t m_coverWidthMax = 0;
    int32_t m_coverHeightMin = 0;
    int32_t m_coverHeightMax = 0;
    // What CreateSameAsPageSizeConstraints added last, taken back by its next call.
    QnLentConstraints m_sameAsPageSizeConstraints;
    // CreateMixedMediaConstraints lent "*QnMMInUse" "True" constraints not given back yet.
    bool m_mixedMediaConstraintsLent = false;
};
