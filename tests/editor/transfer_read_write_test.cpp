// Reading a file in as the block, and writing the block out.
#include "editor_fixture.h"

namespace pt {
namespace {

using BlockReadTest = EditorTest;
using BlockWriteTest = EditorTest;

// ^R after ^K, Y, the name.
std::string ReadKeys(const std::string& name) {
  return KeyScript(Ctrl('R'), 'y') + TypedName(name);
}
// Stops after the name. If the target exists, or is a device such as PRN, the test appends 'a' or
// 'o' for the question that follows; a refusal needs a key for its message.
std::string WriteKeys(const std::string& name) {
  return KeyScript(Ctrl('W'), 'y') + TypedName(name);
}

// Four different lines, so that a line lost, doubled or out of place shows in the comparison.
const Lines_ kText = {"one", "two", "three", "four"};

// Line numbers count from 1, and blockFirst has to equal cursor, because the test expects the
// block to begin at the cursor line. The name becomes part of the test's name, so it may hold only
// letters and digits and must be unique.
struct ReadCase {
  const char* name;
  std::string file;
  int cursor;
  Lines_ expected;
  int blockFirst, blockLast;
};

// GoogleTest finds this function through the namespace of ReadCase, so it has to stay in the same
// one. PrintToString shows control characters as escapes, which keeps CR, LF and 1A readable in a
// failure.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name << ": file " << ::testing::PrintToString(c.file) << ", cursor on " << c.cursor
      << ", expected " << ::testing::PrintToString(c.expected) << " marked " << c.blockFirst << "-"
      << c.blockLast;
}

// Joins the editor fixture with the parameter, which TEST_P needs; the plain alias BlockReadTest
// serves the tests without one.
class BlockRead : public EditorTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(BlockRead, FileLinesGoInAtTheCursorLineAndBecomeTheBlock) {
  const ReadCase& c = GetParam();
  platform.AddFile("C:\\IN.TXT", c.file);
  SetText(kText);
  GoToLine(c.cursor);
  Block(ReadKeys("in.txt"));
  EXPECT_EQ(Lines(), c.expected);
  EXPECT_EQ(e.text.BlockBegin().lineNo, c.blockFirst);
  EXPECT_EQ(e.text.BlockEnd().lineNo, c.blockLast);
  // The cursor keeps its line number, but that line is now the first one read in; the line it was
  // on has moved down below the block.
  EXPECT_EQ(e.text.BlockBegin().start, e.text.Cursor().start);
  // Line numbers start at 1 and the vector at 0, hence the -1. Looking up the text at the block's
  // end also checks the position, not just the number.
  EXPECT_EQ(e.text.LineAt(e.text.BlockEnd().start).str(), c.expected[c.blockLast - 1]);
  EXPECT_EQ(e.text.Cursor().lineNo, c.cursor);
  EXPECT_EQ(e.text.LineText().str(), c.expected[c.cursor - 1]);
  // The screen row shows at most 79 characters, which matters for the case with a line of 253.
  EXPECT_EQ(CursorRowText(), c.expected[c.cursor - 1].substr(0, 79));
  EXPECT_EQ(platform.CursorColumn(), 1);
  EXPECT_EQ(MessageRow(), HelpLineText);
  ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BlockRead,
    ::testing::Values(
        ReadCase{"EndedLastLineAddsNoLine",
                 "a\r\nb\r\n",
                 2,
                 {"one", "a", "b", "two", "three", "four"},
                 2,
                 3},
        ReadCase{"SavedFileEndMarkIsNoText",
                 "a\r\n\r\n\x1a",
                 2,
                 {"one", "a", "", "two", "three", "four"},
                 2,
                 3},
        ReadCase{"EndMarkInsideIsACharacter",
                 "a\x1a\nb",
                 2,
                 {"one", "a\x1a", "b", "two", "three", "four"},
                 2,
                 3},
        ReadCase{"UnendedLastLineIsEndedBySpareBytes",
                 "a\r\nb",
                 2,
                 {"one", "a", "b", "two", "three", "four"},
                 2,
                 3},
        ReadCase{
            "OnTheLastLineGoesInFrontOfIt", "a", 4, {"one", "two", "three", "a", "four"}, 4, 4},
        ReadCase{"UnixLineEndsBecomeLines",
                 "a\nb\nc",
                 1,
                 {"a", "b", "c", "one", "two", "three", "four"},
                 1,
                 3},
        ReadCase{"LongLineIsBrokenNotCut",
                 std::string(300, 'x'),
                 1,
                 {std::string(253, 'x'), std::string(47, 'x'), "one", "two", "three", "four"},
                 1,
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockReadTest, FileOf100BytesNeeds102FreeBytes) {
  platform.AddFile("C:\\IN.TXT", std::string(100, 'r'));
  // The file's one line has no end, so it needs 100 bytes and 2 more for CR LF. That fills the
  // room exactly; the 101 tried below are one too few.
  SetTextLeavingFree({"one", "two"}, 102);
  GoToLine(2);
  Block(ReadKeys("IN.TXT"));
  EXPECT_EQ(FreeBytes(), 0);
  EXPECT_EQ(Lines()[1], std::string(100, 'r'));
  ExpectSound();

  SetTextLeavingFree({"one", "two"}, 101);
  // Taken after the setup, so that a refused read can be compared byte for byte with the text it
  // met.
  const std::string before = TextBytes();
  Block(ReadKeys("IN.TXT") + "k");
  EXPECT_TRUE(WasShown("ZERO LENGTH FILE OR NOT ENOUGH ROOM TO READ IN FILE"));
  EXPECT_EQ(TextBytes(), before);
  ExpectSound();
}

TEST_F(BlockReadTest, RoomIsCheckedForTheLinesTheBytesBecome) {
  // Five bytes with two lone line feeds become nine.
  platform.AddFile("C:\\IN.TXT", "a\nb\nc");
  // The nine bytes are the 5 of the file, a CR for each of the two line feeds, and CR LF for the
  // last line. With 8 free, a check that only added 2 to the file size would get 7 and let the
  // read go on.
  SetTextLeavingFree({"one"}, 8);
  const std::string before = TextBytes();
  Block(ReadKeys("IN.TXT") + "k");
  EXPECT_TRUE(WasShown("ZERO LENGTH FILE OR NOT ENOUGH ROOM TO READ IN FILE"));
  EXPECT_EQ(TextBytes(), before);
  EXPECT_EQ(e.text.BlockBegin().start, 0);
  ExpectSound();

  SetTextLeavingFree({"one"}, 9);
  Block(ReadKeys("IN.TXT"));
  EXPECT_EQ(FreeBytes(), 0);
  // Only the first three lines are compared, because the text behind them also holds what
  // SetTextLeavingFree put in to use up the room.
  EXPECT_EQ((Lines_{Lines()[0], Lines()[1], Lines()[2]}), (Lines_{"a", "b", "c"}));
  ExpectSound();
}

TEST_F(BlockReadTest, RefusalsLeaveTheTextAsItWas) {
  platform.AddFile("C:\\EMPTY.TXT", "");
  platform.AddDirectory("C:\\DOCS");
  for (const TransferRefusal& r : kTransferRefusals) {
    SetText(kText);
    GoToLine(2);
    // Several rows may share a message; clearing makes each row show its own.
    platform.ClearStreamText();
    Block(ReadKeys(r.name) + "k");
    EXPECT_TRUE(WasShown(r.readMessage)) << r.name;
    EXPECT_EQ(Lines(), kText) << r.name;
    // A start of 0 means no block: a refused read must not leave one marked.
    EXPECT_EQ(e.text.BlockBegin().start, 0) << r.name;
    EXPECT_EQ(MessageRow(), HelpLineText) << r.name;
    ExpectSound();
  }
}

TEST_F(BlockReadTest, FailedReadIsReportedAndTheTextRestored) {
  platform.AddFile("C:\\IN.TXT", "abc\r\n");
  SetText(kText);
  // A read makes its lines the new block, so a block marked beforehand shows whether the failure
  // gives the old marks back.
  MarkBlock(3, 4);
  GoToLine(2);
  platform.FailRead(1, kDataError);
  Block(ReadKeys("IN.TXT") + "k" + "k");  // the report's key, the message's key
  EXPECT_TRUE(WasShown("A DATA ERROR OCCURRED WHEN ACCESSING "));
  EXPECT_TRUE(WasShown("FILE ACCESS ERROR ENCOUNTERED WHEN READING BLOCK"));
  EXPECT_EQ(Lines(), kText);
  EXPECT_EQ(e.text.BlockBegin().lineNo, 3);
  EXPECT_EQ(e.text.LineAt(e.text.BlockBegin().start), "three");
  ExpectSound();
}

TEST_F(BlockReadTest, FileThatVanishesAfterTheSearchIsReportedAndTheTextRestored) {
  platform.AddFile("C:\\IN.TXT", "abc\r\n");
  // The search still finds the file, so the read starts and fails only at the open, which brings
  // the report of a missing file and then the editor's message.
  platform.afterSearch = [&] { platform.RemoveFile("C:\\IN.TXT"); };
  SetText(kText);
  Block(ReadKeys("IN.TXT") + "k" + "k");
  EXPECT_TRUE(WasShown("I CANNOT FIND THE FILE NAMED "));
  EXPECT_TRUE(WasShown("FILE ACCESS ERROR ENCOUNTERED WHEN READING BLOCK"));
  EXPECT_EQ(Lines(), kText);
  ExpectSound();
}

TEST_F(BlockWriteTest, BlockIsWrittenExactlyAsStored) {
  SetText({"one", "two", "three", "four", "five"});
  MarkBlock(2, 4);
  GoToLine(5);
  // The column is set directly, so PlaceCursor has to bring the screen into line with it. The
  // check at the end then shows that the dialog gave the cursor its column back.
  e.CursorColumn = 3;
  PlaceCursor(e);
  Block(WriteKeys("out.txt"));
  // The block goes out as its lines only, with no end mark, unlike a text saved with ^KS.
  EXPECT_EQ(platform.FileContents("C:\\OUT.TXT"), "two\r\nthree\r\nfour\r\n");
  EXPECT_EQ(Lines(), (Lines_{"one", "two", "three", "four", "five"}));
  EXPECT_EQ(e.text.BlockBegin().lineNo, 2);
  EXPECT_EQ(MessageRow(), HelpLineText);
  EXPECT_EQ(platform.CursorColumn(), 3);
  ExpectSound();
}

TEST_F(BlockWriteTest, ExistingFileIsAppendedToOrOverwritten) {
  SetText({"one", "two"});
  MarkBlock(2, 2);
  platform.AddFile("C:\\OUT.TXT", "old\r\n");
  // One answer is in lower case and the one below in capitals, as the question takes both.
  Block(WriteKeys("OUT.TXT") + "a");
  EXPECT_TRUE(platform.StreamText().find("(A)ppend/(O)verwrite file?") != std::string::npos);
  EXPECT_EQ(platform.FileContents("C:\\OUT.TXT"), "old\r\ntwo\r\n");
  Block(WriteKeys("OUT.TXT") + "O");
  // Nothing of the two lines written before is left, so the file was replaced and not written over
  // from its start.
  EXPECT_EQ(platform.FileContents("C:\\OUT.TXT"), "two\r\n");
  ExpectSound();
}

// A file that ends with the end mark, as ^KS saves it, gets the block in
// the mark's place and the mark after it, so that the sorter, the generator
// and ^KL, which stop at the mark, see the block. Any other file gets the
// block at its end; the block's own bytes go as they stand.
TEST_F(BlockWriteTest, AppendingToASavedFileKeepsItsEndMarkLast) {
  // In the first case the final 1A gives way to "new\r\n" and is put back after it. In the last
  // one only the file's own final mark moves; the 1A inside the block stays between n and w.
  struct Case {
    const char* what;
    std::string file;
    std::string line;
    std::string expected;
  } cases[] = {
      {"saved by ^KS", "old\r\n\x1a", "new", "old\r\nnew\r\n\x1a"},
      {"only the mark", "\x1a", "new", "new\r\n\x1a"},
      {"no mark at the end", "old\r\n", "new", "old\r\nnew\r\n"},
      {"a mark before the end",
       "o\x1a"
       "d",
       "new",
       "o\x1a"
       "dnew\r\n"},
      {"a block that holds a mark", "old\r\n\x1a", "n\x1aw", "old\r\nn\x1aw\r\n\x1a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.AddFile("C:\\OUT.TXT", c.file);
    // The second line is outside the block, so writing more than the block would show in the file.
    SetText({c.line, "next"});
    MarkBlock(1, 1);
    Block(WriteKeys("OUT.TXT") + "a");
    EXPECT_EQ(platform.FileContents("C:\\OUT.TXT"), c.expected);
    platform.RemoveFile("C:\\OUT.TXT");
  }
  // The look at the last byte is reported like any other read, and the file
  // stays as it was.
  platform.AddFile("C:\\OUT.TXT", "old\r\n\x1a");
  // The first read of an append is the one that looks for the end mark. When it fails, nothing may
  // be written, since the place for the block is not known.
  platform.FailRead(1, kDataError);
  Block(WriteKeys("OUT.TXT") + "a" + "k" + "k");
  EXPECT_TRUE(WasShown("A DATA ERROR OCCURRED WHEN ACCESSING "));
  EXPECT_TRUE(WasShown("FILE ACCESS ERROR ENCOUNTERED WHEN WRITING BLOCK"));
  EXPECT_EQ(platform.FileContents("C:\\OUT.TXT"), "old\r\n\x1a");
  ExpectSound();
}

TEST_F(BlockWriteTest, PrinterAndNullDeviceTakeTheBlockTheScreenDoesNot) {
  SetText({"one", "two"});
  MarkBlock(1, 1);
  // The printer brings up the append or overwrite question as an existing file does, so an answer
  // has to be given here and for NUL.
  Block(WriteKeys("PRN") + "o");
  EXPECT_EQ(platform.PrinterOutput(), "one\r\n");
  EXPECT_EQ(platform.printJobs, 1);  // one job, not an empty one and then another
  Block(WriteKeys("NUL") + "a");
  EXPECT_FALSE(WasShown("FILE ACCESS ERROR"));
  // The screen is refused as a target before that question, so the "k" answers the message.
  Block(WriteKeys("CON") + "k");
  EXPECT_TRUE(WasShown("I CANNOT SAVE A FILE TO THE SCREEN"));
  ExpectSound();
}

TEST_F(BlockWriteTest, Refusals) {
  platform.AddFile("C:\\RO.TXT", "keep", kAttrReadOnly);
  platform.AddDirectory("C:\\DOCS");
  // The block below takes 10 bytes and never fits on C. The rows for RO.TXT, DOCS and C:\NODIR
  // therefore also show that their own refusals come before the check of the space.
  platform.SetFreeSpace('C', 7);
  struct Refusal {
    const char* name;
    const char* message;
  };
  for (const Refusal& r :
       {Refusal{"RO.TXT", "I WILL NOT MODIFY A READ ONLY, VOLUME ID, OR DIRECTORY FILE"},
        Refusal{"DOCS", "I WILL NOT MODIFY A READ ONLY, VOLUME ID, OR DIRECTORY FILE"},
        Refusal{"Q:OUT.TXT", "DISK OR FILE ACCESS ERROR"},
        Refusal{"C:\\NODIR\\OUT.TXT", "DISK OR FILE ACCESS ERROR"},
        Refusal{"OUT.TXT", "BLOCK TOO LARGE TO SAVE TO DISK"}}) {
    SetText({"eight ch", "two"});  // a block of 10 bytes, 7 free on the disk
    MarkBlock(1, 1);
    platform.ClearStreamText();
    Block(WriteKeys(r.name) + "k");
    EXPECT_TRUE(WasShown(r.message)) << r.name;
    EXPECT_EQ(MessageRow(), HelpLineText);
    ExpectSound();
  }
  EXPECT_EQ(platform.FileContents("C:\\RO.TXT"), "keep");
  // The refusal for lack of space leaves no empty file behind.
  EXPECT_FALSE(platform.Exists("C:\\OUT.TXT"));
}

TEST_F(BlockWriteTest, UnmarkedBlockIsRefusedAfterTheQuestion) {
  SetText({"one"});
  // The 'y' accepts the write question and the 'k' answers the message. The prompt for a file name
  // is not reached, as the check for a block comes before it.
  Block(Ctrl('W'), "yk");
  EXPECT_TRUE(WasShown("BLOCK NOT MARKED"));
  EXPECT_EQ(platform.StreamText().find("For disk file"), std::string::npos);
  ExpectSound();
}

TEST_F(BlockWriteTest, DiskThatFillsWhileOverwritingKeepsTheOldFile) {
  SetText({"a new block", "two"});
  MarkBlock(1, 2);
  platform.AddFile("C:\\OUT.TXT", "old contents\r\n");
  platform.FailWrite(1, kOk, 3);  // the disk takes three bytes, then is full
  // The answer 'o' allows the old file to be replaced, but it must not be emptied or removed until
  // the new contents are completely written.
  Block(WriteKeys("OUT.TXT") + "o" + "k" + "k");
  EXPECT_TRUE(WasShown("AN ERROR OCCURRED WRITING THE FILE NAMED "));
  EXPECT_TRUE(WasShown("FILE ACCESS ERROR ENCOUNTERED WHEN WRITING BLOCK"));
  EXPECT_EQ(platform.FileContents("C:\\OUT.TXT"), "old contents\r\n");
  ExpectSound();
}

TEST_F(BlockWriteTest, FileThatAppearsAfterTheSearchIsNotOverwritten) {
  SetText({"block"});
  MarkBlock(1, 1);
  // The search finds no such file, so no append or overwrite question is asked, and then the file
  // appears. Creating the output has to fail on a file that exists by then, or contents nobody
  // agreed to replace would be lost.
  platform.afterSearch = [&] { platform.AddFile("C:\\OUT.TXT", "theirs"); };
  Block(WriteKeys("OUT.TXT") + "k" + "k");
  EXPECT_TRUE(WasShown("FILE ACCESS ERROR ENCOUNTERED WHEN WRITING BLOCK"));
  EXPECT_EQ(platform.FileContents("C:\\OUT.TXT"), "theirs");
  ExpectSound();
}

}  // namespace
}  // namespace pt
