#pragma once

#include "Settings.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PPDXControl;
class PPDXControls;

// Count item of the shortcuts in the settings store; keywords follow from 6001.
constexpr uint32_t kShortcutTag = FourCharTag("StCt");
constexpr int32_t kShortcutCount = 6000;

// The controls the PPD offers for the quick-access pane, in PPD order (entries may be null).
// It does not own them. First/Next share one cursor.
class PPDXShortcuts
{
public:
    explicit PPDXShortcuts(std::vector<PPDXControl*> controls) : m_controls(std::move(controls)) {}
    // The shortcuts Save wrote, looked up among the controls the display options admit.
    PPDXShortcuts(Settings& store, const PPDXControls& controls);
    PPDXShortcuts(const PPDXShortcuts&) = delete;
    PPDXShortcuts& operator=(const PPDXShortcuts&) = delete;
    virtual ~PPDXShortcuts() = default;

    std::size_t Count() const { return m_controls.size(); }
    bool Empty() const { return m_controls.empty(); }
    // The first popup (other kinds before it are passed over).
    PPDXControl* First();
    // The next popup, job note or Boolean after the cursor.
    PPDXControl* Next();
    // The first control of the First/Next iteration whose keyword equals (exact) or contains
    // the text.
    PPDXControl* Find(const char* keyword, bool exact) const;

    PPDXControl* InputSlot() const { return Find("*InputSlot", true); }
    PPDXControl* PageSize() const { return Find("*PageSize", true); }
    PPDXControl* Duplex() const { return Find("*QnDuplex", true); }
    PPDXControl* Orientation() const { return Find("*Qn_PAPER_ORIENTATION", true); }
    // No PPD keyword has these names: the two lookups find nothing.
    PPDXControl* MediaSource() const
    {
        return Find("Need media source keyword... stay tuned", true);
    }
    PPDXControl* Tintwell() const { return Find("Need Tintwell keyword... stay tuned", true); }

    // Writes the count and the keyword of each control that has one under ids from 6001.
    int32_t Save(Settings& store);

private:
    std::vector<PPDXControl*> m_controls;
    std::size_t m_cursor = 0;
};
