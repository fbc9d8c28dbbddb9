#pragma once

#include "JPGroupControls.h"

#include <vector>

// The booklet sub-group of a feature panel: "*QnRIPBooklet" and the booklet settings that depend
// on it. While any selected job makes no booklet ("None" or "False") every control but the
// sub-group's first and the booklet control is disabled; once all selected jobs make booklets
// the controls are enabled as far as the model allows. The controls are child windows. GUI
// thread only.
class JPUIBooklet : public JPGroupControls
{
public:
    // Update rule type of the booklet control: apply the booklet rule again.
    static constexpr int BookletRule = 1;

    // The creator adds the controls (AddControls) afterwards; `keys` is not used here.
    JPUIBooklet(long session, wxWindow* parent, const KeyValue& group,
                const std::vector<CStdStr<wchar_t>>& keys);

    void UpdateUI(UIBase* changed, bool flag) override;
    // The model's enabling, then the booklet rule; the flag is ignored.
    void EnableUIs(bool enable) override;
    JPUIBase* CreateUIBase(wxWindow* parent, const CStdStr<wchar_t>& key, int32_t type) override;

    // Disables (or enables as the model allows) every control but the first and the pivot; the
    // pivot's key becomes a disabling key of those it disables.
    void DisableUIs(JPUIBase* pivot, bool disable);

private:
    // Whether some selected job has no booklet.
    bool IsAnyJobWithoutBooklet() const;
};
