// The application processor's error table and the text of any result code.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/colour/ColorStatusTable.h"
#include "c10.h"

#include <string>

namespace quarn_ap_internal_framework {

namespace {

// Turns result codes into readable text. InitializeErrorHandling fills m_mapErrors, first from the
// fixed table below and then from the colour status table, and GetErrorTxt looks a code up there.
// A code the map lacks gets a text built on the spot by UnlistedCodeText, which tells RPC results
// from the rest by their range. The filling has to come before the lookups, because the fixed
// texts are found only through the map.
struct ErrorText
{
    // Becomes the key in m_mapErrors. The codes need not be contiguous: the table goes from -3035
    // straight to -3038, for example.
    int32_t code;
    // Points to a string literal, so it stays valid for the whole run and is not to be freed.
    const wchar_t* text;
};

// Every entry but the colour framework's, which come from its status table.
constexpr ErrorText ErrorTexts[] = {
    {0, L"*** Done Successfully ***"},
    {-3000, L"No such subscription found in this Subscriber"},
    {-3001, L"Subscription not supported"},
    {-3002, L"Subscriber not found"},
    {-3003, L"Specified Data Source (Server) not found"},
    {-3004, L"NULL parameter passed to the function"},
    {-3005, L"Specified Item already on the list"},
    {-3006, L"Specified Item already on the list and connected"},
    {-3007, L"Specified Item already on the list and in the process of connecting"},
    {-3008, L"Specified Item already on the list and in the process of disconnecting"},
    {-3009, L"Specified Item already on the list and disconnected"},
    {-3010, L"Data source ID does not match"},
    {-3011, L"Application processor can't find already created request object (lookup by ID)"},
    {-3012, L"Specified request ID not found"},
    {-3013, L"Unknown Request. Application processor can't find function pointer, "
            L"corresponding to this request"},
    {-3014, L"Not Implemented"},
    {-3015, L"Unknown Protocol"},
    {-3016, L"Index out of bounds"},
    {-3017, L"Request Data is NULL - missing request.SetActionData(pData) ?"},
    {-3018, L"Request was canceled"},
    {-3019, L"Out of memory"},
    {-3020, L"Concord exception - Release Ticket"},
    {-3021, L"Mutiple Data Sources with the same ID"},
    {-3022, L"Transaction step out of order"},
    {-3023, L"No devices found"},
    {-3024, L"Error getting server info"},
    {-3025, L"Exception in Concord"},
    {-3026, L"No function pointers found in the table for this transaction"},
    {-3027, L"Application is terminating"},
    {-3028, L"Specified attribute key was not found in KRD Dictionary"},
    {-3029, L"Specified context key was not found in KRD Dictionary"},
    {-3030, L"Can not add empty key to KRD Dictionary"},
    {-3031, L"The update interval is out of range (0.010 - 0.500)"},
    {-3032, L"Subscriber callback function pointer is NULL"},
    {-3033, L"Application failed to call Unsubscribe before exiting"},
    {-3034, L"Application failed to set Tmp Path"},
    {-3035, L"Class not registered with Object Factory"},
    {-3038, L"The maximum number of search ranges exceeded.\nPlease wait and try again later."},
    {-3039, L"Boost exception.\nfilesystem?"},
    {-3040, L"Application temporary path not complete"},
    {-3041, L"Data - List Control column not found"},
    {-3042, L"Data - List Control row not found"},
    {-3043, L"Plug in menu ID not found"},
    {-3044, L"Job ID not found"},
    {-3045, L"JobProperties module: Session ID not found"},
    {-3046, L"JobProperties module: Data Set ID not found"},
    {-3047, L"JobProperties module: already initialized"},
    {-3048, L"JobProperties module: could not read configuration xml input buffer"},
    {-3049, L"JobProperties module: no properties"},
    {-3050, L"JobProperties module: empty configuration"},
    {-3051, L"JobProperties module: unknown mixed media type"},
    {-3052, L"JobProperties module: no mixed media"},
    {-3053, L"JobProperties module: no tintwell"},
    {-3054, L"JobProperties module: no PPD specified"},
    {-3055, L"JobProperties module: error parsing xml"},
    {-3056, L"JobProperties module: error BeginSession already called for this data src"},
    {-3066, L"Application: no jobs selected"},
    {-3067, L"Application Processor: Job attribute not found"},
    {-3068, L"Application Processor: Create thread failed"},
    {-3069, L"Application Processor: already initialized"},
    {-3070, L"Application Processor: not initialized"},
    {-3071, L"Application Processor: Concord Session Handle is NULL"},
    {-3072, L"Application Processor: Concord Server Handle inside Session Handle is NULL"},
    {-3073, L"Application Processor: Paper Catalog - unhandled exception"},
    {-3074, L"Application Processor: Paper Catalog - failed"},
    {-3075, L"Application Processor: Paper Catalog validation: failed"},
    {-3076, L"Application Processor: Paper Catalog validation: locked"},
    {-3077, L"Application Processor: Paper Catalog load library failed"},
    {-3227, L"Application Processor: Concord Color API error "
            L"<AP_ERROR_COLR_UNKNOWN - error database updated Feb 13, 2006>"},
    {-3300, L"Application Processor: requested encoding is not supported"},
};

bool IsRpcResult(int32_t code)
{
    // Both bounds belong to the range, so a code equal to either one counts as an RPC result.
    return code >= kApRpcResultLowest && code <= kApRpcResultHighest;
}

// The narrow text of a code the table does not hold.
std::string UnlistedCodeText(int32_t code)
{
    // The range is tested first so that the RPC description function is asked only about RPC
    // codes. If neither the colour table nor the RPC range covers -3036, which the fixed table
    // skips, its text is "Please add error description for -3036".
    if (!IsRpcResult(code))
        return "Please add error description for " + std::to_string(code);
    // The result table describes only its own codes; any other RPC code keeps the blank.
    const char* description = trpc_enum_ConcordResult_get_description(code);
    // Adding a null char pointer to a std::string is undefined, hence the empty literal in its
    // place. A described code reads "Concord error", the number, then the description.
    return "Concord error " + std::to_string(code) + " " +
           (description != nullptr ? description : "");
}

} // namespace

// Clearing first makes a repeated call rebuild the same map instead of adding to an old one.
// Neither this method nor GetErrorTxt takes a lock, so the filling must be finished before other
// threads ask for texts.
void CApplicationProcessor::InitializeErrorHandling()
{
    m_mapErrors.clear();
    // Emplacing does not replace an existing key, so the first text for a code wins. As this loop
    // runs before the colour loop, the fixed text of -3227 stays even if the colour table lists
    // that code too; swapping the loops would reverse that.
    for (const ErrorText& entry : ErrorTexts)
        m_mapErrors.emplace(entry.code, entry.text);
    for (const ColorStatusEntry& entry : ColorStatusEntries()) {
        // The status name goes between angle brackets, so an entry named X reads "Application
        // Processor: Concord Color API error <X>".
        m_mapErrors.emplace(entry.code, std::wstring(L"Application Processor: Concord Color API "
                                                     L"error <") +
                                            entry.name + L">");
    }
}

CStdStr<wchar_t> CApplicationProcessor::GetErrorTxt(int32_t code) const
{
    // Searching with find keeps the method const and adds no empty entry for an unknown code, as
    // indexing the map would.
    const auto found = m_mapErrors.find(code);
    if (found != m_mapErrors.end())
        return found->second;
    // The fallback text is narrow and is widened here. It is not stored in the map, so it is built
    // anew on each request.
    return CStdStr<wchar_t>(UnlistedCodeText(code).c_str());
}

} // namespace quarn_ap_internal_framework
