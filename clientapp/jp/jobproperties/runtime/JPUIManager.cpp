/*
 * Derives the window kind from the host's scope, has the installed factory make the window and
 * passes on the end command its creation gives. CreateUIs settles the parent first, because the
 * factory takes it as an argument. CloseUI only asks the window to exit; the manager keeps owning
 * it until EndUI. Helpers turn host key-value lists into pairs and decide whether a new window is
 * raised.
 */
#include "JPUIManager.h"

#include <wx/app.h>
#include <wx/window.h>

#include <filesystem>
#include <system_error>

namespace {

const wchar_t* SessionPrefix(JP_UI_TYPE type)
{
    switch (type) {
    case JPUITypeDriver:
        return L"Driver";
    case JPUITypeHotFolder:
        return L"HF";
    case JPUITypeVirtualPrinter:
        return L"VP";
    case JPUITypeImpose:
        return L"Impose";
    default:
        return L"KRD";
    }
}

} // namespace

JPUIManager::JPUIManager(JPUIScope scope)
    : m_uiType(GetUITypeFromScope(scope)), m_bImpose(scope == 6)
{
}

bool JPUIManager::NeedShowUI() const
{
    return m_uiType != JPUITypeMixedMedia && m_uiType != JPUITypeTintwell;
}

bool JPUIManager::IsChangedOnly() const
{
    return m_uiType == JPUITypeKRD || m_uiType == JPUITypeKRDCorvane;
}

CStdStr<wchar_t> JPUIManager::GetSessionName(const CStdStr<wchar_t>& suffix) const
{
    return CStdStr<wchar_t>(SessionPrefix(m_uiType)) + L"_" + suffix;
}

int32_t JPUIManager::CreateUIs(int32_t sessionID, const JPUIInfo* info, void* hostWindow,
                               wxLanguage language)
{
    JPUIWindowFactory* factory = GetJPUIWindowFactory();
    if (factory != nullptr) {
        FindParentWindow(hostWindow);
        m_pFrame = factory->CreateFrame(sessionID, info, m_pParent, language);
    }
    if (m_pFrame != nullptr) {
        MakeMeTheFrontProcess(*m_pFrame);
        return m_pFrame->CreateUI(m_uiType);
    }
    // The window of a dialog alone ends with that dialog, which nobody can accept.
    return NeedShowUI() ? JPUIWindow::CommandOK : JPUIWindow::CommandCancel;
}

void JPUIManager::FindParentWindow(void* hostWindow)
{
    if (hostWindow != nullptr)
        m_pParent = hostWindow;
    else
        m_pParent = wxTheApp != nullptr ? wxGetActiveWindow() : nullptr;
}

void JPUIManager::CloseUI()
{
    if (m_pFrame != nullptr)
        m_pFrame->ExitUI();
}

void JPUIManager::GetKeyValues(const SDMKeyValueList* list, std::vector<KeyValue>& pairs,
                               bool addStar)
{
    // A null list or null array adds nothing, and pairs are appended to what the vector already
    // holds.
    for (int32_t i = 0; list != nullptr && list->pKeyValues != nullptr && i < list->nCount; ++i) {
        const SDMKeyValue& entry = list->pKeyValues[i];
        CStdStr<wchar_t> key = entry.szKey != nullptr ? entry.szKey : L"";
        // PageSize becomes *PageSize, *PageSize stays as it is, and an empty key becomes a lone *.
        if (addStar && (key.empty() || key[0] != L'*'))
            key.insert(0, 1, L'*');
        pairs.emplace_back(key, entry.szValue != nullptr ? entry.szValue : L"");
    }
}

bool IsModuleHostProgram(const std::string& executablePath)
{
    return std::filesystem::path(executablePath).filename() == "deckrun";
}

void MakeMeTheFrontProcess(JPUIWindow& window)
{
    std::error_code error;
    // On Linux this link names the running executable, which is the host that loaded the module.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read the host is unknown, and the window is left where it is.
    if (error || IsModuleHostProgram(program.string()))
        return;
    window.BringToFront();
}
