#include "output/WatermarkResource.h"

#include "IPrintHost.h"
#include "output/PostScriptNumber.h"
#include "output/QuarnWatermark.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

// The resource in printf notation: each conversion takes the next argument, already formatted;
// "%%" is one '%'.
constexpr const char* HeadLines[] = {
    "%%%%Quarn Begin Watermark resource ",
    " globaldict /landscapeDoc %s put ",
    " globaldict /invLandscapeDoc %s put ",
    " userdict /QuarnWaterMark ",
    " { ",
    " 20 dict begin ",
    " /%s findfont /Encoding get StandardEncoding ne ",
    " { /Font /%s def } ",
    " { ",
    " currentglobal true setglobal ISOLatin1Encoding dup length array copy ",
    " /ISOLatin1EncodingCopy exch def setglobal ",
    " ISOLatin1EncodingCopy 128 /Euro put ",
    " /%s findfont dup length dict begin ",
    " {1 index /FID ne {def} {pop pop} ifelse} forall ",
};

constexpr const char* ReencodingLines[] = {
    " /Encoding ISOLatin1EncodingCopy def currentdict ",
    " end /%s-ISOLatin1 exch definefont pop ",
    " /Font /%s-ISOLatin1 def ",
};

// The Japanese fonts keep their encoding.
constexpr const char* JapaneseFontLines[] = {
    "                                                    end                                   ",
    " /Font /%s           def ",
};

constexpr const char* TailLines[] = {
    " } ifelse ",
    " /Watermark <%s> def ",
    " /FontSize %d def ",
    " /WaterMarkColor {%1.2f %1.2f %1.2f setrgbcolor} bind def ",
    " /landscapeDoc %s def ",
    " /invLandscapeDoc %s def ",
    " /Angle %.1f def ",
    " landscapeDoc { /Angle Angle 90 add def } if ",
    " invLandscapeDoc { /Angle Angle -90 add def } if ",
    " /XOffset %d def ",
    " /YOffset %d def ",
    " gsave initgraphics userdict /CalderXJdict known ",
    " { ",
    " CalderXJdict /GetPgNum known CalderXJdict /CalderBeginPage known and ",
    " { ",
    " CalderXJdict /GetPgNum get exec CalderXJdict /CalderBeginPage get exec ",
    " } if ",
    " } if ",
    " clippath pathbbox ",
    " /MaxY exch def /MaxX exch def /MinY exch def /MinX exch def ",
    " MaxX 2 div MinX 2 div add XOffset add ",
    " MaxY 2 div MinY 2 div add YOffset add translate ",
    " Angle rotate Font findfont FontSize scalefont setfont WaterMarkColor ",
    " Watermark stringwidth pop 2 div neg FontSize 3 div neg moveto ",
    " Watermark show ",
    " grestore ",
    " end ",
    " } bind put ",
    " globaldict /pageCount 0 put ",
    " globaldict /waterMarkAllPages %s put ",
    " userdict /QuarnDRVRMACOriginalshowpage /showpage load put ",
    " userdict /showpage ",
    " { ",
    " globaldict /pageCount globaldict /pageCount get 1 add put ",
    " globaldict /pageCount get 1 eq ",
    " globaldict /waterMarkAllPages get or ",
    " { ",
    " userdict /QuarnWaterMark get exec ",
    " } if ",
    " userdict /QuarnDRVRMACOriginalshowpage get exec ",
    " } bind put ",
    " %%%%Quarn End Watermark resource ",
};

class ResourceWriter
{
public:
    explicit ResourceWriter(std::vector<std::string> arguments) : m_arguments(std::move(arguments))
    {}

    template <std::size_t N> void Lines(const char* const (&lines)[N])
    {
        for (const char* line : lines) {
            Line(line);
            m_text += '\n';
        }
    }

    std::string Text() const { return m_text; }

private:
    void Line(const char* line)
    {
        for (const char* at = line; *at != '\0'; ++at) {
            if (*at != '%') {
                m_text += *at;
            } else if (at[1] == '%') {
                m_text += '%';
                ++at;
            } else {
                while (*at != '\0' && std::strchr("sdf", *at) == nullptr)
                    ++at;
                m_text += m_next < m_arguments.size() ? m_arguments[m_next++] : std::string();
                if (*at == '\0')
                    break;
            }
        }
    }

    std::vector<std::string> m_arguments;
    std::size_t m_next = 0;
    std::string m_text;
};

const char* Truth(bool value)
{
    return value ? "true" : "false";
}

} // namespace

std::optional<std::string> FormatWatermarkResource(const WatermarkResourceFields& fields)
{
    std::vector<std::string> arguments = {Truth(fields.landscape), Truth(fields.reverseLandscape)};
    arguments.insert(arguments.end(), fields.japanese ? 4 : 5, fields.font);
    arguments.insert(arguments.end(),
                     {fields.hexText, std::to_string(fields.fontSize),
                      FormatFixed(fields.red / 255.0, 2), FormatFixed(fields.green / 255.0, 2),
                      FormatFixed(fields.blue / 255.0, 2), Truth(fields.landscape),
                      Truth(fields.reverseLandscape), FormatFixed(fields.angleTenths / 10.0, 1),
                      std::to_string(fields.xOffset), std::to_string(fields.yOffset),
                      Truth(fields.allPages)});
    ResourceWriter writer(std::move(arguments));
    writer.Lines(HeadLines);
    if (fields.japanese)
        writer.Lines(JapaneseFontLines);
    else
        writer.Lines(ReencodingLines);
    writer.Lines(TailLines);
    std::string text = writer.Text();
    if (text.size() >= MaxWatermarkResourceBytes)
        return std::nullopt;
    return text;
}

std::optional<std::string> MakeWatermarkResource(QuarnWatermark& watermark, int32_t orientation,
                                                 const char* language)
{
    if (!watermark.HasPostScriptFontName())
        return std::nullopt;
    WatermarkResourceFields fields;
    fields.landscape = orientation == PageOrientation::Landscape;
    fields.reverseLandscape = orientation == PageOrientation::ReverseLandscape;
    fields.japanese = language != nullptr && std::strcmp(language, "Japanese") == 0;
    fields.font = watermark.Font();
    fields.hexText = watermark.GetWMTextInHex(language);
    fields.fontSize = watermark.FontSize();
    fields.red = watermark.Red();
    fields.green = watermark.Green();
    fields.blue = watermark.Blue();
    fields.angleTenths = watermark.Angle();
    fields.xOffset = watermark.XOffset();
    fields.yOffset = watermark.YOffset();
    fields.allPages = !watermark.FirstPageOnly();
    return FormatWatermarkResource(fields);
}
