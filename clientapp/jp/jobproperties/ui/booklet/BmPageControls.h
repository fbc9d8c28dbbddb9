#pragma once

#include "BookletPageControls.h"

class JPUIBase;
class JPUIContainer;

// BookletPageControls over the option controls of a booklet page: each key reaches the page's
// first control of it; the constraint dialog opens over the page, with its controls attached.
// The page owns this object and outlives it. GUI thread only.
class BmPageControls : public BookletPageControls
{
public:
    explicit BmPageControls(JPUIContainer& page);

    bool HasControl(const CStdStr<wchar_t>& key) const override;
    CStdStr<wchar_t> GetShownText(const CStdStr<wchar_t>& key) const override;
    bool GetControlSetting(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value) const override;
    long WriteControlSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value) override;
    void ReloadControl(const CStdStr<wchar_t>& key) override;
    void ResetControlItems(const CStdStr<wchar_t>& key) override;
    void EnableControl(const CStdStr<wchar_t>& key, bool enable) override;
    void SetControlOptions(const CStdStr<wchar_t>& key,
                           const std::vector<CStdStr<wchar_t>>& options) override;
    void ShowControlText(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& text) override;
    void SelectControl(const CStdStr<wchar_t>& key, long index) override;
    bool ResolveConstraint() override;

private:
    JPUIBase* Find(const CStdStr<wchar_t>& key) const;

    JPUIContainer& m_page;
};
