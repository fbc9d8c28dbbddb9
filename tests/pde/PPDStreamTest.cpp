/*
 * Checks how the engine's stream cuts bytes into lines, first over memory and then over files that
 * are read in blocks. The Lines helpers drain a stream into a vector, so most tests compare a
 * whole input with the lines expected from it. The file tests write their input to a temporary
 * folder and size it around PPDFileStream::BlockBytes, because a change of block must not show in
 * the lines. The last tests hold the reported line length to what strlen would give, with line
 * ends and NULs at many positions.
 */
#include "PPDFileStream.h"

#include "FileRef.h"
#include "PPDFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads from the stream's current position until GetLine fails, so the stream is used up
// afterwards. The text is taken up to its first NUL.
std::vector<std::string> Lines(PPDStream& stream)
{
    std::vector<std::string> lines;
    char line[kLineSizeLimit];
    while (stream.GetLine(line))
        lines.emplace_back(line);
    return lines;
}

// The stream reads the caller's bytes in place, and they stay alive until this call returns.
std::vector<std::string> Lines(const std::string& bytes)
{
    PPDStream stream(bytes.data(), bytes.size());
    return Lines(stream);
}

std::unique_ptr<PPDFile> FileOf(const std::filesystem::path& path)
{
    return std::make_unique<PPDFile>(*FileRef::FromPath(path));
}

} // namespace

TEST(PPDStream, LineEndsOfEveryKindAreDeliveredAlike)
{
    // The CRLF ends "c" and the LF after it ends an empty line. The last LF closes "d" and adds no
    // further line.
    EXPECT_EQ(Lines("a\nb\rc\r\n\nd\n"), (std::vector<std::string>{"a", "b", "c", "", "d"}));
}

TEST(PPDStream, TheLastLineComesWithoutALineBreak)
{
    EXPECT_EQ(Lines("*A: 1\n*B: 2"), (std::vector<std::string>{"*A: 1", "*B: 2"}));
    EXPECT_EQ(Lines("x\r"), (std::vector<std::string>{"x"}));
}

TEST(PPDStream, LongLinesComeInPiecesAndTheParseGoesOn)
{
    // A piece holds at most 255 characters, so 300 arrive as 255 and 45.
    const std::string longLine(300, 'x');
    const std::string exact(255, 'y');
    EXPECT_EQ(Lines(longLine + "\n*Next\n"),
              (std::vector<std::string>{std::string(255, 'x'), std::string(45, 'x'), "*Next"}));
    // A line that exactly fills a piece must take its CRLF with it; otherwise an empty line would
    // come before "*Next".
    EXPECT_EQ(Lines(exact + "\r\n*Next\n"), (std::vector<std::string>{exact, "*Next"}));
}

TEST(PPDStream, AByteFFIsAnOrdinaryByte)
{
    // The literal is split after \xff because the escape would otherwise take the "a" of "ais" as
    // another hex digit.
    EXPECT_EQ(Lines("*Fran\xff" "ais\n*Next\n"),
              (std::vector<std::string>{"*Fran\xff" "ais", "*Next"}));
    const std::string ff = "\xff";
    PPDStream stream(ff.data(), 1);
    // The byte must come back as 255 and not as a negative char, which would equal the -1 that
    // marks the end.
    EXPECT_EQ(stream.PeekChar(), 0xFF);
    char c;
    EXPECT_TRUE(stream.GetChar(c));
    EXPECT_EQ(stream.PeekChar(), -1);
    EXPECT_FALSE(stream.GetChar(c));
    EXPECT_TRUE(stream.EndOfFile());
}

TEST(PPDStream, EmptyOrNullRangesMakeABadStream)
{
    EXPECT_TRUE(PPDStream(nullptr, 4).Bad());
    EXPECT_TRUE(PPDStream("x", 0).Bad());
    // A stream made without a range is good but has no lines, unlike one given a null or empty
    // range.
    PPDStream empty;
    EXPECT_TRUE(empty.Good());
    char line[kLineSizeLimit];
    EXPECT_FALSE(empty.GetLine(line));
}

TEST(PPDStream, ACopyLooksAheadWithoutConsuming)
{
    const std::string bytes = "first\nsecond\n";
    PPDStream stream(bytes.data(), bytes.size());
    // The copy has its own position, so "first" is still there for the original after the copy has
    // read it.
    PPDStream peek(stream);
    char line[kLineSizeLimit];
    ASSERT_TRUE(peek.GetLine(line));
    ASSERT_TRUE(stream.GetLine(line));
    EXPECT_STREQ(line, "first");
}

TEST(PPDFileStream, ALineAcrossTheBlockBoundaryIsDeliveredWhole)
{
    TempFolder temp;
    // 1,500,000 bytes of 100-byte lines, one of which crosses byte 1,000,000.
    std::string bytes;
    std::vector<std::string> expected;
    auto add = [&](const std::string& line, const char* end) {
        bytes += line + end;
        expected.push_back(line);
    };
    const std::string filler(99, 'f');
    while (bytes.size() + 100 <= PPDFileStream::BlockBytes - 40)
        add(filler, "\n");
    // This line takes 73 bytes with its CRLF, so the filler lines after it no longer start at
    // multiples of 100.
    add("*Across: \"" + std::string(60, 'a') + "\"", "\r\n");
    while (bytes.size() < 1500000)
        add(filler, "\n");
    // The loop before stops at 1,500,000 bytes or more, so this line takes the size above the
    // asserted limit. It also checks an end without a line break.
    add("*Last: \"no line break\"", "");
    ASSERT_GT(bytes.size(), 1500000u);
    auto file = FileOf(temp.Write("big.ppd", bytes));

    PPDFileStream stream(file.get());
    ASSERT_TRUE(stream.Good());
    EXPECT_EQ(Lines(stream), expected);
}

TEST(PPDFileStream, ACopySeesTheNextLineWholeAtTheBlockBoundary)
{
    TempFolder temp;
    const std::string filler(99, 'f');
    std::string bytes;
    int fillers = 0;
    // Counts the filler lines so that the loop below can bring the stream exactly to the start of
    // the job note.
    for (; bytes.size() + 100 <= PPDFileStream::BlockBytes - 10; ++fillers)
        bytes += filler + "\n";
    const std::string across = "*%QuarnJobNote: \"" + std::string(40, 'j') + "\"";
    bytes += across + "\n*After\n";
    auto file = FileOf(temp.Write("peek.ppd", bytes));

    PPDFileStream stream(file.get());
    char line[kLineSizeLimit];
    for (int i = 0; i < fillers; ++i)
        ASSERT_TRUE(stream.GetLine(line));
    // The copy reads first. The original must then deliver the same line, even though both draw on
    // one file.
    PPDStream peek(stream);
    ASSERT_TRUE(peek.GetLine(line));
    EXPECT_EQ(std::string(line), across);
    ASSERT_TRUE(stream.GetLine(line));
    EXPECT_EQ(std::string(line), across);
}

TEST(PPDFileStream, ACRLFSplitByTheBlockBoundaryEndsOneLine)
{
    TempFolder temp;
    // With these BlockBytes - 1 bytes before it, the CR is the last byte of the first block and
    // the LF the first byte of the second.
    std::string bytes(PPDFileStream::BlockBytes - 1, 'x');
    bytes.replace(0, 1, "\n");
    bytes += "\r\n*Next\n";
    auto file = FileOf(temp.Write("split.ppd", bytes));
    PPDFileStream stream(file.get());
    const std::vector<std::string> lines = Lines(stream);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "*Next");
    // If the LF were taken as a line end of its own, an empty line would stand just before
    // "*Next".
    EXPECT_NE(lines[lines.size() - 2], "");
}

// A null file, a PPDFile with no file set, an empty file and a folder all give a bad stream at
// construction, before any line is asked for.
TEST(PPDFileStream, FilesThatCannotBeReadMakeABadStream)
{
    TempFolder temp;
    EXPECT_TRUE(PPDFileStream(nullptr).Bad());
    PPDFile missing;
    EXPECT_TRUE(PPDFileStream(&missing).Bad());
    auto empty = FileOf(temp.Write("empty.ppd", ""));
    EXPECT_TRUE(PPDFileStream(empty.get()).Bad());
    auto folder = FileOf(temp.Path());
    EXPECT_TRUE(PPDFileStream(folder.get()).Bad());
}

TEST(PPDFileStream, ClosesTheForkItOpened)
{
    TempFolder temp;
    // The file object outlives the stream, so the state of its fork can be asked for again once
    // the inner scope has destroyed the stream.
    auto file = FileOf(temp.Write("a.ppd", "*PPD-Adobe: \"4.3\"\n"));
    {
        PPDFileStream stream(file.get());
        EXPECT_TRUE(file->dataForkOpen());
    }
    EXPECT_FALSE(file->dataForkOpen());
}

TEST(PPDStream, TheLineLengthStopsAtANulAsStrlenWould)
{
    const struct
    {
        std::string bytes;
        std::size_t length;
    } cases[] = {
        {"*Key: value\n", 11},           {std::string("*Key\0tail\n", 10), 4},
        {std::string("\0rest\n", 6), 0}, {"\n", 0},
        {std::string(300, 'x'), 255},
    };
    for (const auto& c : cases) {
        PPDStream stream(c.bytes.data(), c.bytes.size());
        char line[kLineSizeLimit];
        ASSERT_TRUE(stream.GetLine(line)) << c.bytes;
        EXPECT_EQ(stream.LastLineLength(), c.length) << c.bytes;
        EXPECT_EQ(stream.LastLineLength(), std::strlen(line)) << c.bytes;
    }
}

// Lines are scanned many bytes at a time: a line end or a NUL at any position, with or without
// a NUL before it, must end the line or its length exactly where a byte-by-byte reading would.
TEST(PPDStream, LineEndsAndNulsAreFoundAtEveryPosition)
{
    const std::string ends[] = {"\n", "\r", "\r\n", std::string(1, '\0')};
    for (std::size_t position = 0; position < 40; ++position) {
        for (const std::string& end : ends) {
            for (const bool nulBefore : {false, true}) {
                std::string bytes = std::string(position, 'k') + end + "rest\nnext\n";
                // The extra NUL lies inside the run of k's: at position 10 it replaces byte 5.
                // Positions 0 to 2 are left without one.
                if (nulBefore && position > 2)
                    bytes[position / 2] = '\0';
                SCOPED_TRACE(testing::Message() << "end " << int(end[0]) << " at " << position
                                                << (nulBefore ? " after a NUL" : ""));
                const bool endsLine = end[0] != '\0';
                // A NUL does not end a line, so the first line then runs on through "rest": at
                // position 10 it has 10 + 1 + 4 = 15 bytes.
                const std::size_t lineBytes = endsLine ? position : position + 1 + 4;
                // The length expected is the index of the earliest NUL: the extra one, else the
                // end of the line, else the NUL under test.
                const std::size_t firstNul = nulBefore && position > 2 ? position / 2
                                             : endsLine                ? lineBytes
                                                                       : position;
                PPDStream stream(bytes.data(), bytes.size());
                char line[kLineSizeLimit];
                ASSERT_TRUE(stream.GetLine(line));
                EXPECT_EQ(stream.LastLineLength(), firstNul);
                // Compares by count and not as a C string, because the bytes after a NUL must be
                // delivered too.
                EXPECT_EQ(std::string(line, lineBytes), bytes.substr(0, lineBytes));
                ASSERT_TRUE(stream.GetLine(line));
                EXPECT_STREQ(line, endsLine ? "rest" : "next");
            }
        }
    }
}
