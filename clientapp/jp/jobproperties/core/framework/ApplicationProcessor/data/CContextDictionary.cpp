/*
 * Keeps a two-way word list in two parallel vectors and searches them linearly, comparing the
 * pointed-to texts and not the pointers. The index found in one vector selects the partner in the
 * other, so both must always grow and change together.
 */
#include "data/CContextDictionary.h"

#include "gateway/ApResultCodes.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

namespace {

// Without a NUL, find gives npos and substr returns the whole text; L"ab\0cd" becomes L"ab".
template <class Text> Text UpToFirstNul(const Text& text)
{
    return text.substr(0, text.find(typename Text::value_type()));
}

template <class Text> auto FindEqual(const std::vector<const Text*>& texts, const Text& text)
{
    return std::find_if(texts.begin(), texts.end(),
                        [&text](const Text* pooled) { return *pooled == text; });
}

} // namespace

int32_t CContextDictionary::AddWord(const std::string* word, const CStdStr<wchar_t>* localized)
{
    const auto entry = FindEqual(m_vecWords, *word);
    if (entry == m_vecWords.end()) {
        m_vecWords.push_back(word);
        m_vecLocalizedWords.push_back(localized);
        return kApOk;
    }
    const auto index = entry - m_vecWords.begin();
    // Both pointers are replaced at the same index, which keeps the pair aligned; GetWord then no
    // longer finds this entry by its former translation.
    m_vecWords[static_cast<std::size_t>(index)] = word;
    m_vecLocalizedWords[static_cast<std::size_t>(index)] = localized;
    return kApOk;
}

int32_t CContextDictionary::GetLocalizedWord(const std::string& word,
                                             CStdStr<wchar_t>& localized) const
{
    const auto entry = FindEqual(m_vecWords, word);
    if (entry == m_vecWords.end())
        return kApDictionaryWordNotFound;
    localized = UpToFirstNul<std::wstring>(
        *m_vecLocalizedWords[static_cast<std::size_t>(entry - m_vecWords.begin())]);
    return kApOk;
}

int32_t CContextDictionary::GetWord(const CStdStr<wchar_t>& localized, std::string& word) const
{
    // When two words share a translation, the one added earlier is returned.
    const auto entry = FindEqual(m_vecLocalizedWords, localized);
    if (entry == m_vecLocalizedWords.end())
        return kApDictionaryWordNotFound;
    word = UpToFirstNul(*m_vecWords[static_cast<std::size_t>(entry - m_vecLocalizedWords.begin())]);
    return kApOk;
}

} // namespace quarn_ap_internal_framework
