#pragma once

#include "JPGroupControls.h"

#include <vector>

// The control container of the basic panel. Its option keys come from the basic key list of the
// session's UI state, or, while that is empty, from the model's shortcut keys; each key gets an
// ordinary option control bound to the same option as the key's control on its own page (its
// home control), and takes its enabled state from that control. A key stored twice gets two
// controls, both refreshed. GUI thread only.
class JPBasicControls : public JPGroupControls
{
public:
    JPBasicControls(long session, wxWindow* parent, const KeyValue& group);
    ~JPBasicControls() override;

    // The enabled states of the home controls first, then the base's refresh.
    void UpdateUIs() override;
    // Each control is enabled exactly when its home control is; a control without one keeps
    // its state. The argument is not used.
    void EnableUIs(bool enable) override;
    // One control per key of the list, in list order; a key without a control is skipped.
    void AddGroupControls() override;
    void UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source) override;

    // Replaces `keys` with the model's shortcut keys that name a control, in file order.
    static void GetDefaultBasicKeys(long session, std::vector<CStdStr<wchar_t>>& keys);
    // The keys the panel shows: the stored basic key list, else the default list.
    static std::vector<CStdStr<wchar_t>> GetCurrentBasicKeys(long session);
};
