#pragma once

#include "PageInfo.h"
#include "SizeInfo.h"

#include "CStdString.h"

#include <string>
#include <vector>

class PageControl;

// One mixed-media entry of a previewed job: its kind (enumMMSettingType), its range text with
// the insert markers and the paper size its pages take (hundredths of a point).
struct TabPreviewEntry
{
    int32_t kind = 0;
    CStdStr<wchar_t> range;
    SizeInfo paperSize;
};

// What the tab preview needs to know of a job to lay out its pages.
struct TabPreviewJob
{
    SizeInfo paperSize{61200, 79200};   // the job's paper, hundredths of a point
    std::vector<std::string> fileNames; // the page images already in the job's folder
    int pageCount = 0;                  // the thumbnails the server has for the job
    std::vector<TabPreviewEntry> entries;
    bool processed = false; // the thumbnails already hold the inserted sheets
    bool master = false;    // a variable-data master: its mixed media does not apply
};

// Lays out the pages of the tab preview: the job's document pages (each from its image file
// when it is on disk), the blank and tab sheets its mixed media inserts at their places, and
// the paper size of every page a mixed-paper range names. Display-free; GUI thread.
class TabPreviewPages
{
public:
    // A server never reports more thumbnails than this for the preview.
    static constexpr int MaxPageCount = 100000;

    // Reads the job's paper, files, thumbnail count and mixed media from the UI session.
    static TabPreviewJob ReadJob(long uiSession, const CStdStr<wchar_t>& jobId, bool processed,
                                 bool master);

    // Fills the empty page list and records its tallest paper. Answers the page numbers (from
    // 0) whose images are still to be fetched, in ascending order.
    static std::vector<int> Build(PageControl& pages, const TabPreviewJob& job);

    // The insert positions of a range ("2^", "^1,^5", "-1^"): each item's leading number, -1
    // standing for the page count, plus 1 unless the range puts its sheets before the pages.
    static std::vector<int> GetPageNumbers(const CStdStr<wchar_t>& range, bool& before,
                                           int pageCount);
    // The sheets the insert entries add, whatever their places.
    static int CountInsertSheets(const std::vector<TabPreviewEntry>& entries);
    // The pages a range of a mixed-paper entry names, from 1 and at most `pageCount`: every
    // page of a span "3-6", a single page of "5"; -1 stands for the page count.
    static std::vector<int> GetRangePages(const CStdStr<wchar_t>& range, int pageCount);
    // The page number at the start of a file's name ("/tmp/j/12.jpg" gives 12); -1 without a
    // "." or a number. Numbers past the int range give INT_MAX.
    static int GetFilePageNumber(const std::string& path);

    static bool IsInsert(int32_t kind);
};
