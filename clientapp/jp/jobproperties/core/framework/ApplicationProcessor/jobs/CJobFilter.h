#pragma once

namespace quarn_ap_internal_framework {

class CJobInfo;
struct CDataViewInfo;

// Which jobs a view shows: a view type stands for a set of job states. Used by its store under
// the store's lock.
class CJobFilter
{
public:
    // The view stays the caller's and must outlive the filtering.
    void SetFilter(const CDataViewInfo* view) { m_pViewInfo = view; }
    // False without a view; a view type outside the known ones shows every job.
    bool IsVisible(const CJobInfo* job) const;

private:
    const CDataViewInfo* m_pViewInfo = nullptr;
};

} // namespace quarn_ap_internal_framework
