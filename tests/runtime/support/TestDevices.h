#pragma once

#include <string>

#include "TestPaths.h"

// Device description "files" the runtime's tests load without a reader: while a TestDevices
// exists, the runtime's reader builds models in code from paths of the form "mem:<name>":
//
//   mem:lx6000   "*PageSize" (A4, Letter), "*Duplex" (None, DuplexNoTumble), "*QnTintwellMode"
//                (flagged "TntwelExp"), "*QnDuplex" (False, DuplexNoTumble, DuplexTumble) in
//                "FPMedia"; "*QnPriority" (Normal, Rush; default Normal) in "FPWorkflow"; a
//                PostScript model
//   mem:pcl      as mem:lx6000, with the page-description language PCL
//   mem:corvane  as mem:lx6000, marked as the Corvane model
//
// Any other "mem:" path fails to load; a path of another form is read from disk by the model.
class TestDevices
{
public:
    TestDevices();
    ~TestDevices();

    TestDevices(const TestDevices&) = delete;
    TestDevices& operator=(const TestDevices&) = delete;

    // How many models the reader has loaded since this object was made (any thread).
    static int LoadCount();
};

// The path of a test device.
inline std::wstring Device(const std::wstring& name)
{
    return L"mem:" + name;
}

// The description file of the session tests (tests/fixtures/runtime/session.ppd): a paper
// catalog, a "Dynamic" and a "TntwelExp" control, and "*MediaType" Heavyweight and "*Duplex"
// DuplexTumble forbidding each other.
inline std::wstring SessionDevice()
{
    const std::string path = FixturesDir() + "/runtime/session.ppd";
    return std::wstring(path.begin(), path.end());
}
