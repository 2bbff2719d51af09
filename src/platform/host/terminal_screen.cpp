#include "platform/host/terminal_screen.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host/too_small_notice.h"

// After the standard headers: ncurses defines macros with common names.
#include <curses.h>
#include <term.h>

#include "platform/code_page_437.h"
#include "platform/host/terminal_guard.h"

namespace pt {

namespace {

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr) return false;
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

// The glyphs need a UTF-8 character type; only that part of the locale is
// changed.
bool UseUtf8Locale() {
  if (setlocale(LC_CTYPE, "") != nullptr && LocaleIsUtf8()) return true;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (setlocale(LC_CTYPE, name) != nullptr && LocaleIsUtf8()) return true;
  return false;
}

// A string capability as the bytes to send: its padding ("$<50>"), which
// only ncurses itself would turn into a delay, is left out.
std::string Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return std::string();
  std::string bytes = value;
  for (size_t at = bytes.find("$<"); at != std::string::npos; at = bytes.find("$<", at)) {
    const size_t end = bytes.find('>', at);
    if (end == std::string::npos) break;
    bytes.erase(at, end + 1 - at);
  }
  return bytes;
}

void WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

attr_t AttributesOf(Byte a) {
  attr_t result = A_NORMAL;
  const Byte foreground = a & 0x07;
  const Byte background = (a >> 4) & 0x07;
  if (background != 0 && foreground == 0) result |= A_REVERSE;
  if (a & 0x08) result |= A_BOLD;
  return result;
}

}  // namespace

struct TerminalScreen::ScreenHandle {
  SCREEN* screen = nullptr;
  struct termios userModes;  // as found at start
  std::string restoreBytes;  // what leaving the screen sends
  // Sent after leaving, where no alternate screen takes the program's away.
  std::string clearBytes;
};

CursorLook CursorLookOf(Byte start, Byte end) {
  if (start & 0x20) return CursorLook::Hidden;
  if (end >= start && end - start + 1 >= 4) return CursorLook::Insert;
  return CursorLook::Normal;
}

std::unique_ptr<TerminalScreen> TerminalScreen::Open(std::string& why) {
  if (!UseUtf8Locale()) {
    why = "no UTF-8 locale is available for the screen";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    why = "TERM is not set";
    return nullptr;
  }
  struct termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    why = "the terminal's modes cannot be read";
    return nullptr;
  }
  InstallTerminalGuard();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    why = std::string("the terminal type \"") + term + "\" is unknown";
    return nullptr;
  }
  set_term(screen);
  if (Capability("cup").empty()) {
    endwin();
    delscreen(screen);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    why = std::string("the terminal type \"") + term + "\" cannot place the cursor";
    return nullptr;
  }
  // Every key arrives as its code: no signals, no flow control, no echo.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  typeahead(-1);
  scrollok(stdscr, FALSE);
  std::unique_ptr<TerminalScreen> result(new TerminalScreen());
  result->handle_ = std::make_unique<ScreenHandle>();
  result->handle_->screen = screen;
  result->handle_->userModes = saved;
  // Without an alternate screen the program's screen would stay behind: it
  // is cleared on the way out, however the program ends.
  const std::string leave = Capability("rmcup");
  if (leave.empty()) result->handle_->clearBytes = Capability("clear");
  result->handle_->restoreBytes = Capability("sgr0") + Capability("cnorm") +
                                  (leave.empty() ? result->handle_->clearBytes : leave);
  ArmTerminalGuard(saved, result->handle_->restoreBytes);
  result->FitToTerminal();
  return result;
}

TerminalScreen::~TerminalScreen() { Close(); }

void TerminalScreen::Close() {
  if (!handle_ || handle_->screen == nullptr) return;
  // A child that still has the terminal keeps it as it is.
  if (!handedOver_) {
    curs_set(1);
    endwin();
    std::fflush(stdout);
    WriteAll(handle_->clearBytes);
  }
  delscreen(handle_->screen);
  handle_->screen = nullptr;
  DisarmTerminalGuard();
}

void TerminalScreen::FitToTerminal() {
  struct winsize size;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  tooSmall_ = LINES < kFewestRows || COLS < kScreenColumns;
  noticeShown_ = false;
  shownValid_ = false;
  shownTop_ = 0;
  cursorVisibility_ = -1;
  erase();
  clearok(curscr, TRUE);
}

void TerminalScreen::ShowTooSmall() {
  if (noticeShown_) return;
  erase();
  const std::vector<std::string> notice = TooSmallNotice(COLS, LINES);
  for (size_t i = 0; i < notice.size(); ++i)
    mvaddnstr(static_cast<int>(i), 0, notice[i].c_str(), COLS);
  curs_set(0);
  cursorVisibility_ = 0;
  refresh();
  noticeShown_ = true;
}

void TerminalScreen::Show(const Byte* video, int column, int row, CursorLook look) {
  if (!handle_ || handle_->screen == nullptr || handedOver_) return;
  if (TakeTerminalContinued()) {
    reset_prog_mode();
    FitToTerminal();
  }
  if (TakeTerminalResized()) FitToTerminal();
  if (tooSmall_) {
    ShowTooSmall();
    return;
  }
  // A terminal one row short shows the rows the cursor is among: the last
  // 24 while it is on the last row, else the first 24. A change of window
  // moves every row, written over what is there (no clearing), so it does
  // not flicker.
  const bool oneRowShort = LINES < kScreenRows;
  const int cursorRow = std::clamp(row, 1, kScreenRows);
  const int top = oneRowShort && cursorRow == kScreenRows ? 1 : 0;
  const int shownRows = oneRowShort ? kFewestRows : kScreenRows;
  if (top != shownTop_) {
    shownValid_ = false;
    shownTop_ = top;
  }
  for (int i = top * kScreenColumns; i < (top + shownRows) * kScreenColumns; ++i) {
    const Byte c = video[2 * i];
    const Byte a = video[2 * i + 1];
    if (shownValid_ && shown_[2 * i] == c && shown_[2 * i + 1] == a) continue;
    shown_[2 * i] = c;
    shown_[2 * i + 1] = a;
    // A cell whose colours are equal shows nothing.
    const bool invisible = (a & 0x07) == ((a >> 4) & 0x07) && !(a & 0x08);
    wchar_t glyph[2] = {static_cast<wchar_t>(invisible ? U' ' : Cp437Glyph(c)), 0};
    cchar_t cell;
    setcchar(&cell, glyph, AttributesOf(a), 0, nullptr);
    mvadd_wch(i / kScreenColumns - top, i % kScreenColumns, &cell);
  }
  shownValid_ = true;
  const int visibility = look == CursorLook::Hidden ? 0 : look == CursorLook::Insert ? 2 : 1;
  if (visibility != cursorVisibility_) ShowCursorLook(visibility);
  move(cursorRow - 1 - top, std::clamp(column, 1, kScreenColumns) - 1);
  refresh();
}

void TerminalScreen::ShowCursorLook(int visibility) {
  // ncurses sends nothing for the look it believes set, and after a child
  // the terminal's cursor may be anything (a program that hid it and ended
  // without showing it again): ncurses is made to send the look again.
  if (cursorUnknown_) curs_set(visibility == 0 ? 1 : 0);
  cursorUnknown_ = false;
  // Only the normal look shows a hidden cursor on every terminal (the very
  // visible one of screen and tmux changes its blinking alone).
  if (visibility != 0 && cursorVisibility_ <= 0) {
    curs_set(0);
    curs_set(1);
  }
  // A terminal without a very visible cursor shows the normal one.
  if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
  cursorVisibility_ = visibility;
}

void TerminalScreen::Bell() {
  if (handle_ && handle_->screen != nullptr && !handedOver_) beep();
}

void TerminalScreen::HandOver() {
  if (!handle_ || handle_->screen == nullptr) return;
  def_prog_mode();
  endwin();
  DisarmTerminalGuard();
  handedOver_ = true;
  // The user's own screen is back: what the program last showed (the words
  // before the child's run) is written there as plain text, so the child's
  // first output follows it.
  std::string text = Capability("clear");
  int lastRow = 0;
  std::array<std::string, kScreenRows> rows;
  for (int row = 0; row < kScreenRows && shownValid_; ++row) {
    std::string line;
    int end = kScreenColumns;
    while (end > 0 && (shown_[2 * (row * kScreenColumns + end - 1)] == ' ' ||
                       shown_[2 * (row * kScreenColumns + end - 1)] == 0))
      --end;
    for (int column = 0; column < end; ++column)
      AppendUtf8(line, Cp437Glyph(shown_[2 * (row * kScreenColumns + column)]));
    rows[row] = line;
    if (end > 0) lastRow = row + 1;
  }
  // Only the rows the user saw: on a terminal one row short, more would
  // push the first of them out.
  for (int row = shownTop_; row < lastRow; ++row) text += rows[row] + "\r\n";
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

void TerminalScreen::TakeBack() {
  if (!handle_ || handle_->screen == nullptr) return;
  handedOver_ = false;
  ArmTerminalGuard(handle_->userModes, handle_->restoreBytes);
  reset_prog_mode();
  FitToTerminal();
  cursorUnknown_ = true;
}

}  // namespace pt
