/*
 * Tests how the extension finds its own bundle, translates and converts texts, reads its list of
 * accepted description files and classifies a printer's connection from its device address. The
 * bundle is a real folder written once to a temporary place. BundleSetUp makes it known to the
 * registry for one test and clears the registration afterwards. A translation needs a main bundle,
 * a registered bundle or one passed in, so several tests first check the result without one.
 */
#include "pane/BundleHelpers.h"

#include "Bundle.h"
#include "BundleRegistry.h"
#include "StandInPrintHost.h"
#include "TempFolder.h"
#include "printers/PrinterConnection.h"
#include "printers/PrinterListFile.h"
#include "support/PDEBundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char ExtensionId[] = "com.quarn.print.pde.BAE5FD69-90C3-4427-AA63-30D99DEC2982.PInf";

std::string PropertyListText(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>\n";
}

// The extension's bundle folder in a private search folder, with English and German strings.
// The extension keeps the bundle it finds for the process, so there is one for the whole run.
class ExtensionBundle
{
public:
    static const ExtensionBundle& Get()
    {
        // Created at the first call and kept to the end of the process, so the folder still exists
        // for a bundle that was found in an earlier test.
        static const ExtensionBundle bundle;
        return bundle;
    }

    std::filesystem::path Contents() const
    {
        return m_folder.Path() / "CalderFeaturesPDE.plugin/Contents";
    }

private:
    ExtensionBundle()
    {
        const std::string contents = "CalderFeaturesPDE.plugin/Contents/";
        std::filesystem::create_directories(m_folder.Path() / contents / "Resources/en.lproj");
        std::filesystem::create_directories(m_folder.Path() / contents / "Resources/de.lproj");
        m_folder.Write(contents + "Info.plist",
                       PropertyListText(std::string("<dict><key>CFBundleIdentifier</key><string>") +
                                        ExtensionId + "</string></dict>"));
        // The number between the two names is there on purpose: entries that are not strings must
        // be skipped and must not end the list.
        m_folder.Write(contents + "PrinterList.plist",
                       PropertyListText("<dict><key>PCFILENAME</key><array><string>QNFEAT.PPD"
                                        "</string><integer>3</integer><string>QNCALDER.PPD</string>"
                                        "</array></dict>"));
        m_folder.Write(contents + "Resources/en.lproj/Localizable.strings",
                       "\"PDE Panel Title\" = \"Calder Features\";\n"
                       "\"DocumentSizeCustom\" = \"Custom Size\";\n");
        // "DocumentSizeCustom" is left out here, so with German preferred its text has to come
        // from the English file.
        m_folder.Write(contents + "Resources/de.lproj/Localizable.strings",
                       "\"PDE Panel Title\" = \"Calder-Funktionen\";\n");
    }

    TempFolder m_folder;
};

// Registers the extension's bundle folder and German before English for one test.
class BundleSetUp
{
public:
    BundleSetUp() : bundle(ExtensionBundle::Get())
    {
        // Two levels up from Contents is the folder that holds the plugin, which is what the
        // registry searches.
        BundleRegistry::AddSearchFolder(bundle.Contents().parent_path().parent_path());
        BundleRegistry::SetPreferredLanguages({"de", "en"});
    }
    // Registry and registered bundle outlive a test. Without this reset, the checks that expect no
    // bundle would depend on the order of the tests.
    ~BundleSetUp()
    {
        BundleRegistry::Reset();
        PDEBundle::InitBundle(nullptr);
    }

    const ExtensionBundle& bundle;
};

} // namespace

TEST(BundleHelpers, FindTheExtensionsBundleAndItsContents)
{
    BundleSetUp setUp;
    const std::shared_ptr<const Bundle> found = GetBundleRef();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Identifier(), ExtensionId);
    EXPECT_EQ(CreatePDEContentsURL(GetBundleID()), setUp.bundle.Contents());
    EXPECT_EQ(CreatePDEContentsURL("com.example.absent"), std::nullopt);
    EXPECT_EQ(CreateClientIdentifier(nullptr), ExtensionId) << "no suffix: the bare identifier";
    EXPECT_EQ(CreateClientIdentifier(".bidi"), std::string(ExtensionId) + ".bidi");
}

TEST(BundleHelpers, LocalizedStringOfTheMainBundleFitsOrIsMeasured)
{
    BundleSetUp setUp;
    char buffer[64] = "untouched";
    // Without a main bundle the length is 0 and the buffer is emptied, so the earlier content
    // can't be mistaken for a translation.
    EXPECT_EQ(GetLocalizedString("PDE Panel Title", buffer, sizeof buffer), 0u) << "no main bundle";
    EXPECT_STREQ(buffer, "");

    BundleRegistry::SetMainBundle(GetBundleRef());
    struct Case
    {
        const char* key;
        std::size_t size;
        std::size_t length;
        const char* text;
    };
    // The returned length leaves out the terminator. "Calder-Funktionen" has 17 characters and
    // needs 18 bytes: a size of 17 gives an empty buffer but still returns 17, from which a caller
    // can work out the size to provide. A key without translation comes back as its own text.
    const Case cases[] = {
        {"PDE Panel Title", 64, 17, "Calder-Funktionen"},
        {"DocumentSizeCustom", 64, 11, "Custom Size"},
        {"No Translation", 64, 14, "No Translation"},
        {"PDE Panel Title", 17, 17, ""}, // not shorter than the buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetLocalizedString(c.key, buffer, c.size), c.length);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST(PDEBundle, TranslatesThroughTheRegisteredOrGivenBundle)
{
    BundleSetUp setUp;
    EXPECT_TRUE(PDEBundle::CopyLocalizedCFString("PDE Panel Title").IsNull()) << "none registered";

    const std::shared_ptr<const Bundle> extension = GetBundleRef();
    // A bundle passed as an argument works before InitBundle has registered one.
    EXPECT_EQ(PDEBundle::CopyLocalizedCFString("PDE Panel Title", extension.get()),
              CFString(L"Calder-Funktionen"));
    PDEBundle::InitBundle(extension);
    // Neither the key nor a table named "BidiStrings" exists in the bundle, and the key itself is
    // returned.
    EXPECT_EQ(PDEBundle::CopyLocalizedCFStringFromFile("Absent", "BidiStrings"),
              CFString(L"Absent"));
    char buffer[32];
    EXPECT_EQ(PDEBundle::GetLocalizedString("DocumentSizeCustom", buffer, sizeof buffer), 11u);
    EXPECT_STREQ(buffer, "Custom Size");
    // "Custom Size" needs 12 bytes. Here a buffer that is too small gives 0, unlike the
    // GetLocalizedString of the bundle helpers, which returns the length.
    EXPECT_EQ(PDEBundle::GetLocalizedString("DocumentSizeCustom", buffer, 8), 0u);
    EXPECT_STREQ(buffer, "");
}

TEST(PDEBundle, ConvertsOnlyWhatFitsAndTheEncodingHolds)
{
    struct Case
    {
        const wchar_t* text;
        std::size_t size;
        TextEncoding encoding;
        bool converted;
        const char* bytes;
    };
    // The text takes 5 bytes in ISO Latin-1 and 7 in UTF-8, plus the terminator, so 7 bytes are
    // one too few. The euro sign has no code in ISO Latin-1. The literals are split before the "e"
    // because it is a hex digit and would be read as part of the escape.
    const Case cases[] = {
        {L"Gr\u00F6\u00DFe", 16, TextEncodings::IsoLatin1, true,
         "Gr\xF6\xDF"
         "e"},
        {L"Gr\u00F6\u00DFe", 16, TextEncodings::Utf8, true,
         "Gr\xC3\xB6\xC3\x9F"
         "e"},
        {L"Gr\u00F6\u00DFe", 7, TextEncodings::Utf8, false, ""}, // would need 8 bytes
        {L"\u20AC", 16, TextEncodings::IsoLatin1, false, ""},
    };
    for (const Case& c : cases) {
        // Filled afresh for each row, so a failed conversion has to empty the buffer itself.
        char buffer[16] = "untouched";
        EXPECT_EQ(PDEBundle::ConvertCFString(CFString(c.text), buffer, c.size, c.encoding),
                  c.converted);
        EXPECT_STREQ(buffer, c.bytes);
    }
}

TEST(PrinterListFile, NamesTheAcceptedPPDFilesOnlyWithItsArray)
{
    BundleSetUp setUp;
    const PrinterListFile list(setUp.bundle.Contents());
    EXPECT_TRUE(list.IsLoaded());
    const std::vector<CFString> names = list.AcceptedNames();
    EXPECT_EQ(names, (std::vector<CFString>{CFString(L"QNFEAT.PPD"), CFString(L"QNCALDER.PPD")}));

    // The key differs from the expected one in case alone, and the file then counts as not loaded
    // although it can be read.
    TempFolder folder;
    folder.Write("PrinterList.plist",
                 PropertyListText("<dict><key>pcfilename</key><array><string>X.PPD</string></array>"
                                  "</dict>"));
    const PrinterListFile withoutArray(folder.Path());
    EXPECT_FALSE(withoutArray.IsLoaded());
    EXPECT_TRUE(withoutArray.AcceptedNames().empty());
    const PrinterListFile missing(folder.Path() / "absent");
    EXPECT_FALSE(missing.IsLoaded());
}

TEST(PrinterConnection, KindFollowsTheExactScheme)
{
    struct Case
    {
        std::optional<std::string> uri;
        std::optional<std::string> scheme;
        bool usb, appleTalk, bonjour, ipp;
    };
    // The scheme is returned as written and compared with its case: "USB" is reported as the
    // scheme but matches no kind. An address without a scheme and a missing address both give no
    // scheme.
    const Case cases[] = {
        {"usb://Quarn/Calder?serial=42", "usb", true, false, false, false},
        {"USB://Quarn/Calder?serial=42", "USB", false, false, false, false},
        {"pap://*/Calder/LaserWriter", "pap", false, true, false, false},
        {"mdns://Calder._printer._tcp.local.", "mdns", false, false, true, false},
        {"ipp://10.0.0.5/ipp/print", "ipp", false, false, false, true},
        {"no scheme", std::nullopt, false, false, false, false},
        {std::nullopt, std::nullopt, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri.value_or("(no address)"));
        StandInPrintHost host;
        host.SetPrinterDeviceAddress(c.uri);
        EXPECT_EQ(CopyPrinterConnectionType(host), c.scheme);
        EXPECT_EQ(isUSBPrinterConnection(host), c.usb);
        EXPECT_EQ(isAppleTalkPrinterConnection(host), c.appleTalk);
        EXPECT_EQ(isBonjourPrinterConnection(host), c.bonjour);
        EXPECT_EQ(isIPPrinterConnection(host), c.ipp);
    }
}

TEST(PrinterConnection, HostOfADeviceAddress)
{
    struct Case
    {
        const char* uri;
        const char* host;
    };
    // User name, port and the brackets of an IPv6 address are dropped, while percent escapes and
    // the final dot stay as they are. "file:/dev/null" has no "//" and so no host, which gives an
    // empty text.
    const Case cases[] = {
        {"ipp://10.0.0.5:631/ipp/print", "10.0.0.5"},
        {"lpd://guest@calder.example/queue", "calder.example"},
        {"socket://[2001:db8::7]:9100", "2001:db8::7"},
        {"dnssd://Calder%20Features._printer._tcp.local./?uuid=1",
         "Calder%20Features._printer._tcp.local."},
        {"usb://Quarn/Calder", "Quarn"},
        {"file:/dev/null", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostOfDeviceAddress(c.uri), c.host) << c.uri;
}
