#pragma once

#include "CEvent.h"
#include "CMgrAPThreads.h"
#include "CPublisher.h"
#include "CStdString.h"
#include "KeyValue.h"
#include "stAppSettings.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// The process-wide gateway of the module's server-data layer, reached through
// SingletonHolderMod<CApplicationProcessor>. It keeps the settings in force, the error texts,
// the supported server encodings, this machine's name and the application's temporary folder.
//
// Threads: the error table, the settings and the temporary path are written before any worker
// starts and only read afterwards, so the const operations and the text, host and temporary-file
// operations may run on any thread. Subscriptions and publication may be used from any thread
// (m_mutexSubscribers); update events are delivered on threads of their own.
class CApplicationProcessor
{
public:
    CApplicationProcessor();
    // Runs Cleanup.
    ~CApplicationProcessor();
    CApplicationProcessor(const CApplicationProcessor&) = delete;
    CApplicationProcessor& operator=(const CApplicationProcessor&) = delete;

    // Sets the exit signal, waits for the counted threads (at most 3 s) and then for every
    // delivery still running, tells the subscribers left that they never unsubscribed, drops
    // the publishers and removes the temporary folder.
    void Cleanup();

    // The framework's threads count themselves in and out and end once IsExiting.
    bool IsExiting() const { return m_threads.IsExiting(); }
    void IncreaseThreadProcCounter() { m_threads.IncreaseThreadCounter(); }
    void DecreaseThreadProcCounter() { m_threads.DecreaseThreadCounter(); }

    // Subscriptions. Subscribe: the new subscription ID (1 or more), or kApNullParameter for a
    // null callback; the callback stays the caller's and must live until UnSubscribe returns.
    // UnSubscribe searches every publisher: 0, kApSubscriptionNotSupported without any
    // publisher, kApSubscriberNotFound; it returns only when no delivery still holds the
    // subscription's callback (except the calling delivery itself).
    int32_t Subscribe(enumSubscription type, const SubscriberCallback* callback);
    int32_t UnSubscribe(int32_t id);
    // Delivers the event on a thread of its own to the callbacks of the first publisher of its
    // type; 0, or kApCreateThreadFailed when the thread cannot be made.
    int32_t PublishUpdate(const CEvent& event);
    // Called by a delivery at its end.
    void EndDelivery(const std::vector<const SubscriberCallback*>& callbacks);

    // Error texts. InitializeErrorHandling fills the table anew; GetErrorTxt gives the text of
    // any code: the table's, "Concord error <code> <RPC description>" for an RPC result from
    // -1999 to -1 the table lacks, else "Please add error description for <code>".
    void InitializeErrorHandling();
    CStdStr<wchar_t> GetErrorTxt(int32_t code) const;

    // Narrow text for the server. A text holding "EFBBBF" becomes UTF-8 with its first marker
    // replaced by the bytes EF BB BF; any other text goes to the current locale's encoding, a
    // character the encoding lacks becoming '?'. The two names are not consulted. Returns 0.
    int32_t ConvertString(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& encoding,
                          const CStdStr<wchar_t>& text, std::string& result) const;
    // Appends each pair's key (locale encoding, its first "EFBBBF" as the three bytes) and its
    // value (ConvertString) to `keys` and `values`. Returns 0.
    int32_t ConvertKeyValues(const CStdStr<wchar_t>& dataSource,
                             const CStdStr<wchar_t>& encoding,
                             const std::vector<KeyValue>& pairs, std::vector<std::string>& keys,
                             std::vector<std::string>& values) const;
    CStdStr<wchar_t> GetApplicationEncoding() const;
    // Whether `name` is one of the supported server encodings ("UTF8", "Cp1252", ...).
    bool IsSupportedEncoding(const std::string& name) const;

    // Host questions. ReadMachineName keeps the old name when the host name cannot be read or
    // the locale cannot convert it. IsIP accepts "a.b.c.d" with a from 1 to 223 and b, c, d from
    // 0 to 255 (text after d is ignored); CompareIP answers the first differing number of the
    // first address minus the second's, 0 when equal. GetIPFromName resolves nothing: a dotted
    // address is stored as it is (0), any other name gives -3014 and leaves `address` alone.
    void ReadMachineName();
    CStdStr<wchar_t> GetMachineName() const { return m_strMachineName; }
    bool IsLocalHost(const CStdStr<wchar_t>& host) const;
    static bool IsIP(const CStdStr<wchar_t>& text);
    static int32_t CompareIP(const CStdStr<wchar_t>& first, const CStdStr<wchar_t>& second);
    int32_t GetIPFromName(const CStdStr<wchar_t>& name, std::string& address) const;

    // The application's temporary folder "<temporary path>/ap_tmp".
    // GetAppTmpPath: 0; -3034 without a temporary path (`path` untouched); -3040 when the path
    // is relative, or missing and `create` is false (`path` holds the base); -3039 when the base
    // cannot be made. CreateTmpFileName: `path` becomes a fresh path for `name` in the folder
    // (the folder is made owner-only when missing, an older file of that name is deleted);
    // 0, a GetAppTmpPath failure, or -3039 for a name that is not portable ("." and ".."
    // included) or a folder or file that cannot be made ready; `path` is untouched on failure.
    // CleanTmpPaths removes the folder and everything below it, never following links.
    int32_t GetAppTmpPath(CStdStr<wchar_t>& path, bool create) const;
    int32_t CreateTmpFileName(const CStdStr<wchar_t>& name, CStdStr<wchar_t>& path) const;
    void CleanTmpPaths() const;

private:
    friend struct CApplicationProcessorTestAccess;

    // Stores the host's temporary path with every backslash turned into a slash.
    void StoreTmpPath(const CStdStr<wchar_t>& path);

    bool IsHeldByDelivery(const SubscriberCallback* callback) const;

    std::vector<std::unique_ptr<CPublisher>> m_vecPublishers;  // guarded by m_mutexSubscribers
    std::map<int32_t, std::unique_ptr<CSubscriber>> m_mapSubscribers;  // guarded likewise
    int32_t m_nSubscriptionID = 0;                                     // guarded likewise
    // How many running deliveries hold each callback; guarded by m_mutexSubscribers.
    std::map<const SubscriberCallback*, int> m_mapDeliveryCallbacks;
    int m_nDeliveries = 0;  // running deliveries, guarded by m_mutexSubscribers
    std::recursive_mutex m_mutexSubscribers;
    std::condition_variable_any m_deliveryEnded;
    CMgrAPThreads m_threads;
    stAppSettings m_stSettings;
    std::map<int32_t, CStdStr<wchar_t>> m_mapErrors;
    CStdStr<wchar_t> m_strTmpPath;
    std::set<std::string> m_setEncodings;
    CStdStr<wchar_t> m_strMachineName;
};

} // namespace quarn_ap_internal_framework
