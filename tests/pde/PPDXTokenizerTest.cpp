/*
 * Runs the tokenizer and the two value readers of PPDX on short texts and checks both what they
 * store and where they stop. NextToken works on a PPDStream over one line, and a second call
 * collects what the first left. The value readers also need a file, because a value can go on over
 * further lines; ReadValue sets that up, and Quoted and PostScript choose the reader.
 */
#include "PPDX.h"

#include "FileRef.h"
#include "HeaderReader.h"
#include "PPDFile.h"
#include "PPDFileStream.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct ReadResult
{
    std::size_t returned;
    std::string bytes;     // the buffer's first `returned` bytes
    std::string nextLine;  // what the file delivers after the read
};

// Reads a value from the first line of a file, with the file as the reader's current stream:
// the first token is taken, then the reader runs on the rest of the line.
template <typename Reader>
ReadResult ReadValue(const std::string& file, std::size_t size, Reader read)
{
    TempFolder temp;
    HeaderReader ppd(temp.Write("value.ppd", file), nullptr);
    PPDFileStream stream(ppd.GetFile());
    // A value that goes on past its first line is read from the current stream, so this must be
    // set before the reader runs.
    ppd.SetCurrentStream(&stream);
    char line[kLineSizeLimit];
    stream.GetLine(line);
    PPDStream lineStream(line, std::strlen(line));
    char token[kLineSizeLimit];
    // The delimiter is consumed with the token: from *ModelName: "Foo" this takes "*ModelName" and
    // the colon, and the reader starts at the blank before the quote.
    PPDX::NextToken(lineStream, token, kMainKeywordDelimiters, /*trim=*/true);

    // One guard byte past the reader's buffer shows a write beyond it.
    std::string buffer(size + 1, '#');
    ReadResult result;
    result.returned = read(ppd, lineStream, buffer.data(), size);
    EXPECT_EQ(buffer[size], '#') << "wrote past a buffer of " << size << " bytes";
    result.bytes = buffer.substr(0, result.returned);
    // The line buffer is reused once the reader is done with the rest of the first line; what
    // arrives now shows how far the reader went.
    result.nextLine = stream.GetLine(line) ? line : "<end>";
    // The stream is declared after ppd and so destroyed before it; ppd must not keep a pointer to
    // it.
    ppd.SetCurrentStream(nullptr);
    return result;
}

ReadResult Quoted(const std::string& file, std::size_t size = 256)
{
    return ReadValue(file, size, [](PPDX& ppd, PPDStream& line, char* buffer, std::size_t n) {
        return ppd.GetQuotedString(line, buffer, n);
    });
}

ReadResult PostScript(const std::string& file, std::size_t size = 4096)
{
    return ReadValue(file, size, [](PPDX& ppd, PPDStream& line, char* buffer, std::size_t n) {
        return ppd.GetPostscriptString(line, buffer, n);
    });
}

} // namespace

TEST(NextToken, TakesTextUpToADelimiter)
{
    struct Case
    {
        const char* line;
        const char* delimiters;
        bool trim;
        bool result;
        const char* token;
        const char* rest;
    };
    // A true result means that bytes were read before the stop, not that text is left: "   :x"
    // gives true with an empty token after trimming, while ":abc" gives false though its colon is
    // consumed. Null delimiters still stop at a line end, and "\r\n" is taken as one. The \xff
    // literal is split because the "a" after it would count as a hex digit.
    const Case cases[] = {
        {":abc", kMainKeywordDelimiters, true, false, "", "abc"},
        {"*PageSize A4/A4: \"x\"", kMainKeywordDelimiters, true, true, "*PageSize", "A4/A4: \"x\""},
        {"A4/ISO A4: \"x\"", kOptionKeywordDelimiters, true, true, "A4", "ISO A4: \"x\""},
        {"  spaced out  :x", kTranslationStringDelimiters, true, true, "spaced out", "x"},
        {"  spaced out  :x", kTranslationStringDelimiters, false, true, "  spaced out  ", "x"},
        {"   :x", kTranslationStringDelimiters, true, true, "", "x"},
        {"ab\r\ncd", nullptr, false, true, "ab", "cd"},
        {"ab\rcd", nullptr, false, true, "ab", "cd"},
        {"True|Prop:x", kFlagKeywordDelimiters, true, true, "True", "Prop:x"},
        {"Fran\xff" "ais:x", kMainKeywordDelimiters, true, true, "Fran\xff" "ais", "x"},
        {"", kMainKeywordDelimiters, true, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PPDStream stream(c.line, std::strlen(c.line));
        char token[kLineSizeLimit];
        EXPECT_EQ(PPDX::NextToken(stream, token, c.delimiters, c.trim), c.result);
        EXPECT_STREQ(token, c.token);
        char rest[kLineSizeLimit] = {};
        PPDX::NextToken(stream, rest, nullptr, false);
        EXPECT_STREQ(rest, c.rest);
    }
}

// A NUL byte stays in the buffer but ends the token's text, which trimming sees up to it.
TEST(NextToken, TrimsTheTextUpToANulByte)
{
    struct Case
    {
        std::string line;
        const char* token;
    };
    const Case cases[] = {
        {std::string("  ab\0cd  :x", 11), "ab"},
        {std::string("\0 ab :x", 7), ""},
        {std::string(" a \0:x", 6), "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        PPDStream stream(c.line.data(), c.line.size());
        char token[kLineSizeLimit];
        EXPECT_TRUE(PPDX::NextToken(stream, token, kTranslationStringDelimiters, /*trim=*/true));
        EXPECT_STREQ(token, c.token);
        char rest[kLineSizeLimit] = {};
        PPDX::NextToken(stream, rest, nullptr, false);
        EXPECT_STREQ(rest, "x");
    }
}

TEST(NextToken, StoresAt255BytesAndLeavesTheRest)
{
    const std::string line = std::string(300, 'k') + ":v";
    PPDStream stream(line.data(), line.size());
    char token[kLineSizeLimit];
    ASSERT_TRUE(PPDX::NextToken(stream, token, kMainKeywordDelimiters, true));
    // The token is full before any delimiter is met, so no byte is skipped: the second call gets
    // the other 300 - 255 = 45 bytes.
    EXPECT_EQ(std::strlen(token), 255u);
    ASSERT_TRUE(PPDX::NextToken(stream, token, kMainKeywordDelimiters, true));
    EXPECT_EQ(std::string(token), std::string(45, 'k'));
}

TEST(GetQuotedString, ReadsValuesOnOneOrMoreLines)
{
    struct Case
    {
        const char* file;
        std::size_t returned;
        std::string bytes;
        const char* nextLine;
    };
    // Each line with text adds that text and a NUL, both counted: "Foo" and "bar" give 4 + 4 = 8.
    // A blank line adds nothing. The keyword line that ends an open value is consumed, so "*After"
    // comes next. An empty value returns 0, and so does one cut off by the end of the file.
    const Case cases[] = {
        {"*ModelName: \"Foo Bar\"\n*Next\n", 8, std::string("Foo Bar") + '\0', "*Next"},
        {"*PCFileName: \"\"\n*Next\n", 0, "", "*Next"},
        {"*ModelName: \"Foo\nbar\"\n*Next\n", 8, std::string("Foo\0bar\0", 8), "*Next"},
        {"*ModelName: \"Foo\n\n*Next\n*After\n", 4, std::string("Foo\0", 4), "*After"},
        // Without a quote the value is looked for on the next lines; a keyword line ends it.
        {"*ModelName: Foo\n*Next\n*After\n", 1, std::string(1, '\0'), "*After"},
        {"*ModelName: \"Foo", 0, "", "<end>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ReadResult result = Quoted(c.file);
        EXPECT_EQ(result.returned, c.returned);
        EXPECT_EQ(result.bytes, c.bytes);
        EXPECT_EQ(result.nextLine, c.nextLine);
    }
}

TEST(GetQuotedString, CutsAtTheBufferSize)
{
    // The count stops at the size minus one. On one line that is 15 bytes of text; over two lines
    // it is "abc", its NUL and 11 bytes of the second line.
    const ReadResult sameLine = Quoted("*ModelName: \"" + std::string(40, 'm') + "\"\n", 16);
    EXPECT_EQ(sameLine.returned, 15u);
    EXPECT_EQ(sameLine.bytes, std::string(15, 'm'));
    const ReadResult nextLine = Quoted("*ModelName: \"abc\n" + std::string(40, 'm') + "\"\n", 16);
    EXPECT_EQ(nextLine.returned, 15u);
    EXPECT_EQ(nextLine.bytes, std::string("abc") + '\0' + std::string(11, 'm'));
}

TEST(GetPostscriptString, JoinsLinesWithLineFeeds)
{
    struct Case
    {
        const char* file;
        std::string bytes;
        const char* nextLine;
    };
    // Blank lines are dropped and a leading "*%" is stripped, so the third value becomes
    // "a\nb\nc\n". A keyword line ends an open value, is consumed and leaves one more line feed.
    // Unlike GetQuotedString, the end of the file keeps what was read, and a value without a quote
    // leaves the next line alone.
    const Case cases[] = {
        {"*A: \"a\"\n*Next\n", "a\n", "*Next"},
        {"*A: \"a\nb\nc\"\n*Next\n", "a\nb\nc\n", "*Next"},
        {"*A: \"a\n\n*%b\nc\"\n*Next\n", "a\nb\nc\n", "*Next"},
        {"*A: \"a\n*Next\n*After\n", "a\n\n", "*After"},
        {"*A: \"a\nb", "a\nb\n", "<end>"},
        {"*A: \"\"\n*Next\n", "", "*Next"},
        {"*A: no quote\n*Next\n", "", "*Next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ReadResult result = PostScript(c.file);
        EXPECT_EQ(result.returned, c.bytes.size());
        EXPECT_EQ(result.bytes, c.bytes);
        EXPECT_EQ(result.nextLine, c.nextLine);
    }
}

TEST(GetPostscriptString, NeverExceedsItsBuffer)
{
    // Full on the value's own line: the rest of the line is left.
    const ReadResult firstLine = PostScript("*A: \"" + std::string(40, 'p') + "\"\n*Next\n", 16);
    EXPECT_EQ(firstLine.returned, 16u);
    EXPECT_EQ(firstLine.bytes, std::string(15, 'p') + "\n");
    EXPECT_EQ(firstLine.nextLine, "*Next");

    // A buffer of one byte holds the line feed alone.
    for (const char* value : {"*A: \"p\"\n*Next\n", "*A: \"pq\"\n*Next\n"}) {
        const ReadResult oneByte = PostScript(value, 1);
        EXPECT_EQ(oneByte.returned, 1u) << value;
        EXPECT_EQ(oneByte.bytes, "\n") << value;
    }

    // Full on a following line: the rest of the value is read and dropped.
    std::string file = "*A: \"start\n";
    // 30 lines of 201 bytes make 6030, so the 4096 bytes are full long before the closing quote.
    for (int i = 0; i < 30; ++i)
        file += std::string(200, 'q') + "\n";
    file += "end\"\n*Next\n";
    const ReadResult later = PostScript(file);
    EXPECT_EQ(later.returned, 4096u);
    EXPECT_EQ(later.bytes.substr(0, 7), "start\nq");
    EXPECT_EQ(later.nextLine, "*Next");
}

TEST(ParseMainKeyword, TakesWhatFollowsTheFirstSlash)
{
    char output[kLineSizeLimit];
    PPDX::ParseMainKeyword("A4/ISO A4/x", output);
    EXPECT_STREQ(output, "ISO A4/x");
    // The output still holds the text of the call before, so the empty string shows that it is
    // overwritten when there is no slash.
    PPDX::ParseMainKeyword("A4", output);
    EXPECT_STREQ(output, "");
}
