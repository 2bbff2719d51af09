#include <algorithm>
#include <cstring>

#include "console/console.h"

namespace pt {

namespace {

struct AreaRows {
  int top, bottom;
};

AreaRows RowsOf(Area area) {
  switch (area) {
    case Area::FullScreen: return {1, 25};
    case Area::Edit: return {2, 15};
    case Area::FileName: return {17, 17};
    case Area::Status: return {18, 18};
    case Area::Message: return {20, 25};
  }
  return {1, 25};
}

Byte* Cell(Program& p, int column, int row) {
  return p.platform.VideoMemory() + ((row - 1) * kScreenColumns + (column - 1)) * 2;
}

void BlankRow(Program& p, int row) {
  Byte* cell = Cell(p, 1, row);
  for (int i = 0; i < kScreenColumns; ++i) {
    cell[2 * i] = ' ';
    cell[2 * i + 1] = kDefaultAttribute;
  }
}

void CopyRow(Program& p, int from, int to) {
  std::memmove(Cell(p, 1, to), Cell(p, 1, from), kScreenColumns * 2);
}

void ScrollUp(Program& p) {
  for (int r = p.console.top; r < p.console.bottom; ++r) CopyRow(p, r + 1, r);
  BlankRow(p, p.console.bottom);
}

void ShowCursor(Program& p) { p.platform.SetCursor(p.console.column, p.console.row); }

void LineFeed(Program& p) {
  if (p.console.row >= p.console.bottom)
    ScrollUp(p);
  else
    ++p.console.row;
}

}  // namespace

void SelectArea(Program& p, Area area) {
  const AreaRows rows = RowsOf(area);
  p.console.current = area;
  p.console.top = rows.top;
  p.console.bottom = rows.bottom;
  p.console.column = 1;
  p.console.row = rows.top;
  ShowCursor(p);
}

void SelectFullScreenArea(Program& p) { SelectArea(p, Area::FullScreen); }
void SelectEditArea(Program& p) { SelectArea(p, Area::Edit); }
void SelectFileNameArea(Program& p) { SelectArea(p, Area::FileName); }
void SelectStatusArea(Program& p) { SelectArea(p, Area::Status); }
void SelectMessageArea(Program& p) { SelectArea(p, Area::Message); }

void ClearArea(Program& p) {
  for (int r = p.console.top; r <= p.console.bottom; ++r) BlankRow(p, r);
  p.console.column = 1;
  p.console.row = p.console.top;
  ShowCursor(p);
}

void GotoXY(Program& p, int column, int row) {
  const int height = p.console.bottom - p.console.top + 1;
  if (column < 1 || column > kScreenColumns || row < 1 || row > height) return;
  p.console.column = column;
  p.console.row = p.console.top + row - 1;
  ShowCursor(p);
}

void GetCursorPosition(Program& p, Byte& column, Byte& row) {
  column = static_cast<Byte>(p.console.column);
  row = static_cast<Byte>(p.console.row - p.console.top + 1);
}

void WriteChar(Program& p, Byte c) {
  p.platform.StreamOutput(c);
  switch (c) {
    case kCr:
      p.console.column = 1;
      break;
    case kLf:
      LineFeed(p);
      break;
    case kBs:
      if (p.console.column > 1) --p.console.column;
      break;
    case kBel:
      p.platform.Beep();
      break;
    default: {
      Byte* cell = Cell(p, p.console.column, p.console.row);
      cell[0] = c;
      cell[1] = kDefaultAttribute;
      if (++p.console.column > kScreenColumns) {
        p.console.column = 1;
        LineFeed(p);
      }
    }
  }
  ShowCursor(p);
}

void Write(Program& p, std::string_view s) {
  for (char c : s) WriteChar(p, static_cast<Byte>(c));
}
void Write(Program& p, const Text& t) { Write(p, t.view()); }
void Write(Program& p, const char* s) { Write(p, std::string_view(s)); }
void Write(Program& p, const std::string& s) { Write(p, std::string_view(s)); }
void WriteLineEnd(Program& p) { Write(p, LineEnd); }

void InsertTopRow(Program& p) {
  for (int r = p.console.bottom; r > p.console.top; --r) CopyRow(p, r - 1, r);
  BlankRow(p, p.console.top);
}

void ProgramConsoleSink::WriteConsoleBytes(const Byte* bytes, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) WriteChar(program_, bytes[i]);
}

}  // namespace pt
