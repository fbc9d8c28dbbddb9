#ifndef PDE_PANE_INTERFACE_H
#define PDE_PANE_INTERFACE_H

/* The print host's calls into CalderFeaturesPDE: the principal class (suffix "PlugIn" and the
 * extension's class-name suffix) hands out panes, and the pane's calls (the pane's class name
 * and suffix) drive one print dialog. The host info is the host's IPrintHost, which outlives
 * every pane made for it. Every function accepts null arguments and then gives its null result
 * (false, null or no effect); none of them throws. All run on the dialog's main thread. */

#include "PPDXInterface.h"

#ifdef __cplusplus
class CalderFeaturesPDE;
class IPrintHost;
extern "C" {
#else
typedef struct CalderFeaturesPDE CalderFeaturesPDE;
typedef struct IPrintHost IPrintHost;
#endif

/* Panes handed out by PDEPanelsForType. The panes belong to the caller, who ends each with
 * the pane's dealloc; PDEPaneArrayRelease frees the array only. */
typedef struct PDEPaneArray
{
    int32_t count;
    CalderFeaturesPDE** panes;
} PDEPaneArray;

/* Texts handed out by a call; freed, texts and all, with PDEStringArrayRelease. */
typedef struct PDEStringArray
{
    int32_t count;
    char** items;
} PDEStringArray;

PPDX_EXPORT void PDEPaneArrayRelease(PDEPaneArray* array);
PPDX_EXPORT void PDEStringArrayRelease(PDEStringArray* array);

/* Principal class. initWithBundle answers true and keeps nothing. PDEPanelsForType: for the
 * pane type "BDB091F4-E57F-11D3-B5CC-0050E4603277" an array of one new pane, null when the
 * printer is not one of the extension's; for any other type an empty array. */
PPDX_EXPORT bool CalderFeaturesPDEPlugInBAE5FD6990C34427AA6330D99DEC2982_initWithBundle(void);
PPDX_EXPORT PDEPaneArray*
CalderFeaturesPDEPlugInBAE5FD6990C34427AA6330D99DEC2982_PDEPanelsForType(const char* type,
                                                                         IPrintHost* hostInfo);

/* Pane. Texts returned as const char* stay the pane's until its dealloc. panelView makes the
 * pane's view (a wxWindow) as a child of the host's window (a wxWindow) on the first call and
 * returns it afterwards; the parent owns it and must outlive the pane's use of it. */
PPDX_EXPORT const char* CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelName(
    CalderFeaturesPDE* pane);
PPDX_EXPORT const char* CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelKind(
    CalderFeaturesPDE* pane);
PPDX_EXPORT PDEStringArray*
CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_supportedPPDOptionKeys(CalderFeaturesPDE* pane);
PPDX_EXPORT void* CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_panelView(
    CalderFeaturesPDE* pane, void* parentWindow);
PPDX_EXPORT void CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_willShow(
    CalderFeaturesPDE* pane);
PPDX_EXPORT bool CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_shouldHide(
    CalderFeaturesPDE* pane);
PPDX_EXPORT bool CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_saveValuesAndReturnError(
    CalderFeaturesPDE* pane);
PPDX_EXPORT bool CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_restoreValuesAndReturnError(
    CalderFeaturesPDE* pane);
/* Always null: the pane contributes no summary. */
PPDX_EXPORT const char* CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_summaryInfo(
    CalderFeaturesPDE* pane);
PPDX_EXPORT void CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_PPDOptionKeyValueDidChange(
    CalderFeaturesPDE* pane, const char* key, const char* choice);
/* true when the host should show its own help. */
PPDX_EXPORT bool CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_shouldShowHelp(
    CalderFeaturesPDE* pane);
/* Ends the pane: the helper application is told to unload and the shared block removed. */
PPDX_EXPORT void CalderFeaturesPDEBAE5FD6990C34427AA6330D99DEC2982_dealloc(CalderFeaturesPDE* pane);

#ifdef __cplusplus
}
#endif

#endif
