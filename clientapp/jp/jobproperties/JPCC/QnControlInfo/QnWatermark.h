#pragma once

#include "CStdString.h"

#include <cstdint>

// One watermark of a driver job: text, font, size, style, angle, colour, position and three
// switches. It travels as one settings string of fourteen comma-separated fields, the text last:
//
//   x,y,red,green,blue,flag1,firstPageOnly,transparent,angle*10,weight,italic,size,font,text
//
// Positions are held in points multiplied by the position factor (100 while the model's unit is
// inches, else 1) and written divided by it. The list that holds a watermark
// (QnWatermarkInfo) owns it; the watermark dialog edits a copy. GUI thread only.
class QnWatermark
{
public:
    // A new watermark: empty text, angle 0, size 72, neither italic nor bold, position 0,
    // switches off. `factor` must be at least 1.
    QnWatermark(const CStdStr<wchar_t>& fontName, int32_t color, int32_t factor);
    virtual ~QnWatermark();

    QnWatermark(const QnWatermark&) = default;
    QnWatermark& operator=(const QnWatermark&) = default;

    CStdStr<wchar_t> GetSettings() const;
    // Reads a settings string. Fields 1 to 13 are separated by runs of commas; reading stops at
    // the first missing field and what was read until then is applied. The text is everything
    // after the comma that follows the font name; when nothing follows, the text is kept.
    void SetSettings(const CStdStr<wchar_t>& settings);

    // italic + 2 * bold (0 to 3).
    int32_t GetFontStyle() const;
    void SetFontStyle(int32_t style);

    // Rescales both positions from the old factor to the new one.
    void SetFactor(int32_t factor);
    // Multiplies both positions by the factor in force.
    void AdjustXYPos();
    // Takes text, font, size, style, angle, colour and position of another watermark (not the
    // switches, not the factor); null does nothing.
    void Copy(const QnWatermark* other);

    const CStdStr<wchar_t>& GetText() const { return m_strText; }
    void SetText(const CStdStr<wchar_t>& text) { m_strText = text; }
    int32_t GetAngle() const { return m_nAngle; }
    void SetAngle(int32_t degrees) { m_nAngle = degrees; }
    const CStdStr<wchar_t>& GetFontName() const { return m_strFontName; }
    void SetFontName(const CStdStr<wchar_t>& name) { m_strFontName = name; }
    int32_t GetFontSize() const { return m_nFontSize; }
    void SetFontSize(int32_t size) { m_nFontSize = size; }
    bool IsItalic() const { return m_bItalic != 0; }
    bool IsBold() const { return m_bBold != 0; }
    // red * 65536 + green * 256 + blue
    int32_t GetColor() const { return m_nColor; }
    void SetColor(int32_t color) { m_nColor = color; }
    int32_t GetXPos() const { return m_nXPos; }
    void SetXPos(int32_t position) { m_nXPos = position; }
    int32_t GetYPos() const { return m_nYPos; }
    void SetYPos(int32_t position) { m_nYPos = position; }
    bool GetFlag1() const { return m_bFlag1; }
    bool IsFirstPageOnly() const { return m_bFirstPageOnly; }
    void SetFirstPageOnly(bool firstPageOnly) { m_bFirstPageOnly = firstPageOnly; }
    bool IsTransparent() const { return m_bTransparent; }
    void SetTransparent(bool transparent) { m_bTransparent = transparent; }
    int32_t GetFactor() const { return m_nFactor; }

private:
    int32_t WritePosition(int32_t position) const;

    CStdStr<wchar_t> m_strText;
    int32_t m_nAngle = 0; // whole degrees
    CStdStr<wchar_t> m_strFontName;
    int32_t m_nFontSize = 72;
    int32_t m_bItalic = 0; // 0 or 1
    int32_t m_bBold = 0;   // 0 or 1
    int32_t m_nColor;
    int32_t m_nXPos = 0;
    int32_t m_nYPos = 0;
    bool m_bFlag1 = false; // carried in the settings string, read by nothing
    bool m_bFirstPageOnly = false;
    bool m_bTransparent = false;
    int32_t m_nFactor;
};
