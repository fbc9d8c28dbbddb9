#pragma once

#include "PPDXElement.h"

class PPDXScrollPane;

// Items of property pages in the settings store.
constexpr uint32_t tagShowInPrintProp = FourCharTag("SPPg");
constexpr uint32_t tagShowInApp = FourCharTag("SApp");

// A property page: it shows one scroll pane (the model's, not owned) and says where it appears.
class PPDXProperty : public PPDXElement
{
public:
    PPDXProperty() = default;
    PPDXProperty(const char* keyword, const CFString& displayName, bool visible,
                 bool showInPrintProp, bool showInApp)
        : PPDXElement(keyword, displayName, visible), m_showInPrintProp(showInPrintProp),
          m_showInApp(showInApp)
    {}
    PPDXProperty(Settings& store, int32_t id);

    void Initialize();
    bool ShowInPrintProp() const { return m_showInPrintProp; }
    bool ShowInApp() const { return m_showInApp; }
    PPDXScrollPane* GetScrollDown() const { return m_scrollPane; }
    void SetScrollDown(PPDXScrollPane* scrollPane) { m_scrollPane = scrollPane; }

    int32_t Save(Settings& store, int32_t id) const override;

private:
    PPDXScrollPane* m_scrollPane = nullptr; // not owned
    bool m_showInPrintProp = false;
    bool m_showInApp = false;
};
