#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <vector>

// A settings summary panel as the UI manager builds and refreshes it for a host that embeds it
// in a window of its own: collapsible groups of rows, one value column. The feature panels
// provide it through a factory; without one no panel is made. A panel belongs to the host's
// window that holds it; the module keeps no reference. GUI thread only.
class JPSummaryPanel
{
public:
    virtual ~JPSummaryPanel() = default;

    // Adds one value column.
    virtual void AddSettingHeader(const CStdStr<wchar_t>& title) = 0;
    // Adds a group of rows (key, display text) under the header (group key, title); no cell is
    // editable and no row has an edit mark.
    virtual void AddGroup(const KeyValue& header, const std::vector<KeyValue>& rows,
                          bool open) = 0;
    // The values of an added group's rows in the column.
    virtual void AddGroupSettings(int32_t group, int32_t column,
                                  const std::vector<CStdStr<wchar_t>>& values) = 0;
    // Lays the list out once every group and column is in.
    virtual void InitUIs() = 0;
    // The group column's width; below 1 it fits its contents.
    virtual void SetGroupWidth(int32_t width) = 0;
    // Whether rows are identified by option keys (beginning with '*').
    virtual bool IsKeyUsed() const = 0;
    // The cell of every row whose key is the pair's key shows its value; true when a row was
    // found.
    virtual bool UpdateSetting(const KeyValue& setting, int32_t column) = 0;
    // The UI session the panel was made for.
    virtual int32_t GetSessionID() const = 0;
    // The panel's window as the host holds it.
    virtual void* GetWindow() = 0;
};

// Makes summary panels and finds them behind the host's window pointers.
class JPSummaryPanelFactory
{
public:
    virtual ~JPSummaryPanelFactory() = default;
    // An empty panel of the UI session, a child of the host's window; null when none can be made.
    virtual JPSummaryPanel* CreatePanel(int32_t sessionID, void* parent) = 0;
    // The panel behind a window pointer the host holds; null for a window that is no panel of
    // the module.
    virtual JPSummaryPanel* FindPanel(void* window) = 0;
    // Deletes the panel and its window.
    virtual void DeletePanel(JPSummaryPanel* panel) = 0;
};

// The factory in use, or null (no summary panels).
JPSummaryPanelFactory* GetJPSummaryPanelFactory();
// Installs a factory; null removes it. The caller keeps it alive while installed.
void SetJPSummaryPanelFactory(JPSummaryPanelFactory* factory);
