#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class QnSettingControl;

// The setting control of each pair of one settings list, by position, as the model resolved
// them while converting the list to UI form, so that setting the list into the jobs finds no
// keyword again, with what the conversion and the setting ask of each control, so that they
// touch no control they have nothing to do with. It describes the list as the conversion left
// it, while the store's controls are those of `storeVersion`; a pair past `controls` is found by
// its keyword. Filled and read on the model's thread.
struct QnListControls
{
    // Bits of `traits`.
    enum Trait : uint8_t
    {
        Installable = 1,   // an installable option: the list drops it on a model with a server
        ConvertedToUI = 2, // QnSettingControl::IsConvertedToUI
        SetWithOthers = 4, // not QnSettingControl::IsSetForJobAlone
    };

    std::vector<QnSettingControl*> controls; // not owned; null where the pair names none
    std::vector<uint8_t> traits;             // beside `controls`: each control's Trait bits
    uint64_t storeVersion = 0;               // the store's version they were found in

    // The Trait bits of a control (none for null).
    static uint8_t TraitsOf(const QnSettingControl* control);
    void Assign(std::size_t count)
    {
        controls.assign(count, nullptr);
        traits.assign(count, 0);
    }
    void Set(std::size_t position, QnSettingControl* control, uint8_t controlTraits)
    {
        controls[position] = control;
        traits[position] = controlTraits;
    }
    void Erase(std::size_t position)
    {
        controls.erase(controls.begin() + static_cast<std::ptrdiff_t>(position));
        traits.erase(traits.begin() + static_cast<std::ptrdiff_t>(position));
    }
};
