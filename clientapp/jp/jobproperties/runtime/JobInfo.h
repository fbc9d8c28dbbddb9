#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSDMData;
class JPJob;
struct CJobData;

// Classifies the jobs a host hands in: reads their attributes ("ID", "title", "pdl", "device
// index", "status", raster, master and imposition attributes) and sets each new job's flags
// once. Holds no data; every operation but CreateJob is a pure test of its arguments.
class JobInfo
{
public:
    virtual ~JobInfo() = default;

    static bool IsPostcriptOrPDFJob(const CStdStr<wchar_t>& pdl);
    static bool IsPCLJob(const CStdStr<wchar_t>& pdl);
    // "ppml", "vps", "vipp", "vpc" or "qdm", letter case ignored.
    static bool IsVDPJobType(const CStdStr<wchar_t>& pdl);
    static bool IsVDPJob(const CStdStr<wchar_t>& pdl, bool vdpImpose);
    // Whether a master value names a Looseleaf 2 master: not empty, not "None", and not
    // starting with the Looseleaf 1 prefix (letter case ignored).
    static bool IsLooseleaf2OptionKey(const CStdStr<wchar_t>& value,
                                      const CStdStr<wchar_t>& prefix);
    // Whether the attribute named by the option key without its first character holds a master
    // value. The pair's value is not used.
    static bool IsLooseleafJob(const std::vector<KeyValue>& attributes, const KeyValue& keyPair);
    // Whether a master attribute names a Looseleaf 2 master; on a hit `create` tells whether it
    // was the create-master attribute, otherwise it is left as it was.
    static bool IsLooseleaf2Job(const std::vector<KeyValue>& attributes, bool& create);
    static bool IsRippedJob(const std::vector<KeyValue>& attributes);

    // A new job numbered `number` from the host's attributes, classified with the server data
    // set's user name and the server's feature flags.
    std::unique_ptr<JPJob> CreateJob(int32_t number, std::vector<KeyValue> attributes,
                                     const CSDMData& data, const CJobData& features) const;
};
