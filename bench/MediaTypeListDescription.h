#pragma once

// A device description whose media type offers `count` values, "M0" to "M<count - 1>" named
// "Media 0" and so on, in the media group; further statements may be appended.
#include <string>

inline std::string MediaTypeListDescription(int count)
{
    std::string text = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                       "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                       "*Manufacturer: \"Quarn\"\n*ModelName: \"Quarn Long List\"\n"
                       "*NickName: \"Quarn Long List\"\n"
                       "*%QuarnGroupName FPMedia/Media: \"\"\n"
                       "*%QuarnFlags *MediaType Command\n"
                       "*%QuarnGroup: *MediaType FPMedia/Media \"\"\n"
                       "*OpenUI *MediaType/Media Type: PickOne\n*DefaultMediaType: M1\n";
    for (int i = 0; i < count; ++i)
        text += "*MediaType M" + std::to_string(i) + "/Media " + std::to_string(i) + ": \"\"\n";
    return text + "*CloseUI: *MediaType\n";
}
