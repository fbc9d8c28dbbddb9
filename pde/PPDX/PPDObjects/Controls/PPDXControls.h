#pragma once

#include "PPDXElement.h"
#include "PPDXInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class PPDXBooleanControl;
class PPDXControl;
class PPDXCustomPageSizeControl;
class PPDXFloatRangeControl;
class PPDXJobNote;
class PPDXPopupControl;
class PPDXRangeControl;
class PPDXSpecialOption;
class Settings;
class UIConstraints;

// Count item and first element id of the controls in the settings store.
constexpr uint32_t kControlTag = 5000;
constexpr int32_t kControlCount = 5002;

// How many controls of a kind were added, and how many of them had no parent, were hidden, or
// both. Counts only grow.
struct CountArray
{
    int64_t total = 0;
    int64_t orphans = 0;
    int64_t hidden = 0;
    int64_t orphansHidden = 0;

    void Increment(const PPDXControl& control);
    // The number the display options admit: 0 visible with parent, 1 visible, 2 with parent,
    // 3 all, other options none.
    int64_t Count(uint32_t displayOptions) const;
};

// A list of controls (the model's, or a roll-down's) with one typed list per kind. It does not
// own its controls. First/Next and each typed first/next share one cursor per list, so one
// iteration of a list runs at a time. Main thread only.
class PPDXControls
{
public:
    PPDXControls() = default;
    // The controls Save wrote; popups and Booleans record their choices in constraints, job
    // notes get the PPD's *LanguageEncoding text. The controls made go to owner.
    PPDXControls(Settings& store, UIConstraints* constraints, const char* languageEncoding,
                 OwnedElements& owner);
    PPDXControls(const PPDXControls&) = delete;
    PPDXControls& operator=(const PPDXControls&) = delete;
    virtual ~PPDXControls() = default;

    // Appends to the list of all controls and to its kind's list; null is ignored.
    void Add(PPDXControl* control);
    // Counts every control again from its parent and visibility as they are now (a model read
    // from the store gives its controls their parents after adding them).
    void Recount();

    // The controls the display options admit, in order, and their kinds (kind may be null).
    PPDXControl* First(CNTL_TYPE* kind);
    PPDXControl* Next(CNTL_TYPE* kind);
    // The first admitted control whose keyword equals (exact) or contains the text.
    PPDXControl* Find(const char* keyword, CNTL_TYPE* kind, bool exact) const;

    // Typed iteration and search, without display filter.
    PPDXPopupControl* FirstPopupControl();
    PPDXPopupControl* NextPopupControl();
    PPDXBooleanControl* FirstBooleanControl();
    PPDXBooleanControl* NextBooleanControl();
    PPDXRangeControl* FirstRangeControl();
    PPDXRangeControl* NextRangeControl();
    PPDXFloatRangeControl* FirstFloatRangeControl();
    PPDXFloatRangeControl* NextFloatRangeControl();
    PPDXJobNote* FirstJobNote();
    PPDXJobNote* NextJobNote();
    PPDXSpecialOption* FirstSpecialOption();
    PPDXSpecialOption* NextSpecialOption();
    PPDXCustomPageSizeControl* FirstCustomPageSize();
    PPDXCustomPageSizeControl* NextCustomPageSize();
    PPDXPopupControl* FindPopup(const char* keyword, bool exact) const;
    PPDXBooleanControl* FindBoolean(const char* keyword, bool exact) const;
    PPDXRangeControl* FindRangeControl(const char* keyword, bool exact) const;
    PPDXFloatRangeControl* FindFloatRangeControl(const char* keyword, bool exact) const;
    PPDXJobNote* FindJobNote(const char* keyword, bool exact) const;
    PPDXSpecialOption* FindSpecialOption(const char* keyword, bool exact) const;
    PPDXCustomPageSizeControl* FindCustomPageSize(const char* keyword, bool exact) const;

    // Counts under the current display options; job notes as if orphans were admitted, special
    // options as if everything were.
    int64_t PopupCount() const;
    int64_t BooleanCount() const;
    int64_t RangeCount() const;
    int64_t FloatRangeCount() const;
    int64_t CustomPageSizeCount() const;
    int64_t JobNoteCount() const;
    int64_t SpecialOptionsCount() const;
    bool NoPopups() const { return PopupCount() == 0; }
    bool NoBooleanControls() const { return BooleanCount() == 0; }
    bool NoRangeControls() const { return RangeCount() == 0; }
    bool NoFloatRangeControls() const { return FloatRangeCount() == 0; }
    bool NoJobNotes() const { return JobNoteCount() == 0; }
    bool NoSpecialOptions() const { return SpecialOptionsCount() == 0; }
    static int64_t Count(const CountArray& counts);
    // Every kind but special options.
    int64_t ControlCount() const;
    // No popup, Boolean, range, real range or job note is counted.
    bool Empty() const;
    // The number of controls added (every kind).
    std::size_t Size() const { return m_all.size(); }

    // Writes the count and each control First/Next gives under ids from 5001; stops at the
    // first failure and returns its status.
    int32_t Save(Settings& store);
    // Reads the current values back in the same order; stops at the first failure.
    int32_t Restore(Settings& store);

private:
    struct TypedList
    {
        std::vector<PPDXControl*> controls;
        std::size_t cursor = 0;
        CountArray counts;
    };

    TypedList* ListOf(CNTL_TYPE kind);
    template <typename Control> Control* TypedFirst(TypedList& list);
    template <typename Control> Control* TypedNext(TypedList& list);
    template <typename Control>
    Control* TypedFind(const TypedList& list, const char* keyword, bool exact) const;
    PPDXControl* NextAdmitted(CNTL_TYPE* kind);

    // Indexes the controls by keyword once there are enough of them to gain from it.
    void IndexKeyword(PPDXControl* control);

    std::vector<PPDXControl*> m_all;
    // Once the list passes IndexedFrom controls: every control with a keyword, by keyword, in
    // the order added. The keys view the controls' keywords, which never change.
    std::unordered_map<std::string_view, std::vector<PPDXControl*>> m_byKeyword;
    std::size_t m_cursor = 0;
    TypedList m_popups;
    TypedList m_booleans;
    TypedList m_ranges;
    TypedList m_floatRanges;
    TypedList m_jobNotes;
    TypedList m_specialOptions;
    TypedList m_customPageSizes;
};

// Whether the element's keyword equals (exact) or contains the text; false for null.
bool KeywordMatches(const PPDXElement& element, const char* keyword, bool exact);
