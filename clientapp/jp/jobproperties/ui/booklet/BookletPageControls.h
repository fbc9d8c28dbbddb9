#pragma once

#include "CStdString.h"

#include <vector>

// What the booklet cover rules need of a page: its controls, reached by option key, and the
// constraint dialog. A booklet page answers through its controls (BmPageControls); a test can
// answer without windows. A key the page has no control of makes every call on it a no-op.
class BookletPageControls
{
public:
    virtual ~BookletPageControls() = default;

    virtual bool HasControl(const CStdStr<wchar_t>& key) const = 0;
    // The text the control shows; empty without the control.
    virtual CStdStr<wchar_t> GetShownText(const CStdStr<wchar_t>& key) const = 0;
    // The model value the control stands for; false without the control or a value.
    virtual bool GetControlSetting(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value) const = 0;
    // The control writes the value into the model as its own; the model's status.
    virtual long WriteControlSetting(const CStdStr<wchar_t>& key,
                                     const CStdStr<wchar_t>& value) = 0;
    // The control shows the model's value again.
    virtual void ReloadControl(const CStdStr<wchar_t>& key) = 0;
    // The control marks again the values a constraint forbids.
    virtual void ResetControlItems(const CStdStr<wchar_t>& key) = 0;
    virtual void EnableControl(const CStdStr<wchar_t>& key, bool enable) = 0;
    virtual void SetControlOptions(const CStdStr<wchar_t>& key,
                                   const std::vector<CStdStr<wchar_t>>& options) = 0;
    virtual void ShowControlText(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& text) = 0;
    virtual void SelectControl(const CStdStr<wchar_t>& key, long index) = 0;
    // The constraint dialog over the change the model just refused; true when the user accepted
    // its resolution.
    virtual bool ResolveConstraint() = 0;
};
