// The edit text written to PARCELTRON.SAV when the terminal goes away with
// changes since the start, the last load or the last save.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "platform/headless/headless_platform.h"
#include "support/key_script.h"
#include "support/program_end.h"

namespace pt {
namespace {

constexpr const char* kSaved = "C:\\WORK\\PARCELTRON.SAV";

// The program started in C:\WORK, the editor now in C:\ (the browser moves
// the current directory).
struct EditorRun {
  HeadlessPlatform platform;
  Program p{platform};
  EditorMemory memory;
  EditorRun() {
    platform.AddDirectory("C:\\WORK");
    p.StartDirectory = Text("C:\\WORK");
  }
  // Runs the editor on keys until the terminal goes away after them.
  ExitRequest UntilLost(const std::string& keys, bool bySignal = true) {
    platform.PushKeys(keys);
    platform.LoseTerminalAfterKeys(bySignal);
    if (const std::optional<ExitRequest> exit = EndOf([&] { RunEditor(p, memory); })) return *exit;
    ADD_FAILURE() << "the editor was left";
    return {};
  }
};

// "one", then "two" still being typed on the cursor line.
const std::string kTyped = KeyScript("one\rtwo  ", Ctrl('S'));

TEST(TextRescueTest, ChangedTextIsWrittenAsSaveWritesItForEachLoss) {
  EditorRun ks;  // what ^KS makes of the same keys
  ks.platform.PushKeys(kTyped + KeyScript(Ctrl('K'), Ctrl('S'), "C:\\KS.TXT\r\r"));
  ks.platform.LoseTerminalAfterKeys(true);
  EXPECT_THROW(RunEditor(ks.p, ks.memory), ExitRequest);
  const std::string expected = ks.platform.FileContents("C:\\KS.TXT");
  ASSERT_EQ(expected, "one\r\ntwo\r\n\x1a");
  EXPECT_FALSE(ks.platform.Exists(kSaved));  // saved: nothing to rescue

  for (const bool bySignal : {true, false}) {
    EditorRun run;
    ASSERT_EQ(run.platform.ChangeDirectory(Text("C:\\")), kOk);
    const ExitRequest exit = run.UntilLost(kTyped, bySignal);
    EXPECT_EQ(exit.code, 1);
    EXPECT_FALSE(exit.bySignal);
    EXPECT_EQ(run.platform.FileContents(kSaved), expected);
    // An end of the keys says why the program ended; a signal says it itself.
    const std::string why =
        bySignal ? ""
                 : "parceltron: standard input: the keys ended while the program waited for one "
                   "(code 100)\n";
    EXPECT_EQ(run.platform.ErrorLines(),
              why + "parceltron: the unsaved edit text is in C:\\WORK\\PARCELTRON.SAV\n");
  }
}

TEST(TextRescueTest, TextLikeItsStartLoadOrSaveLeavesNoFile) {
  struct Case {
    const char* what;
    std::string keys;
  };
  const Case cases[] = {
      {"nothing typed", ""},
      {"typed and taken back", "ab\b\b"},
      {"saved", KeyScript("abc", Ctrl('K'), Ctrl('S'), "C:\\OUT.TXT\r\r")},
      {"typed and undone", KeyScript("abc", Byte(31))},
      {"undone back to the saved text",
       KeyScript("abc", Ctrl('K'), Ctrl('S'), "C:\\OUT.TXT\r\rx", Byte(31))},
      {"undone past the save and redone to it",
       KeyScript("abc", Ctrl('K'), Ctrl('S'), "C:\\OUT.TXT\r\r", Byte(31), Byte(30))},
      // The undone steps are gone from the history, the saved text not.
      {"undone past the save and typed again",
       KeyScript("abc", Ctrl('K'), Ctrl('S'), "C:\\OUT.TXT\r\r", Byte(31), "abc")},
      {"loaded", KeyScript("abc", Ctrl('K'), Ctrl('L'), "yC:\\IN.TXT\r\r")},
      {"loaded as a new file", KeyScript("abc", Ctrl('K'), Ctrl('L'), "yC:\\NEW.TXT\r\r")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorRun run;
    run.platform.AddFile("C:\\IN.TXT", "in\r\n");
    const ExitRequest exit = run.UntilLost(c.keys);
    EXPECT_TRUE(exit.bySignal);
    EXPECT_FALSE(run.platform.Exists(kSaved));
    EXPECT_EQ(run.platform.ErrorLines(), "");
  }
  EditorRun typedAfterLoad;
  typedAfterLoad.platform.AddFile("C:\\IN.TXT", "in\r\n");
  typedAfterLoad.UntilLost(KeyScript(Ctrl('K'), Ctrl('L'), "yC:\\IN.TXT\r\rx"));
  EXPECT_EQ(typedAfterLoad.platform.FileContents(kSaved), "xin\r\n\x1a");
}

TEST(TextRescueTest, TakenNamesAreNeverOverwritten) {
  EditorRun run;
  run.platform.AddFile(kSaved, "older rescue");
  run.platform.AddDirectory("C:\\WORK\\PARCELTRON.SAV.1");
  EXPECT_EQ(run.UntilLost("new").code, 1);
  EXPECT_EQ(run.platform.FileContents(kSaved), "older rescue");
  EXPECT_EQ(run.platform.FileContents("C:\\WORK\\PARCELTRON.SAV.2"), "new\r\n\x1a");
  EXPECT_EQ(run.platform.ErrorLines(),
            "parceltron: the unsaved edit text is in C:\\WORK\\PARCELTRON.SAV.2\n");
}

TEST(TextRescueTest, FileThatCannotBeWrittenIsReportedAndTheRunEnds) {
  EditorRun protectedDisk;
  protectedDisk.platform.SetWriteProtected('C', true);
  EXPECT_EQ(protectedDisk.UntilLost("text").code, 1);
  EXPECT_EQ(protectedDisk.platform.ErrorLines(),
            "parceltron: C:\\WORK\\PARCELTRON.SAV: the unsaved edit text could not be written "
            "(code 150)\n");
}

TEST(TextRescueTest, AFileLeftEmptyIsRemovedAndAPartOneReportedIncomplete) {
  struct Case {
    const char* what;
    uint32_t stored;  // of the 7 bytes "text\r\n\x1a"
    bool closeFails;
    const char* kept;  // null: no file stays
    const char* cause;
  };
  const Case cases[] = {
      {"nothing taken", 0, false, nullptr, "could not be written (code 160)"},
      {"part taken", 2, false, "te", "is incomplete, 2 of 7 bytes (code 160)"},
      {"all taken, the close failed", 7, true, "text\r\n\x1a", "may be incomplete (code 101)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorRun run;
    if (c.closeFails)
      run.platform.FailNextClose(kDiskFullAtClose);
    else
      run.platform.FailWrite(1, kOk, c.stored);
    EXPECT_EQ(run.UntilLost("text").code, 1);
    if (c.kept != nullptr) {
      EXPECT_EQ(run.platform.FileContents(kSaved), c.kept);
    } else {
      EXPECT_FALSE(run.platform.Exists(kSaved));
    }
    EXPECT_EQ(run.platform.ErrorLines(),
              std::string("parceltron: C:\\WORK\\PARCELTRON.SAV: the unsaved edit text ") +
                  c.cause + "\n");
  }
}

TEST(TextRescueTest, DuringAGenerationRunTheEditTextIsWrittenNotTheTemplate) {
  // The generator reads a whole template; the run ends at its key.
  const std::string generate = KeyScript(Ctrl('Q'), Ctrl('G'),
                                         "yC:\\MAIL.TEM\r\rC:\\LIST.ADR\r\r"
                                         "C:\\OUT.PRN\r\r");
  EditorRun ks;
  ks.platform.PushKeys(kTyped + KeyScript(Ctrl('K'), Ctrl('S'), "C:\\KS.TXT\r\r"));
  ks.platform.LoseTerminalAfterKeys(true);
  EXPECT_THROW(RunEditor(ks.p, ks.memory), ExitRequest);

  EditorRun run;
  run.platform.AddFile("C:\\MAIL.TEM", std::string(7 * 4698, '.'));
  run.platform.AddFile("C:\\LIST.ADR",
                       "| X Y Z 10001 NY NEW_YORK 1_MAIN_ST SUITE_5 ~ DOE JOHN MR\r\n");
  EXPECT_EQ(run.UntilLost(kTyped + generate).code, 1);
  EXPECT_TRUE(run.platform.Exists("C:\\OUT.PRN"));  // the run got to its end
  EXPECT_EQ(run.platform.FileContents(kSaved), ks.platform.FileContents("C:\\KS.TXT"));
}

TEST(TextRescueTest, LeavingTheEditorEndsTheRescue) {
  EditorRun run;
  run.platform.PushKeys(KeyScript("typed", kEsc, "y"));
  RunEditor(run.p, run.memory);
  EXPECT_FALSE(run.platform.RescueWanted());
  EXPECT_EQ(run.p.rescue, nullptr);
}

}  // namespace
}  // namespace pt
