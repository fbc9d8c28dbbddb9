/*
 * Pools server words and their translations in sets and pairs the pooled pointers in context
 * dictionaries. Adding a word pools the texts first and then hands the resulting pointers to the
 * default or a named context; lookups go straight to a context. The public methods take the mutex
 * and the private helper relies on it.
 */
#include "data/CDictionary.h"

#include "gateway/ApResultCodes.h"

namespace quarn_ap_internal_framework {

int32_t CDictionary::AddWord(const std::string& word, const std::string*& pooled)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Inserting a known word yields the element already there, and set elements keep their address
    // as the set grows, so the pointer stays good.
    pooled = word.empty() ? &m_strEmpty : &*m_setWords.insert(word).first;
    return kApOk;
}

int32_t CDictionary::AddWord(const std::string& word, const CStdStr<wchar_t>& localized,
                             const std::string*& pooledWord,
                             const CStdStr<wchar_t>*& pooledLocalized)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The helper must not lock again: std::mutex is not recursive.
    AddWordInternal(word, localized, pooledWord, pooledLocalized);
    return m_defaultContext.AddWord(pooledWord, pooledLocalized);
}

int32_t CDictionary::AddWordWithContext(const std::string& context, const std::string& word,
                                        const CStdStr<wchar_t>& localized,
                                        const std::string*& pooledWord,
                                        const CStdStr<wchar_t>*& pooledLocalized)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    AddWordInternal(word, localized, pooledWord, pooledLocalized);
    // A new context name creates its dictionary here on first use.
    CContextDictionary& dictionary = context.empty() ? m_defaultContext : m_mapContexts[context];
    return dictionary.AddWord(pooledWord, pooledLocalized);
}

int32_t CDictionary::GetLocalizedWord(const std::string& word, CStdStr<wchar_t>& localized)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_defaultContext.GetLocalizedWord(word, localized);
}

int32_t CDictionary::GetLocalizedWordWithContext(const std::string& context,
                                                 const std::string& word,
                                                 CStdStr<wchar_t>& localized)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Uses find rather than the index operator, so asking for an unknown context does not create
    // it.
    const auto dictionary = m_mapContexts.find(context);
    if (dictionary == m_mapContexts.end())
        return kApDictionaryContextNotFound;
    return dictionary->second.GetLocalizedWord(word, localized);
}

void CDictionary::AddWordInternal(const std::string& word, const CStdStr<wchar_t>& localized,
                                  const std::string*& pooledWord,
                                  const CStdStr<wchar_t>*& pooledLocalized)
{
    // With an empty word, the localized text is dropped too, even if it is not empty.
    if (word.empty()) {
        pooledWord = &m_strEmpty;
        pooledLocalized = &m_wstrEmpty;
        return;
    }
    pooledWord = &*m_setWords.insert(word).first;
    pooledLocalized = &*m_setLocalizedWords.insert(localized).first;
}

} // namespace quarn_ap_internal_framework
