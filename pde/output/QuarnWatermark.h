#pragma once

#include <cstdint>
#include <string>

// One watermark of a printer, read from its definition string (comma-separated; a run of commas
// is one separator): 1 x offset, 2 y offset (points from the page centre), 3-5 red, green, blue
// (0-255), 7 first page only ("1"), 9 angle (tenths of a degree), 12 font size, 13 font name;
// the text is everything after the comma that ends field 13. Fields 6, 8, 10 and 11 are not read
// but stay in the definition, which is what is stored and exchanged. Main thread only.
class QuarnWatermark
{
public:
    // Bytes the definition and the text keep, cut at a character boundary.
    static constexpr std::size_t MaxDefinitionBytes = 5119;
    static constexpr std::size_t MaxTextBytes = 255;

    explicit QuarnWatermark(const std::string& definition);

    // The flag becomes whether the text is "True".
    void SetFirstPageOnly(const std::wstring& value) { m_firstPageOnly = value == L"True"; }

    // The text as PostScript hexadecimal (two upper-case digits a byte), made on the first call
    // and kept: for "Japanese" in Shift-JIS (CP932), for any other language in ISO Latin-9 with
    // the euro sign at 0x80. A character the encoding cannot hold becomes '?'.
    const std::string& GetWMTextInHex(const char* language);

    // Whether the font is a PostScript name the resource can use: 1 to 63 bytes, no white space
    // and none of ()<>[]{}/%.
    bool HasPostScriptFontName() const;

    int32_t XOffset() const { return m_xOffset; }
    int32_t YOffset() const { return m_yOffset; }
    int32_t Angle() const { return m_angle; }
    int32_t FontSize() const { return m_fontSize; }
    bool FirstPageOnly() const { return m_firstPageOnly; }
    int32_t Red() const { return m_red; }
    int32_t Green() const { return m_green; }
    int32_t Blue() const { return m_blue; }
    const std::string& Definition() const { return m_definition; }
    const std::string& Font() const { return m_font; }
    const std::string& Text() const { return m_text; } // UTF-8

private:
    int32_t m_xOffset = 0;
    int32_t m_yOffset = 0;
    int32_t m_angle = 0;
    int32_t m_fontSize = 0;
    bool m_firstPageOnly = false;
    int32_t m_red = 0;
    int32_t m_green = 0;
    int32_t m_blue = 0;
    std::string m_definition;
    std::string m_font;
    std::string m_text;
    std::string m_hexText; // empty until first asked
};
