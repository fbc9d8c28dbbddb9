#pragma once

#include "PPDXControl.h"

// A custom page width and height with their limits, in the units the PPD gives. Always
// visible, named "Custom Page Size", without code; it writes no PostScript of its own and is
// not kept in the settings store.
class PPDXCustomPageSizeControl : public PPDXControl
{
public:
    PPDXCustomPageSizeControl(const char* keyword, ControlFlags flags);
    PPDXCustomPageSizeControl(const char* keyword, ControlFlags flags, float minWidth,
                              float maxWidth, float minHeight, float maxHeight);

    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    float MinWidth() const { return m_minWidth; }
    float MaxWidth() const { return m_maxWidth; }
    float MinHeight() const { return m_minHeight; }
    float MaxHeight() const { return m_maxHeight; }
    // Plain stores, not clamped to the limits.
    void SetWidth(float width) { m_width = width; }
    void SetHeight(float height) { m_height = height; }
    void SetMinWidth(float width) { m_minWidth = width; }
    void SetMaxWidth(float width) { m_maxWidth = width; }
    void SetMinHeight(float height) { m_minHeight = height; }
    void SetMaxHeight(float height) { m_maxHeight = height; }

    void ResetToDefaultValue() override {}
    // "%f %f" of width and height.
    CFString CopyCurrentControlValueString() const override;
    // The width is the text's leading number, the height the number after its first blank
    // (the width again when there is no blank).
    void SetCurrentControlWithCFString(const CFString& value) override;

    int32_t Save(Settings&, int32_t) const override { return 0; }
    int32_t Restore(Settings&, int32_t) override { return 0; }

private:
    float m_width = 0;
    float m_height = 0;
    float m_minWidth = 0;
    float m_maxWidth = 0;
    float m_minHeight = 0;
    float m_maxHeight = 0;
};
