#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "platform/ascii.h"

namespace pt {

namespace {

Byte* Cell(Program& p, int column, int row) {
  return p.platform.VideoMemory() + ((row - 1) * kScreenColumns + (column - 1)) * 2;
}

void BlankScreenRow(Program& p, int row) {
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
  BlankScreenRow(p, p.console.bottom);
}

// The console's own cursor is kept whether or not a screen shows it: what
// the program writes next may depend on where it stands.
void ShowCursor(Program& p) {
  if (p.platform.ShowsScreen()) p.platform.SetCursor(p.console.column, p.console.row);
}

void LineFeed(Program& p) {
  if (p.console.row < p.console.bottom)
    ++p.console.row;
  else if (p.platform.ShowsScreen())
    ScrollUp(p);
}

// Every control is at most CR, so most characters are told apart by one test.
bool IsControl(Byte c) { return c <= kCr && (c == kCr || c == kLf || c == kBs || c == kBel); }

// Ordinary characters that fit the cursor's row, written in one go. In
// stream mode only the characters go out (a generation rewrites its status
// row for every line): no cell shows them.
void WriteRun(Program& p, const Byte* bytes, int count) {
  p.platform.StreamOutputRun(bytes, static_cast<uint32_t>(count));
  if (p.platform.ShowsScreen()) {
    Byte* cell = Cell(p, p.console.column, p.console.row);
    for (int i = 0; i < count; ++i) {
      cell[2 * i] = bytes[i];
      cell[2 * i + 1] = kDefaultAttribute;
    }
  }
  p.console.column += count;
  if (p.console.column > kScreenColumns) {
    p.console.column = 1;
    LineFeed(p);
  }
  ShowCursor(p);
}

// Where the next control is, at most CR, from i on (or size). Eight bytes a
// step: a word with no byte below 14 holds none.
int NextControl(const Byte* bytes, int i, int size) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    if (((word - kOnes * (kCr + 1)) & ~word & (kOnes * 0x80)) != 0) break;
  }
  while (i < size && !IsControl(bytes[i])) ++i;
  return i;
}

// Stream mode: the characters go out as one run and only the cursor is
// kept, a row's worth of ordinary characters at a time.
void WriteUnshown(Program& p, const Byte* bytes, int size) {
  p.platform.StreamOutputRun(bytes, static_cast<uint32_t>(size));
  ConsoleState& console = p.console;
  for (int i = 0; i < size;) {
    const int end = NextControl(bytes, i, size);
    for (int run = end - i; run > 0;) {
      const int room = kScreenColumns - console.column + 1;
      if (run < room) {
        console.column += run;
        break;
      }
      run -= room;
      console.column = 1;
      LineFeed(p);
    }
    if (end == size) break;
    switch (bytes[end]) {
      case kCr: console.column = 1; break;
      case kLf: LineFeed(p); break;
      case kBs:
        if (console.column > 1) --console.column;
        break;
      case kBel: p.platform.Beep(); break;
    }
    i = end + 1;
  }
}

}  // namespace

AreaRows RowsOf(Area area) {
  const ScreenLayout& l = kScreenLayout;
  switch (area) {
    case Area::FullScreen: return l.fullScreen;
    case Area::Edit: return l.edit;
    case Area::FileName: return l.fileName;
    case Area::Status: return l.status;
    case Area::Message: return l.message;
  }
  return l.fullScreen;
}

void BlankRow(Program& p) {
  WriteChar(p, kCr);
  Write(p, BlankLineText);
  WriteChar(p, kCr);
}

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
  for (int r = p.console.top; r <= p.console.bottom; ++r) BlankScreenRow(p, r);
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
  if (!IsControl(c)) {
    WriteRun(p, &c, 1);
    return;
  }
  p.platform.StreamOutput(c);
  switch (c) {
    case kCr: p.console.column = 1; break;
    case kLf: LineFeed(p); break;
    case kBs:
      if (p.console.column > 1) --p.console.column;
      break;
    case kBel: p.platform.Beep(); break;
  }
  ShowCursor(p);
}

void Write(Program& p, std::string_view s) {
  const auto* bytes = reinterpret_cast<const Byte*>(s.data());
  const int size = static_cast<int>(s.size());
  if (!p.platform.ShowsScreen()) {
    WriteUnshown(p, bytes, size);
    return;
  }
  for (int i = 0; i < size;) {
    if (IsControl(bytes[i])) {
      WriteChar(p, bytes[i++]);
      continue;
    }
    // Up to the next control or the end of the row, whichever comes first.
    const int last = std::min(size, i + kScreenColumns - p.console.column + 1);
    int end = i + 1;
    while (end < last && !IsControl(bytes[end])) ++end;
    WriteRun(p, bytes + i, end - i);
    i = end;
  }
}
void Write(Program& p, const Text& t) { Write(p, t.view()); }
void Write(Program& p, const char* s) { Write(p, std::string_view(s)); }
void Write(Program& p, const std::string& s) { Write(p, std::string_view(s)); }
void WriteLineEnd(Program& p) { Write(p, kLineEnd); }

void InsertTopRow(Program& p) {
  for (int r = p.console.bottom; r > p.console.top; --r) CopyRow(p, r - 1, r);
  BlankScreenRow(p, p.console.top);
}

void ProgramConsoleSink::WriteConsoleBytes(const Byte* bytes, uint32_t count) {
  Write(program_, std::string_view(reinterpret_cast<const char*>(bytes), count));
}

}  // namespace pt
