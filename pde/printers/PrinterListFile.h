#pragma once

#include "CFString.h"
#include "PropertyListFile.h"

#include <filesystem>
#include <vector>

// "PrinterList.plist" of a folder (the bundle's "Contents"): its root dictionary's "PCFILENAME"
// array names the PPD files the extension accepts. Loaded only when that array exists. Read only.
class PrinterListFile : public PropertyListFile
{
public:
    explicit PrinterListFile(const std::filesystem::path& folder);

    // The array's strings in order (other elements are passed over); empty when not loaded.
    std::vector<CFString> AcceptedNames() const;

private:
    plist_t m_fileNames = nullptr; // inside the list the base owns
};
