#pragma once

#include "CStdString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// One context of the server-word dictionary: pairs of a pooled server word and its pooled
// localized text, in the order they were added, each word at most once. The texts belong to the
// dictionary's pools. Guarded by the dictionary's mutex.
class CContextDictionary
{
public:
    // Adds the pair, or gives an entry with an equal word the new pointers (the latest
    // translation wins); 0.
    int32_t AddWord(const std::string* word, const CStdStr<wchar_t>* localized);
    // The localized text of the first entry whose word equals `word` exactly, up to its first
    // NUL; 0, or kApDictionaryWordNotFound with `localized` untouched.
    int32_t GetLocalizedWord(const std::string& word, CStdStr<wchar_t>& localized) const;
    // The word of the first entry whose localized text equals `localized` exactly, up to its
    // first NUL byte; 0, or kApDictionaryWordNotFound with `word` untouched.
    int32_t GetWord(const CStdStr<wchar_t>& localized, std::string& word) const;

private:
    std::vector<const std::string*> m_vecWords;
    std::vector<const CStdStr<wchar_t>*> m_vecLocalizedWords;  // entry i translates word i
};

} // namespace quarn_ap_internal_framework
