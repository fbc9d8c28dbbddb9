#pragma once

#include "data/CContextDictionary.h"
#include "CStdString.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace quarn_ap_internal_framework {

// The process's pool of narrow server texts (attribute names and values, contexts, data-source
// names) and localized texts, and a dictionary from server words to localized words with a
// default context and named ones. Reached through SingletonHolderMod<CDictionary>.
//
// A pooled text never moves or changes until the dictionary is destroyed, so equal non-empty
// texts share one pointer and the pointers may be used without a lock. Narrow texts keep the
// server's bytes. Threads: every operation may be called from any thread; each holds m_mutex
// from start to end, so none interleaves with another.
class CDictionary
{
public:
    // The pooled copy of `word`; the empty word gives the one empty text and pools nothing. 0.
    int32_t AddWord(const std::string& word, const std::string*& pooled);
    // Pools both and pairs them in the default context; 0.
    int32_t AddWord(const std::string& word, const CStdStr<wchar_t>& localized,
                    const std::string*& pooledWord, const CStdStr<wchar_t>*& pooledLocalized);
    // Pools both and pairs them in the named context, the default one for an empty name; 0.
    int32_t AddWordWithContext(const std::string& context, const std::string& word,
                               const CStdStr<wchar_t>& localized, const std::string*& pooledWord,
                               const CStdStr<wchar_t>*& pooledLocalized);
    // The translation in the default context: 0, or kApDictionaryWordNotFound.
    int32_t GetLocalizedWord(const std::string& word, CStdStr<wchar_t>& localized);
    // The translation in the named context: 0; kApDictionaryContextNotFound for a context never
    // named (the default context is not consulted); kApDictionaryWordNotFound.
    int32_t GetLocalizedWordWithContext(const std::string& context, const std::string& word,
                                        CStdStr<wchar_t>& localized);

private:
    // Pools both texts; the empty word gives the two empty texts and pools nothing. The caller
    // holds m_mutex.
    void AddWordInternal(const std::string& word, const CStdStr<wchar_t>& localized,
                         const std::string*& pooledWord,
                         const CStdStr<wchar_t>*& pooledLocalized);

    std::map<std::string, CContextDictionary> m_mapContexts;  // guarded by m_mutex
    CContextDictionary m_defaultContext;                      // guarded by m_mutex
    std::set<std::string> m_setWords;                         // guarded by m_mutex
    std::set<CStdStr<wchar_t>> m_setLocalizedWords;           // guarded by m_mutex
    const std::string m_strEmpty;
    const CStdStr<wchar_t> m_wstrEmpty = CStdStr<wchar_t>();
    std::mutex m_mutex;
};

} // namespace quarn_ap_internal_framework
