// The model's side of its watermark list: creating it in the driver scope and the facade
// operations over it.

#include "QnControlInfo.h"

#include "QnWatermark.h"
#include "QnWatermarkInfo.h"

void QnControlInfo::InitWatermarkInfo()
{
    // Replaces any list made before, so pointers got from GetWatermark must not be kept across
    // this call. Until it has run, the operations below find a null list.
    m_watermarkInfo = std::make_unique<QnWatermarkInfo>(this, m_colorDevice, m_pdl != PdlPcl);
}

bool QnControlInfo::IsWatermarkColorSupported() const
{
    return m_watermarkInfo != nullptr && m_watermarkInfo->IsColorSupported();
}

bool QnControlInfo::IsWatermarkPositionSupported() const
{
    return m_watermarkInfo != nullptr && m_watermarkInfo->IsPositionSupported();
}

std::unique_ptr<QnWatermark> QnControlInfo::GetNewWatermark() const
{
    // The caller owns the result; it joins the list when passed on to AddWatermark.
    return m_watermarkInfo != nullptr ? m_watermarkInfo->GetNewWatermark() : nullptr;
}

QnWatermark* QnControlInfo::GetWatermark(int32_t number) const
{
    return m_watermarkInfo != nullptr ? m_watermarkInfo->GetWatermark(number) : nullptr;
}

int32_t QnControlInfo::GetWatermark(int32_t number, CStdStr<wchar_t>& settings) const
{
    // The settings text is left as it was when there is no list.
    if (m_watermarkInfo == nullptr)
        return kModelResultFailed;
    return m_watermarkInfo->GetWatermark(number, settings);
}

void QnControlInfo::AddWatermarks(const std::vector<CStdStr<wchar_t>>& settings)
{
    if (m_watermarkInfo != nullptr)
        m_watermarkInfo->AddWatermarks(settings);
}

void QnControlInfo::AddWatermark(std::unique_ptr<QnWatermark> watermark)
{
    // The watermark was taken over by value, so without a list it is destroyed when this method
    // returns.
    if (m_watermarkInfo != nullptr)
        m_watermarkInfo->AddWatermark(std::move(watermark));
}

void QnControlInfo::DeleteWatermark(int32_t number)
{
    if (m_watermarkInfo != nullptr)
        m_watermarkInfo->DeleteWatermark(number);
}
