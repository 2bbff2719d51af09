// Loading a file as the text and saving the text.
#include "editor/text_rescue.h"
#include "editor_fixture.h"

namespace pt {
namespace {

using FileLoadTest = EditorTest;
using FileSaveTest = EditorTest;

// The ^K in front of the command comes from Block, and the 'y' accepts the load question, so the
// name can follow at once. A load that ends in a message needs a further key, which the tests
// append as "k".
std::string LoadKeys(const std::string& name) {
  return KeyScript(Ctrl('L'), 'y') + TypedName(name);
}
// A save asks for no confirmation, so this one key is the whole command once a file name is set.
// With an empty EditFileName the typed name has to follow it.
const std::string kSave = KeyScript(Ctrl('S'));

const Lines_ kOldText = {"old one", "old two", "old three"};

// A file of exactly size bytes in lines of 98 characters and CR LF, the
// last of them unended, so every byte is text.
std::string FileOfSize(size_t size) {
  // For 60000 the loop stops at 59900 bytes and leaves 100 for the tail; for 60001 it stops at
  // 60000 and leaves 1. The strict comparison keeps the tail from being empty for a size above 0.
  // No line is longer than 100 characters, so a load has none to break at 253.
  std::string body;
  while (body.size() + 100 < size) body += std::string(98, 'd') + "\r\n";
  body += std::string(size - body.size(), 'e');
  return body;
}

// The two helpers belong together: ExpectOldTextKept checks the text, cursor and block that
// StartWithOldText sets up, so a change to one needs the same change in the other.
class FileLoadAndSave : public EditorTest {
 protected:
  // An editor that had another text, cursor and block before the load.
  void StartWithOldText() {
    // The text has to be in place first, because the block and the cursor are given as line
    // numbers in it. The cursor line is set last and lies outside the block.
    SetText(kOldText);
    MarkBlock(1, 2);
    GoToLine(3);
    // Off, so that a successful load can be seen turning it on again. ExpectOldTextKept does not
    // look at this flag.
    e.InsertMode = false;
  }
  void ExpectOldTextKept() {
    EXPECT_EQ(Lines(), kOldText);
    EXPECT_EQ(e.text.Cursor().lineNo, 3);
    EXPECT_EQ(e.text.LineText(), "old three");
    EXPECT_EQ(e.text.BlockBegin().lineNo, 1);
    // Compares the text found at the block's end position, not only a line number. A position left
    // over from a half-done load would point at other bytes.
    EXPECT_EQ(e.text.LineAt(e.text.BlockEnd().start), "old two");
    // Holds only while no load has succeeded in the test, since a successful load sets the name.
    // Tests therefore call this helper before their first good load.
    EXPECT_EQ(e.EditFileName, "");
  }
};

TEST_F(FileLoadAndSave, LoadReplacesTheTextAndResetsTheEditor) {
  platform.AddFile("C:\\LIST.SRT", "first\r\nsecond\r\n");
  StartWithOldText();
  // Typed in lower case; the editor keeps and shows the name in capitals.
  Block(LoadKeys("list.srt"));
  EXPECT_EQ(Lines(), (Lines_{"first", "second"}));
  EXPECT_EQ(e.EditFileName, "LIST.SRT");
  EXPECT_EQ(e.text.Cursor().lineNo, 1);
  // Positions in the text count from 1, so 1 is the first byte. That leaves 0 free to mean that no
  // block is marked, which the two checks of the block below rely on.
  EXPECT_EQ(e.text.Cursor().start, 1);
  EXPECT_EQ(e.text.LineText(), "first");
  EXPECT_EQ(e.text.BlockBegin().start, 0);
  EXPECT_EQ(e.text.BlockEnd().start, 0);
  EXPECT_TRUE(e.InsertMode);
  EXPECT_EQ(FileNameRow(), "LIST.SRT");
  EXPECT_EQ(CursorRowText(), "first");
  EXPECT_EQ(platform.RowTrimmed(CursorRow), "");
  EXPECT_EQ(platform.CursorShapeStart(), 4);
  EXPECT_EQ(platform.CursorShapeEnd(), 7);
  EXPECT_EQ(StatusRow().substr(0, 20), "CURSOR AT LINE     1");
  EXPECT_EQ(MessageRow(), HelpLineText);
  EXPECT_EQ(platform.CursorRow(), kCursorScreenRow);
  EXPECT_EQ(platform.CursorColumn(), 1);
  ExpectSound();
}

// ^KL over a text with changes says so under its question, as leaving the
// editor does; a text typed back or undone to what was kept is unchanged.
TEST_F(FileLoadTest, TheLoadQuestionSaysWhenTheTextHasChanges) {
  const std::string question = "Confirm file load from disk (Y)es/(N)o?";
  // Starts with CR LF because the note stands on the line directly under the question. The test
  // searches for both strings joined, so a note shown anywhere else would not count.
  const std::string note = "\r\n{The edit text has changes that are not saved}";
  struct Case {
    const char* what;
    std::string keys;
    bool changed;
  };
  // What counts is whether the text equals the kept one, not whether keys were pressed: "x\b"
  // changes the text twice and still ends as unchanged.
  const Case cases[] = {
      {"as loaded", "", false},
      {"a character typed", "x", true},
      {"typed and taken back", "x\b", false},
      {"typed and undone", KeyScript("x", Byte(31)), false},
      {"a line deleted", KeyScript(Ctrl('Q'), Ctrl('D')), true},
      {"a line put in and taken out again",
       KeyScript(Ctrl('Q'), Ctrl('I'), Ctrl('Q'), Ctrl('D'), Ctrl('E')), false},
  };
  for (const Case& c : cases) {
    SetText({"one", "two"});
    // Makes the text just set the one that later changes are measured against. It has to come
    // after SetText and before the keys of the case.
    KeepTextAsUnchanged(e);
    Press(c.keys);
    // Drops what the case's own keys put out, so the searches below see only the output of ^KL.
    platform.ClearStreamText();
    // The 'n' declines the load, so the question is shown and the text stays for the check of the
    // cursor line.
    Block(KeyScript(Ctrl('L'), 'n'));
    const std::string& shown = platform.StreamText();
    // Checked apart from the note: without it, a question that never appeared would pass the cases
    // that expect no note.
    EXPECT_NE(shown.find(question), std::string::npos) << c.what;
    EXPECT_EQ(shown.find(question + note) != std::string::npos, c.changed) << c.what << shown;
    EXPECT_EQ(e.text.Cursor().lineNo, 1) << c.what << ": nothing loaded";
  }
}

TEST_F(FileLoadAndSave, NewNameGivesAnEmptyTextThatTheFirstSaveCreates) {
  StartWithOldText();
  Block(LoadKeys("new.txt"));
  // An empty text is still one line: its CR LF takes positions 1 and 2, and End is the position
  // after them, 3.
  EXPECT_EQ(e.text.End(), 3);
  EXPECT_EQ(Lines(), (Lines_{""}));
  EXPECT_EQ(e.EditFileName, "NEW.TXT");
  EXPECT_EQ(FileNameRow(), "NEW.TXT");
  // The load only takes over the name; the file comes into being with the save below.
  EXPECT_FALSE(platform.Exists("C:\\NEW.TXT"));

  Block(kSave);  // no dialog: the name is set
  EXPECT_EQ(platform.FileContents("C:\\NEW.TXT"), "\r\n\x1a");
  ExpectSound();
}

TEST_F(FileLoadAndSave, LoadTakesUpTo60000Bytes) {
  platform.AddFile("C:\\BIG.TXT", FileOfSize(60000));
  platform.AddFile("C:\\BIGGER.TXT", FileOfSize(60001));
  StartWithOldText();
  // The file that is one byte too large comes first, while the old text is still there to be
  // checked. The "k" answers the message.
  Block(LoadKeys("BIGGER.TXT") + "k");
  EXPECT_TRUE(WasShown("ZERO LENGTH FILE OR NOT ENOUGH ROOM TO READ IN FILE"));
  ExpectOldTextKept();

  Block(LoadKeys("BIG.TXT"));
  EXPECT_EQ(FreeBytes(), 0);
  // Only the first 60000 bytes are compared, because the file's last line has no line end and the
  // editor adds one after it. Those added bytes use up the last room, which is why no byte is
  // free.
  EXPECT_EQ(TextBytes().substr(0, 60000), FileOfSize(60000));
  ExpectSound();
}

TEST_F(FileLoadAndSave, LimitHoldsForTheLinesTheBytesBecome) {
  // 59,990 bytes of short Unix lines would take 89,985 bytes as lines.
  std::string unix;
  while (unix.size() < 59990) unix += "a\n";
  // The file itself is 10 bytes under the limit, so a check of its size alone would let it in. Its
  // 29,995 lines grow from 2 to 3 bytes each when LF becomes CR LF.
  platform.AddFile("C:\\UNIX.TXT", unix);
  StartWithOldText();
  Block(LoadKeys("UNIX.TXT") + "k");
  EXPECT_TRUE(WasShown("ZERO LENGTH FILE OR NOT ENOUGH ROOM TO READ IN FILE"));
  ExpectOldTextKept();
  ExpectSound();
}

TEST_F(FileLoadAndSave, RefusalsKeepTheOldText) {
  platform.AddFile("C:\\EMPTY.TXT", "");
  platform.AddDirectory("C:\\DOCS");
  for (const TransferRefusal& r : kTransferRefusals) {
    // The table is shared with the block read test, which uses each row. A row without a load
    // message is no refusal for ^KL and is skipped here.
    if (!r.loadMessage) continue;
    // Set up again for each row, so that damage done by one refusal cannot show up as the failure
    // of the next.
    StartWithOldText();
    platform.ClearStreamText();
    Block(LoadKeys(r.name) + "k");
    EXPECT_TRUE(WasShown(r.loadMessage)) << r.name;
    ExpectOldTextKept();
    ExpectSound();
  }
}

TEST_F(FileLoadAndSave, FailedOrVanishedReadKeepsTheOldText) {
  platform.AddFile("C:\\IN.TXT", "new text\r\n");
  StartWithOldText();
  platform.FailRead(1, kDataError);
  // Two keys are needed: the first answers the report of the data error, the second the editor's
  // own message.
  Block(LoadKeys("IN.TXT") + "k" + "k");
  EXPECT_TRUE(WasShown("FILE ACCESS ERROR ENCOUNTERED WHEN READING FILE"));
  ExpectOldTextKept();
  ExpectSound();

  platform.ClearStreamText();
  // Removes the file after the search has found it, so the load gets past its checks of the file
  // and fails only when it opens it. The old text needs no new setup, since the first half has
  // just shown it intact.
  platform.afterSearch = [&] { platform.RemoveFile("C:\\IN.TXT"); };
  Block(LoadKeys("IN.TXT") + "k" + "k");
  EXPECT_TRUE(WasShown("I CANNOT FIND THE FILE NAMED "));
  EXPECT_TRUE(WasShown("FILE ACCESS ERROR ENCOUNTERED WHEN READING FILE"));
  ExpectOldTextKept();
  ExpectSound();
}

TEST_F(FileLoadAndSave, WithoutScratchMemoryTheLoadIsRefused) {
  platform.AddFile("C:\\IN.TXT", "new text\r\n");
  StartWithOldText();
  // Set after the setup, so only the load meets the shortage. The file is small and readable,
  // which leaves memory for the copy of the old text as the one reason to refuse.
  p.Memory.SetCapacity(60002);
  Block(LoadKeys("IN.TXT") + "k");
  EXPECT_TRUE(WasShown("NOT ENOUGH MEMORY TO KEEP THE OLD TEXT--FILE NOT LOADED"));
  ExpectOldTextKept();
  ExpectSound();
}

TEST_F(FileLoadAndSave, SavedTextLoadsBackAsExactlyThatText) {
  SetText({"abc", "", "def"});
  // Setting the name directly lets the first save run without its dialog.
  e.EditFileName = "C:\\T.TXT";
  Block(kSave);
  const std::string saved = "abc\r\n\r\ndef\r\n\x1a";
  EXPECT_EQ(platform.FileContents("C:\\T.TXT"), saved);

  Block(LoadKeys("T.TXT"));
  EXPECT_EQ(Lines(), (Lines_{"abc", "", "def"}));
  // The second save has to give the same bytes: the load takes the end mark off and the save puts
  // one back. If the load kept it as text, each round would add another.
  Block(kSave);
  EXPECT_EQ(platform.FileContents("C:\\T.TXT"), saved);
  ExpectSound();
}

TEST_F(FileLoadAndSave, FinalEndMarkAndLineEndAddNoLineOther26sAreText) {
  struct Case {
    std::string file;
    Lines_ lines;
  };
  // At most one mark and then one line end are taken off the end. "\x1a\x1a" loses only its last
  // byte and keeps a line holding the other, "a\r\n\r\n" keeps its empty second line, and in
  // "a\x1a\r\n" the mark is not the last byte, so it stays a character.
  for (const Case& c : {Case{"a\r\nb\r\n", {"a", "b"}}, Case{"a\nb\n\x1a", {"a", "b"}},
                        Case{"a\r\n\r\n", {"a", ""}}, Case{"a\x1a\r\n", {"a\x1a"}},
                        Case{"\x1a\x1a", {"\x1a"}}, Case{"\r\n\x1a", {""}}}) {
    platform.AddFile("C:\\IN.TXT", c.file);
    Block(LoadKeys("IN.TXT"));
    EXPECT_EQ(Lines(), c.lines) << c.file;
  }
  ExpectSound();
}

TEST_F(FileLoadAndSave, UnixTextFileLoadsAsItsLinesAndSavesWithLineEnds) {
  // A line holds at most 253 characters, so this one is broken into 253 and 47.
  const std::string longLine(300, 'w');
  platform.AddFile("C:\\UNIX.TXT", "one\ntwo\n\n" + longLine + "\nlast\n");
  Block(LoadKeys("UNIX.TXT"));
  EXPECT_EQ(Lines(),
            (Lines_{"one", "two", "", longLine.substr(0, 253), longLine.substr(253), "last"}));
  Block(kSave);
  // The break made by the load is saved as a real line end, so the long line does not come back as
  // one line.
  EXPECT_EQ(platform.FileContents("C:\\UNIX.TXT"), "one\r\ntwo\r\n\r\n" + longLine.substr(0, 253) +
                                                       "\r\n" + longLine.substr(253) +
                                                       "\r\nlast\r\n\x1a");
  ExpectSound();
}

TEST_F(FileLoadAndSave, BinaryFileLoadsAsWellFormedLines) {
  // The length 12 is given because the string holds a zero byte, where a plain literal would end.
  // The literal is split because a hex escape takes in each hex digit after it: "\x07c" would be
  // read as one escape.
  platform.AddFile("C:\\BIN.DAT", std::string("a\0b\x07"
                                              "c\x08"
                                              "d\re\x1a"
                                              "f\xff",
                                              12));
  Block(LoadKeys("BIN.DAT"));
  // The bytes 0, 7 and 8 become spaces and the lone CR ends the first line, while 1A inside the
  // text and FF stay as characters.
  EXPECT_EQ(Lines(), (Lines_{"a b c d",
                             "e\x1a"
                             "f\xff"}));
  ExpectSound();
}

TEST_F(FileSaveTest, FirstSaveAsksForTheNameLaterSavesDoNot) {
  SetText({"text"});
  Block(std::string(kSave) + TypedName("c:out.txt"));
  EXPECT_TRUE(platform.StreamText().find("For filename to save file to...") != std::string::npos);
  EXPECT_EQ(e.EditFileName, "C:OUT.TXT");
  EXPECT_EQ(FileNameRow(), "C:OUT.TXT");
  EXPECT_EQ(platform.FileContents("C:\\OUT.TXT"), "text\r\n\x1a");
  EXPECT_EQ(MessageRow(), HelpLineText);

  // Stands in for typing: the new text is held in the cursor line, with the changed flag set, and
  // is not yet among the stored lines. A save that wrote only the stored lines would write "text"
  // again.
  e.text.SetLineText("changed");
  e.text.SetLineChanged(true);
  Block(kSave);  // the edited line is stored first
  EXPECT_EQ(platform.FileContents("C:\\OUT.TXT"), "changed\r\n\x1a");
  ExpectSound();
}

TEST_F(FileSaveTest, BadNameIsKeptAndUsedAgain) {
  SetText({"text"});
  Block(std::string(kSave) + TypedName("Q:OUT.TXT") + "k");
  EXPECT_TRUE(WasShown("DISK OR FILE ACCESS ERROR"));
  EXPECT_EQ(e.EditFileName, "Q:OUT.TXT");
  // Cleared so that both checks below speak of the second save: it fails in the same way, and it
  // does not ask for a name again.
  platform.ClearStreamText();
  Block(std::string(kSave) + "k");
  EXPECT_TRUE(WasShown("DISK OR FILE ACCESS ERROR"));
  EXPECT_EQ(platform.StreamText().find("For filename"), std::string::npos);
  ExpectSound();
}

TEST_F(FileSaveTest, TextLargerThanTheFreeSpaceIsRefusedEvenOverALargerFile) {
  SetTextLeavingFree({"text"}, BufferLimit - 5000);  // TextEnd 5000: 5000 bytes to write
  platform.AddFile("C:\\OUT.TXT", std::string(10000, 'o'));
  // One byte short of what the save needs. The 10000 bytes of the file to be replaced are not
  // counted as room, although they would be enough.
  platform.SetFreeSpace('C', 4999);
  e.EditFileName = "OUT.TXT";
  Block(std::string(kSave) + "k");
  EXPECT_TRUE(WasShown("FILE TOO LARGE TO SAVE TO DISK"));
  EXPECT_EQ(platform.FileContents("C:\\OUT.TXT"), std::string(10000, 'o'));

  // Exactly enough room is accepted, which fixes the limit from the other side.
  platform.SetFreeSpace('C', 5000);
  Block(kSave);
  EXPECT_EQ(platform.FileContents("C:\\OUT.TXT").size(), 5000u);
  ExpectSound();
}

TEST_F(FileSaveTest, ReadOnlyFilesAndDirectoriesAreNotWritten) {
  platform.AddFile("C:\\RO.TXT", "keep", kAttrReadOnly);
  platform.AddDirectory("C:\\DOCS");
  for (const char* name : {"RO.TXT", "DOCS"}) {
    SetText({"text"});
    e.EditFileName = name;
    // Both names give the same message, so without this the first one's output would satisfy the
    // check for the second.
    platform.ClearStreamText();
    Block(std::string(kSave) + "k");
    EXPECT_TRUE(WasShown("I WILL NOT MODIFY A READ ONLY, VOLUME ID, OR DIRECTORY FILE")) << name;
  }
  EXPECT_EQ(platform.FileContents("C:\\RO.TXT"), "keep");
  ExpectSound();
}

TEST_F(FileSaveTest, DiskThatFillsKeepsTheOldFile) {
  platform.AddFile("C:\\OUT.TXT", "old contents\r\n\x1a");
  SetText({"new text that does not fit"});
  e.EditFileName = "OUT.TXT";
  // The write takes 5 bytes and then stops short, without an error code of its own. The save has
  // to notice the short count, and the old contents must still be there afterwards.
  platform.FailWrite(1, kOk, 5);
  Block(std::string(kSave) + "k" + "k");
  EXPECT_TRUE(WasShown("AN ERROR OCCURRED WRITING THE FILE NAMED "));
  EXPECT_TRUE(WasShown("FILE ACCESS ERROR ENCOUNTERED WHEN WRITING FILE"));
  EXPECT_EQ(platform.FileContents("C:\\OUT.TXT"), "old contents\r\n\x1a");

  platform.ClearStreamText();
  // Here each write succeeds and the disk turns out to be full only at the close. The old file may
  // therefore be given up only after the new one has been closed without error.
  platform.FailNextClose(kDiskFullAtClose);
  Block(std::string(kSave) + "k" + "k");
  EXPECT_TRUE(WasShown("THE DISK IN THE DEFAULT DRIVE BECAME FULL WHEN CLOSING "));
  EXPECT_EQ(platform.FileContents("C:\\OUT.TXT"), "old contents\r\n\x1a");
  ExpectSound();
}

TEST_F(FileSaveTest, SaveWritesTheFileLoadedOrSavedAfterTheDirectoryMoved) {
  platform.AddDirectory("C:\\A");
  platform.AddDirectory("C:\\B");
  platform.AddFile("C:\\A\\LIST.ADR", "loaded\r\n");
  platform.AddFile("C:\\B\\LIST.ADR", "other\r\n");
  // Both forms depend on the current directory, the second through its drive letter. The save has
  // to go by the directory that was current at the load, not the one current now.
  for (const char* name : {"LIST.ADR", "C:LIST.ADR"}) {
    ASSERT_EQ(p.platform.ChangeDirectory(Text("C:\\A")), kOk);
    Block(LoadKeys(name));
    ASSERT_EQ(Lines(), (Lines_{"loaded"}));
    ASSERT_EQ(p.platform.ChangeDirectory(Text("C:\\B")), kOk);  // as a later browse does
    Block(kSave);
    // The loaded file had no end mark, so the mark shows that a save wrote this file.
    EXPECT_EQ(platform.FileContents("C:\\A\\LIST.ADR"), "loaded\r\n\x1a") << name;
    EXPECT_EQ(platform.FileContents("C:\\B\\LIST.ADR"), "other\r\n") << name;
    // The row shows the name as it was typed, without the directory the save uses.
    EXPECT_EQ(FileNameRow(), name);
  }

  SetText({"saved"});
  // An empty name makes the next save ask for one. The current directory is still C:\B from the
  // loop, so NEW.TXT is created there, and the save after the move to C:\A has to find it again.
  e.EditFileName.clear();
  Block(std::string(kSave) + TypedName("NEW.TXT"));
  ASSERT_EQ(p.platform.ChangeDirectory(Text("C:\\A")), kOk);
  Block(kSave);
  EXPECT_EQ(platform.FileContents("C:\\B\\NEW.TXT"), "saved\r\n\x1a");
  EXPECT_FALSE(platform.Exists("C:\\A\\NEW.TXT"));
  ExpectSound();
}

TEST_F(FileSaveTest, SaveToThePrinterPrintsTheText) {
  SetText({"to print"});
  e.EditFileName = "PRN";
  Block(kSave);
  // The printer gets the same bytes as a file, end mark included; a block sent to it with ^KW has
  // no mark.
  EXPECT_EQ(platform.PrinterOutput(), "to print\r\n\x1a");
  ExpectSound();
}

}  // namespace
}  // namespace pt
