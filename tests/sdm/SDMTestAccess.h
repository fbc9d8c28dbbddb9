#pragma once

#include "CSDMToAP.h"

#include "SDMMutex.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

// Puts a session into the states its runs would leave; the runs themselves are not needed to
// test what the session does in each state.
struct CSDMToAPTestAccess
{
    static void SetState(CSDMToAP& session, int32_t state, int32_t lastResult = 0)
    {
        session.m_nLastResult = lastResult;
        session.m_nConnectionState = state;
    }
    static void SetWaiting(CSDMToAP& session, CSDMToAP::Waiting waiting)
    {
        session.m_Waiting = std::move(waiting);
    }
    // As a successful run leaves it: the next reader rewrites the document.
    static void MarkTextDirty(CSDMToAP& session) { session.m_bTextDirty = true; }
    static void (*DefaultIdle())() { return &CSDMToAP::IdleOnGuiThread; }
    // What a refresh's default post does: queue the update command to the hidden frame.
    static void QueueUpdate(CSDMToAP& session) { session.QueueUpdateToFrame(); }
    static void SetRefreshing(CSDMToAP& session, CSDMToAP::Refreshing refreshing)
    {
        session.m_Refreshing = std::move(refreshing);
    }
    static void SetDataFlags(CSDMToAP& session, uint32_t flags) { session.m_nDataFlags = flags; }
    // The time-out of one refresh, in seconds.
    static void SetTimeout(CSDMToAP& session, int32_t seconds)
    {
        session.m_AppSettings.m_nTimeout = seconds;
    }
    static uint32_t RefreshFlags(const CSDMToAP& session) { return session.RefreshFlags(); }
    static void SetDeviceCount(CSDMToAP& session, int32_t count) { session.m_nDeviceCount = count; }
    // Called on the run's thread with every progress value it writes to a ticket.
    static void ObserveProgress(CSDMToAP& session, std::function<void(int32_t)> observer)
    {
        session.m_progressObserver = std::move(observer);
    }
    // `body` with the current set (or null), under the set's lock.
    template <typename Body> static auto WithSet(CSDMToAP& session, Body&& body)
    {
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        return body(session.m_pSDMData.get());
    }
    static bool RefreshRun(CSDMToAP& session, uint32_t flags) { return session.RefreshRun(flags); }
    static void SetDownloadFolder(CSDMToAP& session, const CStdStr<wchar_t>& folder)
    {
        session.m_AppSettings.m_strTmpPath = folder;
    }
    // Stands for a fault that hands the removal another path than the folder the session made.
    static void PlantDownloadFolderPath(SessionDownloadFolder& folder, const std::string& path)
    {
        folder.m_path = path;
    }
    static void PlantDownloadFolderPath(CSDMToAP& session, const std::string& path)
    {
        PlantDownloadFolderPath(session.m_downloadFolder, path);
    }
    // The current set and the stored document text; the caller holds g_GetSetSDMMutex while
    // another thread may use the session.
    static CSDMData* Set(CSDMToAP& session) { return session.m_pSDMData.get(); }
    static const CStdStr<wchar_t>& ServerDataText(CSDMToAP& session)
    {
        return session.m_strServerData;
    }
};
