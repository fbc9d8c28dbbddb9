#include "pane/BundleHelpers.h"

#include "Bundle.h"
#include "BundleRegistry.h"
#include "Settings.h"

#include <cstring>
#include <map>

namespace {

constexpr char BundleIdentifier[] = "com.quarn.print.pde.BAE5FD69-90C3-4427-AA63-30D99DEC2982.PInf";
constexpr char PostscriptDataFilePrefix[] = "Quarn.PSData.";
constexpr char NibFileName[] = "PDEProject";
constexpr char DefaultStringsTable[] = "Localizable";

} // namespace

const char* GetBundleID()
{
    return BundleIdentifier;
}

std::shared_ptr<const Bundle> GetBundleRef()
{
    return MyGetBundleLocal(BundleIdentifier);
}

std::string CreatePostscriptDataFileKey()
{
    return std::string(PostscriptDataFilePrefix) + BundleIdentifier;
}

std::string CreateNIBFileName()
{
    return NibFileName;
}

std::string CreateClientIdentifier(const char* suffix)
{
    return std::string(BundleIdentifier) + (suffix != nullptr ? suffix : "");
}

void GetCreatorID(uint32_t* creator)
{
    if (creator != nullptr)
        *creator = FourCharTag("QnPD");
}

std::shared_ptr<const Bundle> MyGetBundleLocal(const std::string& identifier)
{
    static std::map<std::string, std::shared_ptr<const Bundle>> found;
    auto known = found.find(identifier);
    if (known != found.end())
        return known->second;
    std::shared_ptr<const Bundle> bundle = BundleRegistry::Find(identifier);
    if (bundle)
        found.emplace(identifier, bundle);
    return bundle;
}

std::optional<std::filesystem::path> CreatePDEContentsURL(const std::string& identifier)
{
    std::shared_ptr<const Bundle> bundle = MyGetBundleLocal(identifier);
    if (!bundle)
        return std::nullopt;
    return bundle->ContentsFolder();
}

std::size_t GetLocalizedString(const char* key, char* buffer, std::size_t size)
{
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    std::shared_ptr<const Bundle> main = BundleRegistry::MainBundle();
    if (key == nullptr || !main)
        return 0;
    const std::string text =
        main->Translation(key, DefaultStringsTable, BundleRegistry::PreferredLanguages())
            .value_or(key);
    if (buffer != nullptr && text.size() < size)
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    return text.size();
}
