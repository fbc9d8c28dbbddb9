// The server names its files after these names, so the table stays as the server knows it: only
// "sw" is Swedish ("sv" falls to English), and German has two spellings.
#include "CalderLanguage.h"

#include <cstring>
#include <strings.h>

namespace {

bool BeginsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool BeginsWithAnyCase(const char* text, const char* prefix)
{
    return ::strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

struct PrefixName
{
    const char* prefix;
    const char* name;
};

// After the two English rows; the prefixes are disjoint, so their order does not matter.
// "zh" covers zh_GBK, zh_CN, zh_TW and zh_Big5.
const PrefixName OtherLanguages[] = {
    {"fr", "French"}, {"it", "Italian"},  {"es", "Spanish"}, {"pt", "Portuguese"},
    {"nl", "Dutch"},  {"ja", "Japanese"}, {"zh", "Chinese"},
};

} // namespace

const char* locale_to_calder_language(const char* locale, LanguageForm form, bool swapsEnglish)
{
    const char* const english = swapsEnglish ? "EnglishOther" : "English";
    const char* const englishOther = swapsEnglish ? "English" : "EnglishOther";
    if (locale == nullptr)
        return "English";
    if (BeginsWith(locale, "en") &&
        (std::strcmp(locale, "en") == 0 || BeginsWithAnyCase(locale, "en_us")))
        return english;
    if (BeginsWith(locale, "en") && BeginsWithAnyCase(locale, "en_gb"))
        return englishOther;
    if (BeginsWith(locale, "de"))
        return form == LanguageForm::MappingFile ? "Germany" : "German";
    for (const PrefixName& language : OtherLanguages) {
        if (BeginsWith(locale, language.prefix))
            return language.name;
    }
    if (std::strcmp(locale, "sw") == 0)
        return "Swedish";
    return "English";
}
