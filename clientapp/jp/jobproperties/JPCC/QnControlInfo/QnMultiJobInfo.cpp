#include "QnMultiJobInfo.h"

#include "QnControlInfo.h"
#include "QnSettingControl.h"

QnMultiJobInfo::QnMultiJobInfo(QnControlInfo* owner) : m_owner(owner) {}

QnMultiJobInfo::~QnMultiJobInfo() = default;

int32_t QnMultiJobInfo::CreateJob()
{
    std::vector<CStdStr<wchar_t>> keywords;
    m_owner->GetSettingControls(keywords);
    for (const CStdStr<wchar_t>& keyword : keywords) {
        QnControl* control = m_owner->FindQnControlFromKeyword(keyword);
        if (QnControlInfo::IsSettingControl(control))
            (void)static_cast<QnSettingControl*>(control)->CreateJob();
    }
    ++m_jobCount;
    return 0;
}

void QnMultiJobInfo::ResetJobs()
{
    m_selectedJobs.clear();
    m_jobCount = 0;
}
