/*
 * Replaces the runtime's device description reader with one that builds small models in code for
 * "mem:" paths and passes other paths to the model's own file loader. Creating a TestDevices
 * installs the reader and destroying it installs null. The load counter is shared by the whole
 * process, so a new object restarts it for everyone.
 */
#include "TestDevices.h"

#include "JPDeviceReader.h"
#include "QnControlInfo.h"
#include "QnOptionControl.h"

#include <atomic>

namespace {

std::atomic<int> g_loads{0};

// Adds a pick-one control to the "FPMedia" group, with the keyword and each key doubling as their
// own display text. Options keep the order given.
void AddOptions(QnControlInfo& model, const wchar_t* keyword, const wchar_t* flags,
                std::initializer_list<const wchar_t*> keys)
{
    QnControl* control =
        model.CreateControl(L"FPMedia", UITypePickOne, flags, KeyValue(keyword, keyword), false);
    auto* options = QnControlInfo::ToOptionControl(control);
    for (const wchar_t* key : keys)
        options->AddOption(KeyValue(key, key), /*atFront=*/false);
}

int32_t ReadTestDevice(QnControlInfo& model, const std::wstring& path)
{
    // A path shorter than four characters compares unequal too, so an empty path also goes to
    // LoadFile.
    if (path.compare(0, 4, L"mem:") != 0)
        return model.LoadFile(path); // a description file on disk
    const bool known = path == L"mem:lx6000" || path == L"mem:pcl" || path == L"mem:corvane";
    // Returns before anything is added, so an unknown name leaves the model untouched.
    if (!known)
        return kModelResultFailed;
    model.CreateGroup(KeyValue(L"FPMedia", L"Media"), /*atFront=*/false);
    AddOptions(model, L"*PageSize", L"", {L"A4", L"Letter"});
    AddOptions(model, L"*Duplex", L"", {L"None", L"DuplexNoTumble"});
    AddOptions(model, L"*QnTintwellMode", L"TntwelExp", {L"Off", L"On"});
    AddOptions(model, L"*QnDuplex", L"", {L"False", L"DuplexNoTumble", L"DuplexTumble"});
    model.CreateGroup(KeyValue(L"FPWorkflow", L"Workflow"), /*atFront=*/false);
    QnControl* priority = model.CreateControl(L"FPWorkflow", UITypePickOne, L"",
                                              KeyValue(L"*QnPriority", L"Priority"), false);
    auto* priorities = QnControlInfo::ToOptionControl(priority);
    priorities->AddOption(KeyValue(L"Normal", L"Normal"), /*atFront=*/false);
    priorities->AddOption(KeyValue(L"Rush", L"Rush"), /*atFront=*/false);
    priorities->SetPPDDefault(L"Normal", L"Normal");
    if (path == L"mem:pcl")
        model.SetPdl(PdlPcl);
    if (path == L"mem:corvane")
        model.SetQnSpecialOption(L"*Corvane", L"True");
    // Reached only by models built here; paths read from disk or refused have returned earlier and
    // are not counted.
    ++g_loads;
    return kModelResultOk;
}

} // namespace

TestDevices::TestDevices()
{
    // Reset before the reader is installed, so no load through it is lost from the count.
    g_loads = 0;
    SetDeviceDescriptionReader(ReadTestDevice);
}

TestDevices::~TestDevices()
{
    SetDeviceDescriptionReader(nullptr);
}

int TestDevices::LoadCount()
{
    return g_loads;
}
