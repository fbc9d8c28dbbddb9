// Device-link colour profiles on the caller's thread through cquarn_color, in one colour
// session per device that the server ticket keeps and closes.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "comm/requests/colour/ColorStatusTable.h"
#include "StrFmt.h"

#include "cquarn_color.h"

#include <memory>
#include <mutex>
#include <string>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t LargestNameBytes = 0x7fffffff;

// A text the colour library handed out; released with it.
struct ColorText
{
    ColorText() = default;
    // Copying is off because two holders of the same pointer would both free it.
    ColorText(const ColorText&) = delete;
    ColorText& operator=(const ColorText&) = delete;
    ~ColorText() { concord_free(text); }

    char* text = nullptr;
};

} // namespace

// Maps the destination and source descriptions to profiles, asks for the device link of that pair
// and looks up its display name in the context of the source key. The result is written only when
// the lookup succeeds and gives something other than the raw name, so kApOk with an unchanged
// result means no device link or no separate display name.
int32_t CComm_Concord::BlockGetDeviceLinkProfile(const CStdStr<wchar_t>& dataSource,
                                                 const CStdStr<wchar_t>& device,
                                                 const CStdStr<wchar_t>& locale,
                                                 const KeyValue& source,
                                                 const KeyValue& destination,
                                                 CStdStr<wchar_t>& result)
{
    CServerTicket* ticket = GetSrvTicket(dataSource);
    if (ticket == nullptr || ticket->m_pServerHandle == nullptr)
        return kApDataSourceNotFound;
    if (m_pGateway == nullptr)
        return kApNotInitialized;
    // Held until the method returns, because OpenColorSession changes the ticket's session map
    // without locking and the session pointer it gives belongs to that map.
    std::lock_guard<std::mutex> lock(ticket->m_mutexColorSessions);
    ConcordSessionHandle* session = nullptr;
    const int32_t opened = OpenColorSession(*ticket, device, locale, session);
    if (opened != kApOk)
        return opened;
    std::string destinationText;
    std::string sourceText;
    int32_t converted = m_pGateway->ConvertString(dataSource, L"", destination.value,
                                                  destinationText);
    if (converted == kApOk)
        converted = m_pGateway->ConvertString(dataSource, L"", source.value, sourceText);
    if (converted != kApOk)
        return converted;
    ColorText destinationProfile;
    ColorText sourceProfile;
    e_color_status status = ICCM_mapDescriptionToProfile(session, destinationText.c_str(),
                                                         &destinationProfile.text, nullptr);
    // Each colour call runs only after the one before it succeeded, so the query below never sees
    // a profile whose mapping failed, and the first failing status is the one converted.
    if (status == 0)
        status = ICCM_mapDescriptionToProfile(session, sourceText.c_str(), &sourceProfile.text,
                                              nullptr);
    ColorText deviceLink;
    if (status == 0)
        status = ICCM_doesDeviceLinkProfileExist(session, sourceProfile.text,
                                                 destinationProfile.text, LargestNameBytes,
                                                 &deviceLink.text, nullptr);
    if (status != 0)
        return ConvertFromICCMerror(status);
    // A pair without a device link counts as success.
    if (deviceLink.text == nullptr)
        return kApOk;
    const CStdStr<wchar_t> name(deviceLink.text);
    CStdStr<wchar_t> display;
    const int32_t looked = GetDisplayStringWithContextFast(dataSource, source.key, name, display);
    if (looked == kApOk && display != name)
        result = display;
    return looked;
}

// Gives the ticket's open session for the device, or opens one and keeps it. The caller must hold
// m_mutexColorSessions. Sessions are keyed by device name alone, so the locale matters only when
// one is opened.
int32_t CComm_Concord::OpenColorSession(CServerTicket& ticket, const CStdStr<wchar_t>& device,
                                        const CStdStr<wchar_t>& locale,
                                        ConcordSessionHandle*& session)
{
    const std::string deviceName = StrFmt::String2string(device, false);
    // Indexing adds an empty slot for a new device, which the failure path below has to remove
    // again.
    std::unique_ptr<ConcordSessionHandle>& kept = ticket.m_mapColorSessions[deviceName];
    if (IsSessionOpen(kept.get())) {
        session = kept.get();
        return kApOk;
    }
    auto opening = std::make_unique<ConcordSessionHandle>();
    const e_color_status status = COLR_openSession(
        ticket.m_pServerHandle.get(), deviceName.c_str(), "CSET", m_strColorPassword.c_str(),
        StrFmt::String2string(locale, false).c_str(), "RidOzazad", "", opening.get(), nullptr);
    if (status != 0) {
        // This also destroys a kept session that was no longer open, and it ends the reference
        // `kept`, which must not be used afterwards.
        ticket.m_mapColorSessions.erase(deviceName);
        return ConvertFromICCMerror(status);
    }
    // Only an opened session reaches the map; moving the pointer leaves the handle at its address.
    kept = std::move(opening);
    session = kept.get();
    return kApOk;
}

} // namespace quarn_ap_internal_framework
