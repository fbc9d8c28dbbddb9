// JPServer: the host's server services reached through the callback table (toners, trays,
// thumbnails, server information, colour profiles, saving and printing), and the description
// of the first model the control data offers the host.
#include "JPServer.h"

#include "JPJob.h"

#include "CSDMData.h"
#include "QnControl.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "SDMHeap.h"

#include <cstring>

namespace {

// Host structures may carry null texts, and a string must not be built from a null pointer, so
// null becomes an empty text.
CStdStr<wchar_t> TextOrEmpty(const wchar_t* text)
{
    return text != nullptr ? text : L"";
}

// A private copy of a text for a slot that takes a pointer it may write through.
struct TextCopy
{
    explicit TextCopy(const CStdStr<wchar_t>& text) : block(JPServer::GetSDMString(text)) {}
    ~TextCopy() { SDMFree(block); }
    // Two copies would free the same block in their destructors.
    TextCopy(const TextCopy&) = delete;
    TextCopy& operator=(const TextCopy&) = delete;
    wchar_t* block;
};

} // namespace

CStdStr<wchar_t> JPServer::GetTonerColor(const CStdStr<wchar_t>& name)
{
    // The two-character ending is tested first, because the switch sees only the last character
    // and would give K for it. So 113 gives L, a name ending in 6 gives C, and one ending in 3
    // without the 1 before it gives K.
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, L"13") == 0)
        return L"L";
    // Calling back() on an empty string is undefined, so empty names are answered before the
    // switch.
    if (name.empty())
        return L"K";
    switch (name.back()) {
    case L'6':
        return L"C";
    case L'7':
        return L"M";
    case L'8':
        return L"Y";
    default:
        return L"K";
    }
}

// Passes the level through unscaled, or gives -1 when `known` is 0. The toner and tray readers
// hand in the host's maximum: level 40 of 200 stays 40, level 40 with maximum 0 becomes -1.
int32_t JPServer::GetLevel(int32_t level, int32_t known)
{
    return known != 0 ? level : -1;
}

// Appends one colour letter and one level per toner, so position i means the same toner in both
// outputs if they come in empty. A toner ending in 6 at level 50 of 100, then one ending in 13
// with maximum 0, give "CL" and 50, -1. False means no callback or no list from the host; an empty
// list still returns true.
bool JPServer::GetTonerInfo(CStdStr<wchar_t>& colours, std::vector<int32_t>& levels) const
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrGetTonerInfo == nullptr)
        return false;
    SDMTonerInfoArray* toners = nullptr;
    m_pFuncList->sdmFuncPtrGetTonerInfo(m_pFuncList->pDataHandle, 0, &toners);
    if (toners == nullptr)
        return false;
    for (int32_t i = 0; toners->pToners != nullptr && i < toners->nCount; ++i) {
        const SDMTonerInfo& toner = toners->pToners[i];
        colours += GetTonerColor(TextOrEmpty(toner.szColorant));
        levels.push_back(GetLevel(toner.nLevel, toner.nMaximum));
    }
    // The loop reads the toners through this block, so it is released only afterwards.
    ReleaseHostBlock(toners);
    return true;
}

// Trays are appended in the host's order without clearing the vector; a false return leaves it
// untouched.
bool JPServer::GetPaperTrayInfo(std::vector<UITrayInfo>& trays) const
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrGetTrayInfo == nullptr)
        return false;
    SDMTrayInfoArray* list = nullptr;
    m_pFuncList->sdmFuncPtrGetTrayInfo(m_pFuncList->pDataHandle, 0, &list);
    if (list == nullptr)
        return false;
    for (int32_t i = 0; list->pTrays != nullptr && i < list->nCount; ++i) {
        const SDMTrayInfo& tray = list->pTrays[i];
        trays.push_back({TextOrEmpty(tray.szTrayDisplayName), TextOrEmpty(tray.szMediaDisplayName),
                         GetLevel(tray.nLevel, tray.nMaximum), tray.bBypass != 0});
    }
    ReleaseHostBlock(list);
    return true;
}

// The count stays 0 when the host offers no such callback or leaves it unset.
int32_t JPServer::GetJobThumnailCount(const CStdStr<wchar_t>& jobID) const
{
    int32_t count = 0;
    if (m_pFuncList != nullptr && m_pFuncList->sdmFuncPtrGetPreviewPagesCount != nullptr)
        m_pFuncList->sdmFuncPtrGetPreviewPagesCount(m_pFuncList->pDataHandle, jobID.c_str(),
                                                    &count);
    return count;
}

bool JPServer::GetJobPageBitmap(const CStdStr<wchar_t>& jobID, int32_t page,
                                const CStdStr<wchar_t>& filePath, int32_t& value) const
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrGetPreviewPageThumbnailPNG == nullptr)
        return false;
    TextCopy path(filePath);
    // The callback may replace the pointer, so the block allocated here is remembered to tell the
    // two apart.
    wchar_t* handedIn = path.block;
    const int32_t result = m_pFuncList->sdmFuncPtrGetPreviewPageThumbnailPNG(
        m_pFuncList->pDataHandle, jobID.c_str(), page, &path.block, &value);
    if (path.block != handedIn) { // the provider chose a file of its own: its block
        ReleaseHostBlock(path.block);
        // Back to our own block, so the TextCopy destructor frees what it allocated and not the
        // host block just released.
        path.block = handedIn;
    }
    return result == 0;
}

bool JPServer::GetServerInfo(JPSERVERINFO kind, CStdStr<wchar_t>& info) const
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrGetServerInfo == nullptr)
        return false;
    wchar_t* text = nullptr;
    // This callback reports failure with 0, the reverse of the thumbnail and profile callbacks.
    // The text is released on both paths, and `info` changes only on success.
    if (m_pFuncList->sdmFuncPtrGetServerInfo(m_pFuncList->pDataHandle, kind, &text) == 0) {
        ReleaseHostBlock(text);
        return false;
    }
    info = TextOrEmpty(text);
    ReleaseHostBlock(text);
    return true;
}

int32_t JPServer::GetDeviceLinkProfile(uint32_t device, const KeyValue& source,
                                       const KeyValue& destination,
                                       CStdStr<wchar_t>& profile) const
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrGetDeviceLinkProfile == nullptr)
        return kModelResultFailed;
    // These four copies own the blocks the two pairs point to, so they must outlive the callback;
    // their destructors free them on return.
    TextCopy sourceKey(source.key), sourceValue(source.value);
    TextCopy destinationKey(destination.key), destinationValue(destination.value);
    SDMKeyValue sourcePair{sourceKey.block, sourceValue.block};
    SDMKeyValue destinationPair{destinationKey.block, destinationValue.block};
    wchar_t* text = nullptr;
    const int32_t result = m_pFuncList->sdmFuncPtrGetDeviceLinkProfile(
        m_pFuncList->pDataHandle, device, &sourcePair, &destinationPair, &text);
    if (result == 0)
        profile = TextOrEmpty(text);
    ReleaseHostBlock(text);
    // Every nonzero host result becomes kModelResultFailed, and `profile` keeps its old value
    // then.
    return result == 0 ? 0 : kModelResultFailed;
}

bool JPServer::IsLocalHost() const
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrIsLocalHost == nullptr)
        return false;
    return m_pFuncList->sdmFuncPtrIsLocalHost(m_pFuncList->pDataHandle, m_pData->m_server.c_str()) !=
           0;
}

// Fetches the job's id and settings, hands both to the host to save, then prints if asked. The
// print callback receives only the id, so the settings have to reach the host through the save
// before it.
void JPServer::SavePrintJob(int32_t index, bool print) const
{
    wchar_t* id = nullptr;
    SDMKeyValueList* settings = nullptr;
    JPGetJobKeyValues(index, &id, &settings);
    if (id != nullptr && m_pFuncList != nullptr) {
        if (m_pFuncList->sdmFuncPtrPrintSave != nullptr)
            m_pFuncList->sdmFuncPtrPrintSave(m_pFuncList->pDataHandle, id, settings);
        if (print && m_pFuncList->sdmFuncPtrPrintJob != nullptr)
            m_pFuncList->sdmFuncPtrPrintJob(m_pFuncList->pDataHandle, id);
    }
    // Both blocks are this method's to free, even when no callback ran.
    SDMFree(id);
    SDMFree(settings);
}

// Writes *list only on success: a missing model, a model without controls or a failed list
// allocation returns false and leaves it alone.
bool JPServer::GetControlList(SDMKeyValueList** list) const
{
    // The loader thread builds the models, so the model is fetched only after this wait.
    WaitUntilLoaded();
    ReleaseKeptModel();
    const QnControlInfo* model = GetModel(0);
    if (list == nullptr || model == nullptr)
        return false;
    std::vector<QnControl*> controls;
    model->GetAllControls(controls);
    if (controls.empty())
        return false;
    std::vector<KeyValue> pairs;
    for (const QnControl* control : controls)
        pairs.emplace_back(control->GetKeyword(), control->GetDisplayName());
    SDMKeyValueList* made = MakeSDMKeyValueList(pairs, /*valuesNull=*/false);
    if (made == nullptr)
        return false;
    *list = made;
    return true;
}

// Each of the three outputs is optional, and a null pointer skips its work. A missing model, a
// null key or a key the model does not know returns false before anything is written.
bool JPServer::GetControlInfo(const wchar_t* key, wchar_t** name, SDMKeyValueList** options,
                              SDMKeyValue** defaultOption) const
{
    WaitUntilLoaded();
    ReleaseKeptModel();
    const QnControlInfo* model = GetModel(0);
    CStdStr<wchar_t> displayName;
    if (model == nullptr || key == nullptr || model->KeyToDisplayString(key, displayName) < 0)
        return false;
    if (name != nullptr)
        *name = GetSDMString(displayName);
    if (options != nullptr) {
        std::vector<CStdStr<wchar_t>> keys;
        model->GetControlOptionKeys(key, keys);
        std::vector<KeyValue> pairs;
        for (const CStdStr<wchar_t>& optionKey : keys) {
            CStdStr<wchar_t> optionName;
            model->GetControlOptionName(key, optionKey, optionName);
            pairs.emplace_back(optionKey, optionName);
        }
        *options = MakeSDMKeyValueList(pairs, /*valuesNull=*/false);
    }
    if (defaultOption != nullptr) {
        // The default is read as a key first and then named by the same lookup as the options
        // above, so its pair has the same form as a list entry.
        CStdStr<wchar_t> defaultKey, defaultName;
        model->GetControlPPDDefault(key, defaultKey);
        model->GetControlOptionName(key, defaultKey, defaultName);
        *defaultOption = MakeSDMKeyValue(KeyValue(defaultKey, defaultName));
    }
    return true;
}
