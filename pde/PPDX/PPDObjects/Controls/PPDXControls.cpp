/*
 * Collects option controls in one list, in the order added, and in a list per kind, without owning
 * them. Add feeds both; First, Next and Find then look through the common list with the current
 * display options as filter, while the typed calls walk one kind unfiltered. Tallies are taken as
 * controls are added, so they need Recount once a control's parent or visibility has changed. Save
 * and Restore walk the list with First and Next, which moves the shared cursor, so neither may run
 * inside another such iteration.
 */
#include "PPDXControls.h"

#include "MacStatus.h"
#include "PPDXBooleanControl.h"
#include "PPDXCustomPageSizeControl.h"
#include "PPDXFloatRangeControl.h"
#include "PPDXJobNote.h"
#include "PPDXPopupControl.h"
#include "PPDXRangeControl.h"
#include "PPDXSpecialOption.h"
#include "QuarnPPD.h"
#include "Settings.h"

#include <algorithm>
#include <cstring>

namespace {

// Save, Restore and the constructor that reads the store all number controls upward from this id,
// so they must keep the same start.
constexpr int32_t FirstControlId = kControlTag + 1;
// Below this many controls a scan finds a keyword as fast as an index, which would cost every
// model an allocation per control.
constexpr std::size_t IndexedFrom = 32;

// Picks the class from the marker a control's own Save left under the id, and returns null when
// none of the listed markers is there. A custom page size saves nothing, so it has no marker here.
std::unique_ptr<PPDXControl> ReadControl(Settings& store, int32_t id, UIConstraints* constraints,
                                         const char* languageEncoding)
{
    // The kinds a store can hold, in the order their markers are probed.
    const std::optional<uint32_t> kind =
        FirstSettingsMarker(store, id,
                            {tagBooleanControl, tagJobNote, tagPopupControl, tagRangeControl,
                             tagFloatRangeControl, tagSpecialOption});
    if (!kind)
        return nullptr;
    switch (*kind) {
    case tagBooleanControl:
        return std::make_unique<PPDXBooleanControl>(store, id, constraints);
    case tagJobNote:
        return std::make_unique<PPDXJobNote>(store, id, languageEncoding);
    case tagPopupControl:
        return std::make_unique<PPDXPopupControl>(store, id, constraints);
    case tagRangeControl:
        return std::make_unique<PPDXRangeControl>(store, id);
    case tagFloatRangeControl:
        return std::make_unique<PPDXFloatRangeControl>(store, id);
    // Reached for tagSpecialOption, the one listed marker without a case of its own. A marker
    // added to the list above needs its own case too, or its controls would be built as special
    // options.
    default:
        return std::make_unique<PPDXSpecialOption>(store, id);
    }
}

} // namespace

// The element's keyword must contain the text, not the other way round: without exact, "Page"
// matches "*PageSize", but "*PageSize" does not match "Page". Case counts in both modes.
bool KeywordMatches(const PPDXElement& element, const char* keyword, bool exact)
{
    const char* own = element.Keyword();
    if (own == nullptr || keyword == nullptr)
        return false;
    return exact ? std::strcmp(own, keyword) == 0 : std::strstr(own, keyword) != nullptr;
}

// A control that is both orphan and hidden raises all four numbers, which lets Count correct for
// the overlap.
void CountArray::Increment(const PPDXControl& control)
{
    ++total;
    orphans += control.IsOrphan() ? 1 : 0;
    hidden += control.IsVisible() ? 0 : 1;
    orphansHidden += control.IsOrphan() && !control.IsVisible() ? 1 : 0;
}

int64_t CountArray::Count(uint32_t displayOptions) const
{
    switch (displayOptions) {
    case 0:
        // Orphans and hidden controls overlap, so those that are both were subtracted twice and
        // are added back once. With total 10, orphans 3, hidden 4 and orphansHidden 2 this gives
        // 10 - 3 - 4 + 2 = 5.
        return total - orphans - hidden + orphansHidden;
    case kDisplayOrphans:
        return total - hidden;
    case kDisplayHidden:
        return total - orphans;
    case kDisplayAll:
        return total;
    default:
        return 0;
    }
}

PPDXControls::PPDXControls(Settings& store, UIConstraints* constraints,
                           const char* languageEncoding, OwnedElements& owner)
{
    int64_t count = 0;
    GetSettingsNumber(store, kControlTag, kControlCount, count);
    // The second bound keeps a stored count that is too large from driving the loop beyond the
    // store's own count.
    for (int64_t index = 0; index < count && index < store.Count(); ++index) {
        const int32_t id = FirstControlId + static_cast<int32_t>(index);
        std::unique_ptr<PPDXControl> control =
            ReadControl(store, id, constraints, languageEncoding);
        // An empty id is a gap, not the end: a custom page size takes an id in Save but writes
        // nothing, and controls after it must still be read.
        if (!control)
            continue;
        // Must come before the move, which leaves the local pointer null, and Add ignores null.
        // The address stays the same once owner holds the control.
        Add(control.get());
        owner.push_back(std::move(control));
    }
}

// The list chosen here decides which class the typed calls cast to, so a control's Type() must
// agree with its real class. A kind without a list gives null; such a control is still in the
// common list but is not tallied.
PPDXControls::TypedList* PPDXControls::ListOf(CNTL_TYPE kind)
{
    switch (kind) {
    case kCntlJobNote:
        return &m_jobNotes;
    case kCntlBoolean:
        return &m_booleans;
    case kCntlPopup:
        return &m_popups;
    case kCntlRange:
        return &m_ranges;
    case kCntlFloatRange:
        return &m_floatRanges;
    case kCntlCustomPageSize:
        return &m_customPageSizes;
    case kCntlSpecialOption:
        return &m_specialOptions;
    default:
        return nullptr;
    }
}

void PPDXControls::Add(PPDXControl* control)
{
    if (control == nullptr)
        return;
    m_all.push_back(control);
    // The index is built in one go when the 32nd control arrives, which is already in m_all at
    // this point. From the 33rd on, each control is indexed by itself, so none is entered twice by
    // a single Add.
    if (m_all.size() == IndexedFrom) {
        for (PPDXControl* listed : m_all)
            IndexKeyword(listed);
    } else if (m_all.size() > IndexedFrom) {
        IndexKeyword(control);
    }
    if (TypedList* list = ListOf(control->Type())) {
        list->controls.push_back(control);
        list->counts.Increment(*control);
    }
}

void PPDXControls::IndexKeyword(PPDXControl* control)
{
    // A control without keyword can be left out, since KeywordMatches would refuse it anyway. The
    // key is a view of the control's own text, so the control must outlive its entry.
    if (const char* keyword = control->Keyword())
        m_byKeyword[keyword].push_back(control);
}

void PPDXControls::Recount()
{
    for (TypedList* list : {&m_popups, &m_booleans, &m_ranges, &m_floatRanges, &m_jobNotes,
                            &m_specialOptions, &m_customPageSizes}) {
        // Increment can only add, so the old tally has to be cleared first or every control would
        // be counted twice.
        list->counts = CountArray();
        for (const PPDXControl* control : list->controls)
            list->counts.Increment(*control);
    }
}

PPDXControl* PPDXControls::First(CNTL_TYPE* kind)
{
    m_cursor = 0;
    return NextAdmitted(kind);
}

PPDXControl* PPDXControls::Next(CNTL_TYPE* kind)
{
    // NextAdmitted leaves the cursor on the control it returned, so step past that one first. At
    // the end the cursor stays put, and further calls keep returning null.
    if (m_cursor < m_all.size())
        ++m_cursor;
    return NextAdmitted(kind);
}

// The admitted control at the cursor or after it; the cursor stays on it.
PPDXControl* PPDXControls::NextAdmitted(CNTL_TYPE* kind)
{
    // The options are read afresh on each call, so a change between two calls of Next applies to
    // the rest of the walk. When nothing is admitted, kind is left untouched.
    const uint32_t options = QuarnPPD::Options();
    for (; m_cursor < m_all.size(); ++m_cursor) {
        PPDXControl* control = m_all[m_cursor];
        if (control != nullptr && control->OkayToDisplay(options)) {
            if (kind != nullptr)
                *kind = control->Type();
            return control;
        }
    }
    return nullptr;
}

// Several controls may share a keyword, so a hidden or otherwise refused one does not end the
// search; the next match is tried. The cursor is not used, so a search may run during an
// iteration.
PPDXControl* PPDXControls::Find(const char* keyword, CNTL_TYPE* kind, bool exact) const
{
    if (keyword == nullptr)
        return nullptr;
    const uint32_t options = QuarnPPD::Options();
    auto admitted = [&](const PPDXControl* control) {
        return control != nullptr && control->OkayToDisplay(options) &&
               KeywordMatches(*control, keyword, exact);
    };
    const std::vector<PPDXControl*>* candidates = &m_all;
    // The index holds whole keywords, so it can serve exact searches only. The threshold must be
    // the one Add uses, as below it the index is empty and a lookup would miss controls that
    // exist.
    if (exact && m_all.size() >= IndexedFrom) {
        const auto named = m_byKeyword.find(keyword);
        if (named == m_byKeyword.end())
            return nullptr;
        // The entry lists its controls in the order added, so the result is the same one a scan of
        // m_all would give.
        candidates = &named->second;
    }
    const auto found = std::find_if(candidates->begin(), candidates->end(), admitted);
    if (found == candidates->end())
        return nullptr;
    if (kind != nullptr)
        *kind = (*found)->Type();
    return *found;
}

// The cast is unchecked and relies on ListOf having sorted the control by its kind.
template <typename Control> Control* PPDXControls::TypedFirst(TypedList& list)
{
    list.cursor = 0;
    return list.controls.empty() ? nullptr : static_cast<Control*>(list.controls.front());
}

template <typename Control> Control* PPDXControls::TypedNext(TypedList& list)
{
    // Stops at the list's size, so calls after the end keep giving null instead of running on.
    if (list.cursor < list.controls.size())
        ++list.cursor;
    return list.cursor < list.controls.size() ? static_cast<Control*>(list.controls[list.cursor])
                                              : nullptr;
}

// Scans the kind's list in the order added, without index or display filter, so it can return a
// control that Find refuses.
template <typename Control>
Control* PPDXControls::TypedFind(const TypedList& list, const char* keyword, bool exact) const
{
    for (PPDXControl* control : list.controls) {
        if (KeywordMatches(*control, keyword, exact))
            return static_cast<Control*>(control);
    }
    return nullptr;
}

PPDXPopupControl* PPDXControls::FirstPopupControl()
{
    return TypedFirst<PPDXPopupControl>(m_popups);
}
PPDXPopupControl* PPDXControls::NextPopupControl()
{
    return TypedNext<PPDXPopupControl>(m_popups);
}
PPDXBooleanControl* PPDXControls::FirstBooleanControl()
{
    return TypedFirst<PPDXBooleanControl>(m_booleans);
}
PPDXBooleanControl* PPDXControls::NextBooleanControl()
{
    return TypedNext<PPDXBooleanControl>(m_booleans);
}
PPDXRangeControl* PPDXControls::FirstRangeControl()
{
    return TypedFirst<PPDXRangeControl>(m_ranges);
}
PPDXRangeControl* PPDXControls::NextRangeControl()
{
    return TypedNext<PPDXRangeControl>(m_ranges);
}
PPDXFloatRangeControl* PPDXControls::FirstFloatRangeControl()
{
    return TypedFirst<PPDXFloatRangeControl>(m_floatRanges);
}
PPDXFloatRangeControl* PPDXControls::NextFloatRangeControl()
{
    return TypedNext<PPDXFloatRangeControl>(m_floatRanges);
}
PPDXJobNote* PPDXControls::FirstJobNote()
{
    return TypedFirst<PPDXJobNote>(m_jobNotes);
}
PPDXJobNote* PPDXControls::NextJobNote()
{
    return TypedNext<PPDXJobNote>(m_jobNotes);
}
PPDXSpecialOption* PPDXControls::FirstSpecialOption()
{
    return TypedFirst<PPDXSpecialOption>(m_specialOptions);
}
PPDXSpecialOption* PPDXControls::NextSpecialOption()
{
    return TypedNext<PPDXSpecialOption>(m_specialOptions);
}
PPDXCustomPageSizeControl* PPDXControls::FirstCustomPageSize()
{
    return TypedFirst<PPDXCustomPageSizeControl>(m_customPageSizes);
}
PPDXCustomPageSizeControl* PPDXControls::NextCustomPageSize()
{
    return TypedNext<PPDXCustomPageSizeControl>(m_customPageSizes);
}

PPDXPopupControl* PPDXControls::FindPopup(const char* keyword, bool exact) const
{
    return TypedFind<PPDXPopupControl>(m_popups, keyword, exact);
}

PPDXBooleanControl* PPDXControls::FindBoolean(const char* keyword, bool exact) const
{
    return TypedFind<PPDXBooleanControl>(m_booleans, keyword, exact);
}

PPDXRangeControl* PPDXControls::FindRangeControl(const char* keyword, bool exact) const
{
    return TypedFind<PPDXRangeControl>(m_ranges, keyword, exact);
}

PPDXFloatRangeControl* PPDXControls::FindFloatRangeControl(const char* keyword, bool exact) const
{
    return TypedFind<PPDXFloatRangeControl>(m_floatRanges, keyword, exact);
}

PPDXJobNote* PPDXControls::FindJobNote(const char* keyword, bool exact) const
{
    return TypedFind<PPDXJobNote>(m_jobNotes, keyword, exact);
}

PPDXSpecialOption* PPDXControls::FindSpecialOption(const char* keyword, bool exact) const
{
    return TypedFind<PPDXSpecialOption>(m_specialOptions, keyword, exact);
}

PPDXCustomPageSizeControl* PPDXControls::FindCustomPageSize(const char* keyword, bool exact) const
{
    return TypedFind<PPDXCustomPageSizeControl>(m_customPageSizes, keyword, exact);
}

// Applies the display options in force at the time of the call to the stored tallies, so changing
// the options needs no Recount.
int64_t PPDXControls::Count(const CountArray& counts)
{
    return counts.Count(QuarnPPD::Options());
}

int64_t PPDXControls::PopupCount() const
{
    return Count(m_popups.counts);
}
int64_t PPDXControls::BooleanCount() const
{
    return Count(m_booleans.counts);
}
int64_t PPDXControls::RangeCount() const
{
    return Count(m_ranges.counts);
}
int64_t PPDXControls::FloatRangeCount() const
{
    return Count(m_floatRanges.counts);
}
int64_t PPDXControls::CustomPageSizeCount() const
{
    return Count(m_customPageSizes.counts);
}
int64_t PPDXControls::JobNoteCount() const
{
    // Fixed options, so the result is total less hidden, whatever the current display options are.
    return m_jobNotes.counts.Count(kDisplayOrphans);
}
int64_t PPDXControls::SpecialOptionsCount() const
{
    return m_specialOptions.counts.Count(kDisplayAll);
}

// Custom page sizes count here but not in Empty: with one admitted custom page size and nothing
// else, this gives 1 while Empty is true.
int64_t PPDXControls::ControlCount() const
{
    return PopupCount() + BooleanCount() + RangeCount() + FloatRangeCount() + JobNoteCount() +
           CustomPageSizeCount();
}

bool PPDXControls::Empty() const
{
    return PopupCount() == 0 && BooleanCount() == 0 && RangeCount() == 0 &&
           FloatRangeCount() == 0 && JobNoteCount() == 0;
}

int32_t PPDXControls::Save(Settings& store)
{
    // Counts the whole list, although only admitted controls are written below, so it is never
    // less than the ids used. The reader skips ids that hold nothing.
    int32_t status = AddSettingsNumber<int64_t>(store, kControlTag, kControlCount,
                                                static_cast<int64_t>(m_all.size()));
    int32_t id = FirstControlId;
    for (PPDXControl* control = First(nullptr); control != nullptr && status == MacStatus::NoErr;
         control = Next(nullptr))
        status = control->Save(store, id++);
    return status;
}

// Ids are not looked up by keyword but counted off as in Save, so the list and the controls
// admitted must be the same as when the store was written.
int32_t PPDXControls::Restore(Settings& store)
{
    int32_t status = MacStatus::NoErr;
    int32_t id = FirstControlId;
    for (PPDXControl* control = First(nullptr); control != nullptr && status == MacStatus::NoErr;
         control = Next(nullptr))
        status = control->Restore(store, id++);
    return status;
}
