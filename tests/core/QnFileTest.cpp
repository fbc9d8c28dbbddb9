/*
 * Runs QnFile against real files: decoding bytes to wide text, buffer sizing, failure codes and
 * writing. In the reading tests, Write puts exact bytes on disk, a QnFile is built on the path,
 * and ReadText or a direct call brings back wide text or a result code to compare with literals.
 * Tests share nothing on disk, because the fixture makes a new temporary folder for each of them.
 * The fixture's UTF-8 locale has to be in force first, since text without a usable declaration and
 * text being written both depend on the local encoding.
 */
#include "QnFile.h"

#include "FileContents.h"
#include "QnModelResult.h"
#include "ScopedLocale.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

class QnFileTest : public testing::Test
{
protected:
    // An assertion that fails here skips the test body, but GoogleTest still calls TearDown. That
    // is why m_folder is assigned last: it stays empty until a folder really exists. mkdtemp
    // replaces the six X's in place, so it needs a writable string, and the finished name is read
    // from that same string.
    void SetUp() override
    {
        ASSERT_TRUE(m_locale.IsSet());
        std::string pattern = (fs::temp_directory_path() / "QnFileTest.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    // The folder is the test's own, made fresh by SetUp.
    void TearDown() override
    {
        // The overload taking an error code keeps a failed removal from throwing out of TearDown.
        std::error_code error;
        if (!m_folder.empty())
            fs::remove_all(m_folder, error);
    }

    fs::path Write(const std::string& name, const std::string& bytes) const
    {
        const fs::path path = m_folder / name;
        // The stream is a temporary that is destroyed at the end of this statement, so the bytes
        // are flushed and the file closed before the path is handed back. Binary mode and the
        // string's own length keep every byte as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The file's text as QnFile reads it; empty when reading fails.
    static std::wstring ReadText(const fs::path& path)
    {
        QnFile file(path.wstring());
        std::unique_ptr<wchar_t[]> buffer;
        int32_t bytesRead = 0;
        if (file.ReadFileIntoBuffer(buffer, bytesRead) != 0)
            return L"";
        // The string is built up to the first terminator, not from bytesRead, so this relies on
        // ReadFileIntoBuffer ending the text with a null character.
        return buffer.get();
    }

    // Built with the fixture object and so already in place when SetUp checks it; it outlives
    // TearDown as well.
    ScopedLocale m_locale{LC_ALL, "en_US.UTF-8"};
    fs::path m_folder;
};

} // namespace

TEST_F(QnFileTest, ReadsUtf8WhereverTheDeclarationNamesIt)
{
    struct Case
    {
        const char* declaration;
        bool isUtf8;
    };
    // The second Latin 1 case has the name UTF-8 later on the same line, after the encoding's own
    // name, and it must not count. The spellings utf-8 and Utf8 must count.
    const Case cases[] = {
        {"*LanguageEncoding: UTF-8", true},          // "UTF-8" at 19 bytes after the '*'
        {"*LanguageEncoding: \"UTF-8\"", true},      // 20
        {"*LanguageEncoding:   utf-8", true},        // 21
        {"*LanguageEncoding:    UTF-8", true},       // 22
        {"*LanguageEncoding:\t\t\t\t\tUTF-8", true}, // 23
        {"*LanguageEncoding:          Utf8", true},
        {"*LanguageEncoding: ISOLatin1", false},
        {"*LanguageEncoding: ISOLatin1 *% not UTF-8", false},
        {"*LanguageVersion: utf-8", true}, // no declaration: the local encoding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        const fs::path path = Write("utf8.ppd", std::string("*PPD-Adobe: \"4.3\"\n") +
                                                    c.declaration + "\n*Text: \"\xC3\xA9\"\n");
        const std::wstring text = ReadText(path);
        // The bytes C3 A9 tell the two decodings apart: as UTF-8 they are the one character
        // U+00E9, as ISO Latin 1 the two characters U+00C3 U+00A9. Searching with the quotes
        // included makes sure the value holds nothing else.
        EXPECT_NE(text.find(c.isUtf8 ? L"\"\u00E9\"" : L"\"\u00C3\u00A9\""), std::wstring::npos)
            << testing::PrintToString(text);
    }
}

TEST_F(QnFileTest, DecodesOtherEncodingsByTheirDeclaration)
{
    struct Case
    {
        const char* encoding;
        std::string bytes;
        const wchar_t* text;
    };
    // Each row has bytes that mean something else in another encoding. In JIS83-RKSJ the pair 82
    // A0 is one kana, while the single byte 5C must stay a backslash. In WindowsANSI 80 is the
    // euro sign and 81 has no character, so it reads as U+FFFD. An unknown name still gives U+00E9
    // for E9.
    const Case cases[] = {
        {"ISOLatin1", "caf\xE9", L"caf\u00E9"},
        {"JIS83-RKSJ", "\x82\xA0\\", L"\u3042\\"},
        {"WindowsANSI", "\x80\x81", L"\u20AC\uFFFD"},
        {"MacStandard", "\x8E\xA5", L"\u00E9\u2022"},
        {"Unknown", "\xE9", L"\u00E9"},
        {nullptr, "\xE9", L"\u00E9"}, // no declaration and not UTF-8 text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding == nullptr ? "(none)" : c.encoding);
        // A null encoding leaves the whole declaration line out, which differs from declaring an
        // unknown name.
        const std::string declaration =
            c.encoding == nullptr ? "" : "*LanguageEncoding: " + std::string(c.encoding) + "\n";
        const std::string head = "*PPD-Adobe: \"4.3\"\n" + declaration + "*Text: \"";
        const fs::path path = Write("encoded.ppd", head + c.bytes + "\"\n");
        const std::wstring text = ReadText(path);
        EXPECT_NE(text.find(std::wstring(L"\"") + c.text + L"\""), std::wstring::npos)
            << testing::PrintToString(text);
    }
}

TEST_F(QnFileTest, ReadsALatin1DescriptionFile)
{
    // The hexadecimal form <E9> inside an option's text must come through as written, while raw
    // accented bytes are decoded. The last check shows that no byte fell back to the replacement
    // character.
    const std::wstring text = ReadText(fs::path(FixturesDir()) / "latin1-accents.ppd");
    EXPECT_NE(text.find(L"*ModelName: \"Calder S\u00E9rie 7\""), std::wstring::npos);
    EXPECT_NE(text.find(L"*PageSize A4/A4 <E9>troit:"), std::wstring::npos);
    EXPECT_NE(text.find(L"*Duplex None/D\u00E9sactiv\u00E9:"), std::wstring::npos);
    EXPECT_EQ(text.find(L'\uFFFD'), std::wstring::npos);
}

TEST_F(QnFileTest, SizesTheBufferAtOneAndAHalfCharactersPerByte)
{
    struct Case
    {
        std::size_t bytes;
        int32_t capacity;
    };
    // The small sizes show the lower bound: there is always room for each byte plus a terminator.
    // One byte gives 2, not 1, and three bytes give 4 either way, because 4.5 is rounded down.
    // From there on the factor decides, as with 1000 and 1500.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {1000, 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        QnFile file(Write("sized.txt", std::string(c.bytes, 'x')).wstring());
        int32_t capacity = 0;
        EXPECT_EQ(file.GetFileSize(capacity), 0);
        EXPECT_EQ(capacity, c.capacity);
    }
}

TEST_F(QnFileTest, ReadsAOneByteFileAndFailsOnAnEmptyOne)
{
    QnFile oneByte(Write("one.txt", "x").wstring());
    std::unique_ptr<wchar_t[]> buffer;
    int32_t bytesRead = 0;
    ASSERT_EQ(oneByte.ReadFileIntoBuffer(buffer, bytesRead), 0);
    EXPECT_EQ(bytesRead, 1);
    EXPECT_EQ(buffer[0], L'x');
    EXPECT_EQ(buffer[1], L'\0');

    // An empty file has a valid size, with a capacity of 1, yet reading it is reported as a
    // failure.
    QnFile empty(Write("empty.txt", "").wstring());
    EXPECT_EQ(empty.ReadFileIntoBuffer(buffer, bytesRead), kModelResultFailed);
}

TEST_F(QnFileTest, ReportsFailureForEachMissingPrerequisite)
{
    QnFile noPath(L"");
    EXPECT_EQ(noPath.OpenFile(QnAccessRead), kModelResultFailed);
    EXPECT_EQ(noPath.CreateFile(), kModelResultFailed);
    EXPECT_EQ(noPath.DeleteFile(), kModelResultFailed);

    // None of the opens succeeds, so the close and write calls below run without an open file and
    // must report that. Update mode must not create the file either.
    QnFile missing((m_folder / "missing.ppd").wstring());
    int32_t capacity = 0;
    EXPECT_EQ(missing.OpenFile(QnAccessRead), kModelResultFailed);
    EXPECT_EQ(missing.OpenFile(QnAccessUpdate), kModelResultFailed);
    EXPECT_EQ(missing.GetFileSize(capacity), kModelResultFailed);
    EXPECT_EQ(missing.DeleteFile(), kModelResultFailed);
    EXPECT_EQ(missing.CloseFile(), kModelResultFailed);
    EXPECT_EQ(missing.WriteString(L"text"), kModelResultFailed);
    EXPECT_EQ(missing.WriteNumber(1), kModelResultFailed);

    QnFile existing(Write("existing.txt", "x").wstring());
    // The file exists and is readable, so only the mode value 3 can cause this failure.
    EXPECT_EQ(existing.OpenFile(static_cast<Qn_ACCESSMODE>(3)), kModelResultFailed);

    QnFile folder(m_folder.wstring());
    std::unique_ptr<wchar_t[]> buffer;
    EXPECT_EQ(folder.ReadFileIntoBuffer(buffer, capacity), kModelResultFailed);
}

// A FIFO without a writer used to block the reader (and with it the session's loader) for ever.
TEST_F(QnFileTest, RefusesWhatIsNotARegularFileWithoutWaiting)
{
    const fs::path fifo = m_folder / "device.ppd";
    // Opening a FIFO for reading normally waits for a writer, so a regression here shows as a
    // hanging test and not as a failed check.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {fifo, m_folder, fs::path("/dev/null")}) {
        SCOPED_TRACE(path.string());
        for (const Qn_ACCESSMODE mode : {QnAccessRead, QnAccessUpdate}) {
            // A new QnFile for each attempt keeps the state left by one refusal from deciding the
            // next.
            QnFile file(path.wstring());
            EXPECT_EQ(file.OpenFile(mode), kModelResultFailed);
        }
        QnFile file(path.wstring());
        std::unique_ptr<wchar_t[]> buffer;
        int32_t bytesRead = 0;
        EXPECT_EQ(file.ReadFileIntoBuffer(buffer, bytesRead), kModelResultFailed);
    }
}

TEST_F(QnFileTest, RefusesAFilePastTheSizeLimit)
{
    const fs::path path = Write("large.ppd", "*PPD-Adobe: \"4.3\"\n");
    int32_t capacity = 0;
    // The limit is inclusive: exactly MaxFileBytes is accepted and one byte more is refused.
    fs::resize_file(path, QnFile::MaxFileBytes);
    EXPECT_EQ(QnFile(path.wstring()).GetFileSize(capacity), 0);
    fs::resize_file(path, QnFile::MaxFileBytes + 1); // sparse: no disk space is used
    EXPECT_EQ(QnFile(path.wstring()).GetFileSize(capacity), kModelResultFailed);
}

TEST_F(QnFileTest, WritesLocalTextQuotedStringsAndNumbers)
{
    const fs::path path = m_folder / "written.xml";
    QnFile file(path.wstring());
    ASSERT_EQ(file.OpenFile(QnAccessWrite), 0);
    // Writing an empty string succeeds and adds nothing, as the expected contents below show.
    EXPECT_EQ(file.WriteString(L""), 0);
    EXPECT_EQ(file.WriteQuotedString(L"abc"), 0);
    EXPECT_EQ(file.WriteNumber(-12), 0);
    EXPECT_EQ(file.WriteString(L"\u00E9"), 0);
    // The string has three characters, but writing stops at the embedded null, so only the first a
    // reaches the file.
    EXPECT_EQ(file.WriteString(std::wstring(L"a\0b", 3)), 0);
    EXPECT_EQ(file.CloseFile(), 0);
    // The literal is split because a hexadecimal escape takes every hex digit that follows: \xA9a
    // would be read as one escape.
    EXPECT_EQ(FileContents(path), "\"abc\"-12\xC3\xA9"
                               "a");

    EXPECT_EQ(file.DeleteFile(), 0);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(QnFileTest, ReadsBackTheXmlItWrote)
{
    const std::wstring xml = L"<?xml version=\"1.0\" standalone=\"no\" ?>\n"
                             L"<Preset Name=\"Qualit\u00E9 \u5370\u5237\"/>\n";
    const fs::path path = m_folder / "presets.xml";
    {
        // This scope ends without CloseFile, so the text must be complete on disk once the QnFile
        // is destroyed; ReadText opens the file straight afterwards.
        QnFile file(path.wstring());
        ASSERT_EQ(file.CreateFile(), 0);
        ASSERT_EQ(file.WriteString(xml), 0);
    }
    EXPECT_EQ(ReadText(path), xml);
}

TEST_F(QnFileTest, OpensItsPathAsUtf8Bytes)
{
    // The expected name is spelled in bytes and the QnFile path in wide characters, so the test
    // passes only if U+00E9 becomes C3 A9 in the file system.
    const fs::path path = m_folder / "caf\xC3\xA9.ppd";
    QnFile file((m_folder.wstring() + L"/caf\u00E9.ppd"));
    ASSERT_EQ(file.CreateFile(), 0);
    EXPECT_EQ(file.CloseFile(), 0);
    EXPECT_TRUE(fs::exists(path));
}
