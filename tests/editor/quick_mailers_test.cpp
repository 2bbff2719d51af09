// Generating mailers from the editor: the three names, the generator's run,
// and the editor's text and screen as they were before.
#include "editor_fixture.h"
#include "support/scoped_environment.h"

namespace pt {
namespace {

const std::string kGenerate = KeyScript(Ctrl('G'));
// The template is set up as seven pages of this size, and the output's length is checked in the
// same unit.
constexpr int kPageBytes = 4698;

// A file name as typed at its prompt, with the two Enters that confirm it.
std::string Named(const char* name) { return std::string(name) + "\r\r"; }

class QuickMailersTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    platform.AddFile("C:\\MAIL.TEM", std::string(7 * kPageBytes, '.'));
    platform.AddFile("C:\\LIST.ADR",
                     " 1 2 3 99999 ~ SKIPPED\r\n"
                     "| X Y Z 10001 NY NEW_YORK 1_MAIN_ST SUITE_5 ~ DOE JOHN MR\r\n");
    // A long text: the generator's work space reaches far into it.
    SetTextLeavingFree({"first line", "second line", "third"}, 9000);
    GoToLine(2);
    e.EditFileName = "C:\\LIST.ADR";
    SelectFileNameArea(p);
    Write(p, e.EditFileName);
    SelectEditArea(p);
    e.CursorColumn = 4;
    PlaceCursor(e);
  }
};

TEST_F(QuickMailersTest, GeneratesIntoANewFileAndPutsTextAndScreenBack) {
  const std::string text = TextBytes();
  const uint16_t textEnd = e.text.End();
  const std::string screen = platform.ScreenText();
  const int column = platform.CursorColumn(), row = platform.CursorRow();

  Quick(std::string(kGenerate) + "y" + Named("MAIL.TEM") + Named("LIST.ADR") + Named("OUT.PRN") +
        "k");  // the key after "OPERATION SUCCESSFUL"

  EXPECT_NE(platform.StreamText().find("OPERATION SUCCESSFUL"), std::string::npos);
  const std::string out = platform.FileContents("C:\\OUT.PRN");
  // A form feed, pages 1 and 2 with the address, one 5.25-inch label page.
  EXPECT_EQ(out.size(), 1u + 3 * kPageBytes);
  EXPECT_NE(out.find("MR JOHN DOE"), std::string::npos);

  EXPECT_EQ(e.text.End(), textEnd);
  EXPECT_EQ(TextBytes(), text);
  EXPECT_EQ(platform.ScreenText(), screen);
  EXPECT_EQ(platform.CursorColumn(), column);
  EXPECT_EQ(platform.CursorRow(), row);
  EXPECT_EQ(e.text.Cursor().lineNo, 2);
  EXPECT_EQ(e.text.LineText(), "second line");
  ExpectSound();
}

// Restoring must not depend on success. The capital "Y" also shows that the answer is taken in
// either case.
TEST_F(QuickMailersTest, GeneratorErrorStillPutsTextAndScreenBack) {
  const std::string text = TextBytes();
  const std::string screen = platform.ScreenText();
  // No such template: the generator reports it and returns.
  Quick(std::string(kGenerate) + "Y" + Named("NONE.TEM") + Named("LIST.ADR") + Named("OUT.PRN") +
        "k");
  EXPECT_NE(platform.StreamText().find("I CANNOT FIND THE FILE NAMED"), std::string::npos);
  // The failure over the template must come before the output file is created.
  EXPECT_FALSE(platform.Exists("C:\\OUT.PRN"));
  EXPECT_EQ(TextBytes(), text);
  EXPECT_EQ(platform.ScreenText(), screen);
  ExpectSound();
}

TEST_F(QuickMailersTest, AnsweredNoChangesNothing) {
  const std::string screen = platform.ScreenText();
  Quick(std::string(kGenerate) + "n");
  EXPECT_EQ(platform.ScreenText(), screen);
  // The three name prompts begin with "For ", so this shows that none was reached.
  EXPECT_EQ(platform.StreamText().find("For "), std::string::npos);
  ExpectSound();
}

TEST_F(QuickMailersTest, AllThreeNamesAreAskedEvenWhenTheyAreEqual) {
  // The equal names are refused only after the third has been entered; the "k" answers that
  // message.
  Quick(std::string(kGenerate) + "y" + Named("A") + Named("A") + Named("A") + "k");
  const std::string& shown = platform.StreamText();
  for (const char* purpose : {"For .TEM file...", "For .ADR file...", "For output file..."})
    EXPECT_NE(shown.find(purpose), std::string::npos) << purpose;
  EXPECT_NE(shown.find("ARE IDENTICAL TO EACH OTHER."), std::string::npos);
  ExpectSound();
}

TEST_F(QuickMailersTest, WithoutMemoryForTheCopiesItRefusesBeforeAskingTheNames) {
  // 64002 bytes, one less than the two copies need together, so the refusal is tested at its exact
  // limit.
  p.Memory.SetCapacity(4000 + 60003 - 1);
  // No key follows the "y", so the run stops while the refusal is still on the screen.
  EXPECT_TRUE(ShowsMessage(ShownWhenWaiting([&] { Quick(std::string(kGenerate) + "y"); }),
                           "NOT ENOUGH MEMORY TO SAVE THE EDIT TEXT--MAILERS NOT GENERATED"));
  EXPECT_EQ(platform.StreamText().find("For "), std::string::npos);
}

TEST_F(QuickMailersTest, WithoutMemoryForTheCopiesTextAndScreenStayAsTheyWere) {
  p.Memory.SetCapacity(4000 + 60003 - 1);
  const std::string text = TextBytes();
  const std::string screen = platform.ScreenText();
  // The same refusal, this time answered with "k", so that the command ends and what it leaves can
  // be compared.
  Quick(std::string(kGenerate) + "y" + "k");
  EXPECT_EQ(TextBytes(), text);
  EXPECT_EQ(platform.ScreenText(), screen);
  EXPECT_FALSE(platform.Exists("C:\\OUT.PRN"));
  ExpectSound();
}

// An output ending in .LABELS.PDF makes labels of the address file: the
// template is neither opened nor checked, and the question after the
// output's name shows where the sheet's last run ended.
TEST_F(QuickMailersTest, LabelsFromTheEditorStartWhereTheLastRunOfTheSheetEnded) {
  ScopedEnv paper("PAPERSIZE", "letter");
  ScopedEnv offset("PARCELTRON_PDF_OFFSET", nullptr);
  platform.SetSettingsFolder("C:\\CFG");
  platform.AddFile("C:\\CFG\\SETTINGS", "colour = blue\n");
  const std::string text = TextBytes();
  Quick(std::string(kGenerate) + "y" + Named("NOSUCH.TEM") + Named("LIST.ADR") +
        Named("OUT.LABELS.PDF") + Named("") + "k");
  EXPECT_NE(platform.StreamText().find("First label on the sheet [cr]|n? 1"), std::string::npos);
  EXPECT_NE(platform.StreamText().find("OPERATION SUCCESSFUL"), std::string::npos);
  EXPECT_EQ(platform.FileContents("C:\\OUT.LABELS.PDF").substr(0, 5), "%PDF-");
  EXPECT_EQ(platform.FileContents("C:\\CFG\\LABELS-NEXT"), "5160 = 2\n");
  // The unknown key is named once for the run, not again for its question.
  EXPECT_EQ(platform.ErrorLines(),
            "parceltron: C:\\CFG\\settings: line 1: \"colour\" is not a setting this version "
            "knows; ignored\n");

  platform.ClearStreamText();
  Quick(std::string(kGenerate) + "y" + Named("NOSUCH.TEM") + Named("LIST.ADR") +
        Named("TWO.LABELS.PDF") + Named("31") + Named("5") + "k");  // 31 is no label of the sheet
  EXPECT_NE(platform.StreamText().find("First label on the sheet [cr]|n? 2"), std::string::npos);
  EXPECT_EQ(platform.FileContents("C:\\CFG\\LABELS-NEXT"), "5160 = 6\n");
  EXPECT_EQ(TextBytes(), text);
}

}  // namespace
}  // namespace pt
