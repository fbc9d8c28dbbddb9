#pragma once

#include "CStdString.h"

#include <cstdint>
#include <memory>
#include <vector>

class QnControlInfo;
class QnOptionControl;
class QnWatermark;

// The watermarks a driver-scope model offers its jobs, and the controls that pick them:
// "*Qn_WATERMARK" has the option "0" ("None") and one option per watermark, in list order, named
// with the watermark's text; "*Qn_WATERMARK_FIRSTPAGEONLY" and, for PCL devices,
// "*Qn_WATERMARK_TRANSPARENT" are yes/no switches. Watermark numbers are 1-based (number n is the
// n-th watermark of the list, the n-th option after "None").
//
// A watermark's option key stays its own for as long as it is listed: a new watermark gets a key
// no other one has (the highest + 1), so deleting one never makes two options share a key. Jobs
// store the number instead, which is what the saved list of settings strings gives back on the
// next load: "*Qn_WATERMARK" converts its setting between the two forms.
//
// Owned by its model, which owns the controls; GUI thread only.
class QnWatermarkInfo
{
public:
    // Creates the controls on the model (see InitControls).
    QnWatermarkInfo(QnControlInfo* model, bool colorSupported, bool positionSupported);
    virtual ~QnWatermarkInfo();

    QnWatermarkInfo(const QnWatermarkInfo&) = delete;
    QnWatermarkInfo& operator=(const QnWatermarkInfo&) = delete;

    // Creates the group "FPStamping" (or the sub-group "FPWatermark" in an existing one) and the
    // three controls.
    void InitControls(QnControlInfo* model);

    bool CheckIndex(int32_t number) const;
    // The watermark with that number; null for an invalid number.
    QnWatermark* GetWatermark(int32_t number) const;
    // Its settings string; kModelResultFailed, `settings` unchanged, for an invalid number.
    int32_t GetWatermark(int32_t number, CStdStr<wchar_t>& settings) const;
    int32_t GetWatermarkCount() const { return static_cast<int32_t>(m_watermarks.size()); }

    // A watermark with the list's font, factor and default colour, not yet in the list.
    std::unique_ptr<QnWatermark> GetNewWatermark() const;
    // Appends the watermark and its option at the end of "*Qn_WATERMARK".
    void AddWatermark(std::unique_ptr<QnWatermark> watermark);
    void AddWatermark(const CStdStr<wchar_t>& settings);
    void AddWatermarks(const std::vector<CStdStr<wchar_t>>& settings);
    // Deletes the watermark and its option; other options keep their keys. An invalid number
    // does nothing.
    void DeleteWatermark(int32_t number);
    // Deletes every watermark and its option, the last first; "None" stays.
    void Reset();

    // 100 while the model's default unit is inches, else 1; passed to every watermark.
    void SetFactor(int32_t factor);
    int32_t GetFactor() const { return m_nFactor; }

    bool IsColorSupported() const { return m_bColorSupported; }
    bool IsPositionSupported() const { return m_bPositionSupported; }

private:
    bool m_bColorSupported;
    bool m_bPositionSupported;
    int32_t m_nFactor = 1;
    CStdStr<wchar_t> m_strFontName;                    // for new watermarks: the model's font
    QnOptionControl* m_pWatermarkControl = nullptr;    // "*Qn_WATERMARK", owned by the model
    std::vector<std::unique_ptr<QnWatermark>> m_watermarks;
};
