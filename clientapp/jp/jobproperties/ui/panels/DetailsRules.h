#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class JPUISession;
class QnControlInfo;

// What the details rules ask of the window around the details list. The details container
// answers through the main window; tests answer from a script.
class DetailsWindow
{
public:
    virtual ~DetailsWindow() = default;

    // Whether the main window exists (its groups, names and display forms then apply).
    virtual bool HasFrame() const = 0;
    // The (key, title) of the main window's group panels, in order.
    virtual void GetUIGroups(std::vector<KeyValue>& groups) = 0;
    // The label of the window's control of the key; negative, `name` untouched, without one.
    virtual int32_t GetControlUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) = 0;
    // The layout panel's name of the job's booklet setting; none without a layout panel.
    virtual std::optional<CStdStr<wchar_t>> GetBookletName(int32_t job) = 0;
    // The window's margin control's text of the value; none when the key has no margin control.
    virtual std::optional<CStdStr<wchar_t>> GetMarginText(const CStdStr<wchar_t>& key,
                                                          const CStdStr<wchar_t>& value) = 0;
    // The main window's display form of an option value for the job.
    virtual int32_t OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                                     const CStdStr<wchar_t>& value,
                                                     CStdStr<wchar_t>& text, int32_t job) = 0;
    // The main window shows the model's selected jobs.
    virtual void LoadSelectedJobs() = 0;
    // The job's cells of the key (-1: every column) read the model again.
    virtual void RefreshCell(const CStdStr<wchar_t>& key, int32_t job) = 0;
};

// The rules of the details list that need no window: which groups and rows it shows, the text
// and edit permission of each cell, the follow-up rules of an in-place edit and the job the
// list works on. They read and write the UI session's model; what only a window knows comes
// from the DetailsWindow. GUI thread only (the model is used by one thread at a time).
class DetailsRules
{
public:
    // Rows with an arrow: chosen from a list, edited in a dialog of their own, anything else.
    enum ArrowType
    {
        ListArrow = 1,
        DialogArrow = 2,
        OtherArrow = 3,
    };

    // The session must be live while the rules are used.
    DetailsRules(long session, DetailsWindow& window);

    bool IsBookletMaker3() const { return m_bBookletMaker3; }
    bool IsLockUI() const { return m_bLockUI; }

    // --- Groups and rows ---

    // The window's groups (else the model's) without the details, about and printer groups.
    void GetGroups(std::vector<KeyValue>& groups) const;
    static void RemoveNonSummaryGroups(std::vector<KeyValue>& groups);
    // The group's option keys; with booklet maker 3 the layout group's booklet keys become one
    // "*QnRIPBooklet" at the end.
    void GetUIGroupControlKeys(const CStdStr<wchar_t>& group,
                               std::vector<CStdStr<wchar_t>>& keys) const;
    // The group's keys whose control is not hidden: the keys of its rows, in row order.
    void GetShownKeys(const CStdStr<wchar_t>& group, std::vector<CStdStr<wchar_t>>& keys) const;
    // One row per key whose control is not hidden, with its reprocessing flag and arrow type.
    void GetGroupControls(const CStdStr<wchar_t>& group, std::vector<KeyValue>& rows,
                          std::vector<bool>& rerip, std::vector<int>& arrows) const;
    CStdStr<wchar_t> GetControlUIName(const CStdStr<wchar_t>& key) const;
    int GetControlArrowType(const CStdStr<wchar_t>& key) const;

    // --- Cells ---

    // The job's display text of the option; kModelResultFailed, empty text, when the model has
    // no value of it for the job.
    int32_t GetJobControlUISetting(int32_t job, const CStdStr<wchar_t>& key,
                                   CStdStr<wchar_t>& text) const;
    // One entry per shown row of the group: texts, lock flags and permissions of the job. The
    // booklet test uses the model's current setting, as the cells are built for every job alike.
    void GetJobGroupSettings(int32_t job, const CStdStr<wchar_t>& group,
                             std::vector<CStdStr<wchar_t>>& texts, std::vector<bool>& locked,
                             std::vector<bool>& allowEdit) const;
    bool IsControlLocked(const CStdStr<wchar_t>& key) const;
    bool IsAllowedToEdit(const CStdStr<wchar_t>& key, int32_t job, bool bookletJob) const;
    // The booklet test of the cells the list builds (the model's current setting) and of a
    // permission refresh (the job's own setting).
    bool IsBookletJobOfCells() const;
    bool IsBookletJobOfJob(int32_t job) const;
    // The options whose permission a change of the key may change.
    std::vector<CStdStr<wchar_t>> GetAllowEditDependents(const CStdStr<wchar_t>& key) const;
    // Their permissions for the job after the change.
    std::vector<std::pair<CStdStr<wchar_t>, bool>>
    GetAllowEditAfterChange(const CStdStr<wchar_t>& key, int32_t job) const;

    // --- Follow-up rules of an edit ---

    // After the key's value was written for the job; may append keys to refresh.
    void HandleSpecialKeys(const CStdStr<wchar_t>& key, int32_t job,
                           std::vector<CStdStr<wchar_t>>& keys);
    // The job's source value becomes the target's, negated for an X offset.
    void SetSameSetting(const CStdStr<wchar_t>& source, const CStdStr<wchar_t>& target,
                        int32_t job);
    // "12.5" -> "-12.5", "-3" -> "3"; an empty value and the unknown-setting marker, which are
    // no numbers, and a zero stay as they are.
    static CStdStr<wchar_t> NegatedOffset(const CStdStr<wchar_t>& value);

    // --- The job the list works on ---

    // The model's job of a column; none for a column without a job.
    std::optional<int32_t> GetColumnJob(int column) const;
    // The job chooser's value (0 all, n job n-1) while the details panel is shown.
    void SetJobIndex(int choice);
    // The chooser changed: the index stays only when the choice names it.
    void ResetJobIndex(int choice);
    int GetJobIndex() const { return m_nJobIndex; }
    // Loads one column's job for an edit, saving the model's selection; a list of fewer than two
    // columns only notes job 0. False, nothing changed, for a column without a job.
    bool SetJobSelected(int column, int columnCount);
    // The model's selection saved by the last SetJobSelected goes back.
    void RestoreJobSelection();

    static const wchar_t* const BookletKey;

private:
    QnControlInfo& Model() const;
    JPUISession& Session() const;
    bool IsRowShown(const CStdStr<wchar_t>& key) const;
    // The job's value of the key; none when the model has none.
    std::optional<CStdStr<wchar_t>> JobValue(int32_t job, const CStdStr<wchar_t>& key) const;
    bool IsJobEnabled(const CStdStr<wchar_t>& key, int32_t job) const;
    bool IsInLayoutGroup(const CStdStr<wchar_t>& key) const;
    bool IsAllowedToEditPlainJob(const CStdStr<wchar_t>& key, int32_t job) const;
    std::vector<CStdStr<wchar_t>> GetBookletDependents() const;

    long m_nSession;
    DetailsWindow& m_window;
    bool m_bLockUI;
    bool m_bBookletMaker3;
    int m_nJobIndex = -1;
    std::vector<int32_t> m_SavedJobSelection{0};
};
