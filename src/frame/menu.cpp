#include "convert/convert.h"
#include "editor/editor.h"
#include "frame/frame.h"
#include "frame/imported_sources.h"
#include "frame/runs.h"
#include "sort/sort.h"

namespace pt {

namespace {

// The six option keys in either case; any other key is ignored.
constexpr std::string_view kMenuKeys = "EeUuCcDdSsQq";

void DrawMenu(Program& p) {
  SelectFullScreenArea(p);
  ClearArea(p);
  ShowFirstBanner(p);
  WriteLineEnd(p);
  WriteLineEnd(p);
  ShowSecondBanner(p);
  WriteLineEnd(p);
  ExpandPackedText(p, Text(), MenuScreen);
}

// The closing row of the option just ended that the menu was drawn over:
// shown on its row 19 until the menu is drawn again. A stream has had it
// already, where the option wrote it.
constexpr int kMenuNoticeRow = 19;
void ShowMenuNotice(Program& p, const Text& row) {
  if (row.empty() || !p.platform.ShowsScreen()) return;
  Byte column = 1, line = 1;
  GetCursorPosition(p, column, line);
  GotoXY(p, 1, kMenuNoticeRow);
  Write(p, row);
  GotoXY(p, column, line);
}

Byte WaitMenuKey(Program& p) {
  for (;;) {
    const Byte key = ReadKey(p).code;
    if (key != 0 && kMenuKeys.find(static_cast<char>(key)) != std::string_view::npos)
      return UpperCaseChar(key);
  }
}

}  // namespace

void RunMenu(Program& p) {
  // No command processor chosen for ^Y yet, no names for ^Q^G.
  EditorMemory editorMemory;
  editorMemory.mailerFiles.sources = &GenerationSources();
  Text notice;
  for (;;) {
    DrawMenu(p);
    ShowMenuNotice(p, notice);
    notice.clear();
    const Byte key = WaitMenuKey(p);
    WriteLineEnd(p);
    switch (key) {
      case 'E': RunEditor(p, editorMemory); break;
      case 'U': UnpackFiles(p); break;
      case 'C': notice = ConvertAsciiList(p); break;
      case 'D': notice = ConvertDbaseFile(p); break;
      case 'S': SortAddressFiles(p); break;
      case 'Q':
        if (AskChoice(p, Text("Are you sure you want to quit (Y)es/(N)o?"), Text("YyNn")) == 'Y') {
          ClearArea(p);
          RestoreAndExit(p, 0);
        }
        break;
    }
  }
}

}  // namespace pt
