#pragma once

#include "CStdString.h"

// What a job dialog (JPDlgContainer) asks of two of its option controls, which live above it:
// the paper catalog control and the paper-size control implement these next to their item base.

// The paper catalog control: a chosen entry is applied only when it may be.
class PaperCatalogRole
{
public:
    // Whether the selected entry may be applied; warns with the blocking controls when not.
    virtual bool CanBePopulated() = 0;
    // Applies the selected entry's settings: 0, or the session's refusal.
    virtual int PopulateCatalogEntry() = 0;

protected:
    ~PaperCatalogRole() = default;
};

// The paper-size control: the custom size it shows.
class CustomPageSizeRole
{
public:
    // "width height" in points of the custom item.
    virtual CStdStr<wchar_t> GetCustomPageSizeSetting() const = 0;

protected:
    ~CustomPageSizeRole() = default;
};
