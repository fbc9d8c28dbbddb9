#pragma once

#include "PAGEINFO.h"
#include "SizeInfo.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <vector>

enum enumMMSettingType : int32_t;
class QnControlInfo;

// The page geometry of the jobs a job-properties window edits, for the views that draw pages:
// one record for the job as a whole, one for a single page of its mixed media, both filled from
// the job-option model of the UI session. Each view owns one. It watches a fixed set of option
// keys, chosen at construction from what the model has. Owns no window and draws nothing; GUI
// thread only.
class JPJobPageInfo
{
public:
    explicit JPJobPageInfo(long session);

    // Appends the first candidate the model has a control for and answers true; appends an
    // empty entry and answers false when it has none.
    bool SetPropertiesKey(const std::vector<CStdStr<wchar_t>>& candidates);
    // A portrait, one-sided letter page without finishing; the paper range stays.
    static void ResetPageInfo(PAGEINFO& info);

    // Applies one option value to a record; whether the key was used. The document default "*"
    // stands for the model's current setting.
    bool UpdateMediaViewSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value,
                                PAGEINFO& info) const;
    // Applies one option value to the job record; true only when the record changed.
    bool UpdateMediaViewSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value);
    // Reads every watched key and the image shift into the job record; true when a watched key
    // changed it.
    bool UpdateMediaViewSettings();
    // The two image-shift direction codes from the model's current shift values.
    void SetImageShift(PAGEINFO& info) const;
    // Direction code of a shift: 0 none; 1 left, 2 right, 3 up, 4 down; 5 to 8 the diagonals
    // up-left, up-right, down-left, down-right.
    static int GetImageShiftValue(float x, float y);
    static void SetPortrait(PAGEINFO& info, const CStdStr<wchar_t>& value);
    bool IsPortraitJob() const { return m_jobPage.portrait; }

    // Whether a change of the key can change what the views show. Moves the mixed-media page
    // number (see HaveMixedMediaDocumentSetting).
    bool NeedsUpdateOnKey(const CStdStr<wchar_t>& key);
    // Walks the mixed-media pages from page 1: true at the first page that takes the key's
    // document setting ("*"), or that does not list a watched key. The page number stays where
    // the walk stopped.
    bool HaveMixedMediaDocumentSetting(const CStdStr<wchar_t>& key);

    // Restarts a walk over the mixed-media pages: page 1, no page size name.
    void ResetMixedMediaPageInfo();
    // Makes the mixed-media record show one page (counted from 1 in the page order of the mixed
    // media); with `sizesOnly`, only its kind, page size and duplex. False when there is no such
    // page.
    bool SetMixedMediaPageInfo(int pageNumber, bool sizesOnly);
    // The mixed-media setting of the current page: its range text, or with `sizesOnly` its page
    // size, and its properties. False without mixed media or such a page.
    bool GetMixedMediaSetting(enumMMSettingType& kind, CStdStr<wchar_t>& text,
                              std::vector<KeyValue>& settings, bool sizesOnly) const;
    bool GetMixedMediaPageSetting(int pageNumber, enumMMSettingType& kind, CStdStr<wchar_t>& text,
                                  std::vector<KeyValue>& settings);

    // The size in pixels to draw a record's page at: its long edge spans `base` pixels for the
    // smallest paper of the printer to base + 32 for the largest; turned for a landscape record.
    static wxSize GetPagePixelSize(const PAGEINFO& info, int base);
    static int GetPageLongEgdePixel(const PAGEINFO& info, int base);
    static int GetPageShortEgdePixel(const PAGEINFO& info, int longEdgePixels);
    // The printer's largest and smallest paper from the custom size ranges; 612 x 792 for both
    // without ranges.
    static SizeInfo GetLargePageSize(long session);
    static SizeInfo GetSmallPageSize(long session);

    // For every watched key with a display name: "name: " and the current value's display text,
    // appended in the same order.
    void GetJobPageSetting(wxArrayString& names, wxArrayString& values) const;

    const PAGEINFO& GetJobPageInfo() const { return m_jobPage; }
    const PAGEINFO& GetMixedMediaPageInfo() const { return m_mixedMediaPage; }
    int GetMixedMediaPageNumber() const { return m_mixedMediaPageNumber; }

private:
    // Rows of the watched-key list; each row holds the first of its candidates the model has.
    enum WatchedRow : int
    {
        OrientationRow = 0,
        RotationRow = 1, // "*QnUserRotate180", "*QnEngRotate180", "*QnDoRotate180"
        DuplexRow = 2,
        PageSizeRow = 3,
        StaplerRow = 4,
        PunchEdgeRow = 5,  // "*QnPunchEdge", "*QnPunch"
        PunchHolesRow = 6, // "*QnPunchHoleType", "*QnPunchHoleNum"
        MediaTypeRow = 7,
    };

    // Steps of SetMixedMediaPageInfo: every property of the page, or only its size and duplex.
    void ApplySettings(const CStdStr<wchar_t>& rangeText, const std::vector<KeyValue>& settings);
    void ApplySizes(const CStdStr<wchar_t>& pageSize, const std::vector<KeyValue>& settings);
    // Position in the watched-key list; -1 for a key not watched (an empty key never is).
    int WatchedIndex(const CStdStr<wchar_t>& key) const;
    const CStdStr<wchar_t>& WatchedKey(int index) const;
    // The icon of a record's punch after a punch value of the watched row was applied.
    int32_t PunchIcon(const QnControlInfo& model, int row, const CStdStr<wchar_t>& value,
                      const PAGEINFO& info) const;
    QnControlInfo* Model() const;

    int m_mixedMediaPageNumber = 1;
    std::vector<CStdStr<wchar_t>> m_watchedKeys; // one entry per watched-key row, empty if absent
    PAGEINFO m_jobPage;
    PAGEINFO m_mixedMediaPage;
    long m_session;
};
