/*
 * Tests loading a property list on construction, from a folder and a name, a full path or a path
 * below the home folder, and saving a list as XML. Failures show as a null list, with a status
 * only where file access or saving failed.
 */
#include "PropertyListFile.h"

#include "MacStatus.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr char PrinterList[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>PCFILENAME</key>
    <array><string>ABC.PPD</string></array>
</dict>
</plist>
)";

std::string FirstName(plist_t root)
{
    plist_t names = plist_dict_get_item(root, "PCFILENAME");
    char* text = nullptr;
    plist_get_string_val(plist_array_get_item(names, 0), &text);
    // The text stays null if no string was read, which gives an empty name.
    std::string name = text ? text : "";
    std::free(text);
    return name;
}

// Points HOME at a folder for the life of the object.
class HomeAt
{
public:
    explicit HomeAt(const std::filesystem::path& home)
    {
        // Copied before setenv, which may invalidate the pointer.
        if (const char* old = std::getenv("HOME"))
            m_old = old;
        setenv("HOME", home.c_str(), 1);
    }
    ~HomeAt() { setenv("HOME", m_old.c_str(), 1); }

private:
    std::string m_old;
};

} // namespace

TEST(PropertyListFile, ReadsAFileInAFolder)
{
    TempFolder temp;
    temp.Write("PrinterList.plist", PrinterList);
    const PropertyListFile file(temp.Path(), "PrinterList.plist", /*flag=*/false);
    ASSERT_NE(file.List(), nullptr);
    EXPECT_TRUE(file.IsLoaded());
    EXPECT_EQ(FirstName(file.List()), "ABC.PPD");
}

TEST(PropertyListFile, APathIsTakenInsideTheHomeFolder)
{
    TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "Library/Preferences");
    temp.Write("Library/Preferences/x.plist", PrinterList);
    // HOME must point to the folder before the file object is made, since the constructor resolves
    // the path.
    HomeAt home(temp.Path());
    const PropertyListFile file("/Library/Preferences/x.plist", /*flag=*/true);
    // The leading slash does not make the path absolute here: it is appended to the home folder.
    EXPECT_EQ(file.Url(), temp.Path() / "Library/Preferences/x.plist");
    EXPECT_EQ(FirstName(file.List()), "ABC.PPD");
}

TEST(PropertyListFile, SaveWritesAnXmlPropertyListThatReadsBack)
{
    TempFolder temp;
    PropertyListFile file(temp.Path() / "settings.plist", false);
    EXPECT_EQ(file.List(), nullptr);
    EXPECT_EQ(file.LastError(), MacStatus::FileNotFoundErr);

    PropertyList array(plist_new_array());
    plist_array_append_item(array.get(), plist_new_string("10.0.0.1"));
    ASSERT_TRUE(file.Save(array.get()));
    const PropertyListFile again(temp.Path() / "settings.plist", false);
    ASSERT_EQ(plist_get_node_type(again.List()), PLIST_ARRAY);
    EXPECT_EQ(plist_array_get_size(again.List()), 1u);

    EXPECT_FALSE(file.Save(nullptr));
    // Without a list there is nothing to write, and the status is the one for lack of memory.
    EXPECT_EQ(file.LastError(), MacStatus::MemFullErr);
}

TEST(PropertyListFile, BytesThatAreNoPropertyListGiveNoList)
{
    TempFolder temp;
    PropertyListFile file(temp.Write("broken.plist", "<plist><dict><key>"), false);
    EXPECT_EQ(file.List(), nullptr);
    EXPECT_FALSE(file.IsLoaded());
    // The file itself was read, so no error is set. Callers must look at List or IsLoaded to
    // notice unusable content.
    EXPECT_EQ(file.LastError(), MacStatus::NoErr);
}
