/*
 * Stands in for the pane's views in panel tests: each call a panel makes is stored and nothing is
 * drawn. Drawing requests are counted, the address and two-way state keep their last value, and
 * the enabling calls end up in one text from Controls().
 */
#pragma once

#include "panel/UI_PanelObserver.h"

#include <optional>
#include <string>

// Records what a panel asks of the pane's views.
class RecordingObserver : public UI_PanelObserver
{
public:
    void drawControlsInTree() override { ++draws; }
    void setprinterIPField(const std::string& address) override { shownAddress = address; }
    void setBIDIStatusON(bool enabled) override { shownBidi = enabled; }
    void setFullPropertiesButtonStatusON(bool enabled) override { m_full = enabled; }
    void setCustomizeQuickAccessButtonButtonStatusON(bool enabled) override
    {
        m_customize = enabled;
    }
    void setDefaultsButtonStatusON(bool enabled) override { m_defaults = enabled; }
    // The one call whose flag means disabled, hence the negation; the two greyout calls below pass
    // true for enabled.
    void greyoutShortcutControls(bool greyOut) override { m_grid = !greyOut; }
    void greyoutConfigureButton(bool enabled) override { m_configure = enabled; }
    void greyoutBIDICheckbox(bool enabled) override { m_bidi = enabled; }

    // The controls the panel enabled ("+name") or disabled ("-name"), in a fixed order; those
    // it never named are left out.
    std::string Controls() const
    {
        // With full enabled and the grid greyed out this gives "+full -grid".
        std::string text;
        Append(text, "full", m_full);
        Append(text, "customize", m_customize);
        Append(text, "defaults", m_defaults);
        Append(text, "grid", m_grid);
        Append(text, "configure", m_configure);
        Append(text, "bidi", m_bidi);
        return text;
    }

    int draws = 0;
    std::string shownAddress;
    bool shownBidi = false;

private:
    static void Append(std::string& text, const char* name, std::optional<bool> enabled)
    {
        if (!enabled)
            return;
        if (!text.empty())
            text += ' ';
        text += (*enabled ? '+' : '-');
        text += name;
    }

    // Empty until the panel first names the control, which keeps "never asked" apart from
    // "disabled".
    std::optional<bool> m_full, m_customize, m_defaults, m_grid, m_configure, m_bidi;
};
