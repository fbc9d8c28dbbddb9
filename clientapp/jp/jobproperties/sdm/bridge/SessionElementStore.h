#pragma once

class CJPXMLInputData;
class SessionElement;

// The storing rules of the host session format that both session readers apply: each element by
// its depth, its name and its parent's name (root "JPData", "JPJobData" or "JPServerData";
// "Configuration" or "JobConfiguration" at depth 1; "JobProperties" at depth 2 with their
// "KeyValue" settings at depth 3; "KeyValue" locked keys under "ListOfLockedVPkeys"). Other
// elements and attributes are passed over; nothing deeper than depth 3 is ever stored.
class SessionElementStore
{
public:
    // The deepest level that holds anything of the format.
    static constexpr int DeepestStoredDepth = 3;

    // `readsConnectionFlags`: the configuration also sets the record's "UseConnection" and
    // "GetOutsidePPDSettings" flags.
    SessionElementStore(CJPXMLInputData& data, bool readsConnectionFlags)
        : m_data(data), m_readsConnectionFlags(readsConnectionFlags)
    {}

    void Save(const SessionElement& element, int depth);

private:
    void SaveRoot(const SessionElement& element);
    void SaveConfiguration(const SessionElement& element);
    void SaveJob(const SessionElement& element);
    void SaveLockedKey(const SessionElement& element);
    void SaveJobSetting(const SessionElement& element);

    CJPXMLInputData& m_data; // not owned
    const bool m_readsConnectionFlags;
};
