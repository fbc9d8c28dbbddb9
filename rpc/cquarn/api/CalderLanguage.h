#pragma once
// The server's name of a client's language, as its description files and language mapping files
// are named. Used inside cquarn only.

enum class LanguageForm
{
    MappingFile,     // the "lang.<name>" files of a device directory ("Germany")
    LanguageVersion, // the word of a description file's "*LanguageVersion:" line ("German")
};

// The name for a locale such as "en_US", "de" or "fr_FR.UTF-8"; never null, a constant string.
// `swapsEnglish` (the device's "LOCL_ENGLISHSWAP" is "YES") exchanges "English" and
// "EnglishOther" for the locales of those two names.
const char* locale_to_calder_language(const char* locale, LanguageForm form, bool swapsEnglish);
