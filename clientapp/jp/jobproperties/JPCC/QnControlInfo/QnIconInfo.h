#pragma once

#include "KeyValue.h"
#include "QnModelTypes.h"

#include <vector>

// The option icon table: for a control keyword, the list of (option key, icon id) records that
// pick the small picture shown with each option. The model builds it in its constructor and drops
// it at the end of InitControls; each setting control created meanwhile copies its own records.
class QnIconInfo
{
public:
    // `changedKeywords` are (current keyword, older keyword) pairs: a control named by an older
    // keyword gets the icons of the current one.
    explicit QnIconInfo(std::vector<KeyValue> changedKeywords);
    virtual ~QnIconInfo();

    // Replaces `icons` with the keyword's records; kModelResultFailed, leaving `icons` alone,
    // when the keyword (compared exactly) has none.
    int32_t GetControlIconInfo(const std::wstring& keyword, std::vector<ICON_INFO>& icons) const;

    // Every icon id the table names, once each, in ascending order.
    static std::vector<int32_t> GetAllIconIds();

private:
    std::vector<KeyValue> m_changedKeywords;
};
