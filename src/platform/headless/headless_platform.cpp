// The headless platform's keys, screen and machine settings.
#include "platform/headless/headless_platform.h"

#include "platform/headless/headless_state.h"

namespace pt {

namespace {
// Each screen cell is two bytes, the character at the even offset and its attribute after it, so
// the loop steps by two. Row relies on this layout when it picks out the characters.
void ClearVideo(std::array<Byte, kVideoBytes>& video) {
  for (int i = 0; i < kVideoBytes; i += 2) {
    video[i] = ' ';
    video[i + 1] = kDefaultAttribute;
  }
}
}  // namespace

// State starts with the video array zeroed, so without the clearing Row would return NUL bytes
// instead of blanks. Drive C must exist because State's currentDrive starts at 2, which is C.
HeadlessPlatform::HeadlessPlatform() : s_(std::make_unique<State>()) {
  ClearVideo(s_->video);
  AddDrive('C');
}

// Defined here, where State is a complete type; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
HeadlessPlatform::~HeadlessPlatform() = default;

// --- Keys.

void HeadlessPlatform::PushKeys(std::string_view bytes) {
  for (char c : bytes) s_->keys.push_back({static_cast<Byte>(c), 0});
}

void HeadlessPlatform::PushKey(Byte key, int afterPolls) {
  s_->keys.push_back({key, afterPolls < 0 ? 0 : afterPolls});
}

// Takes two queue entries, so PendingKeys counts it as two and it needs two calls of ReadKeyByte.
void HeadlessPlatform::PushExtendedKey(Byte scanCode) {
  s_->keys.push_back({0, 0});
  s_->keys.push_back({scanCode, 0});
}

size_t HeadlessPlatform::PendingKeys() const { return s_->keys.size(); }
int HeadlessPlatform::KeyWaitingPolls() const { return s_->keyWaitingPolls; }

// Every call is counted, even with no keys left. A key pushed with afterPolls 2 gives false,
// false, then true. With the queue empty the answer comes from LossArrived, which may throw
// ExitRequest.
bool HeadlessPlatform::KeyWaiting() {
  ++s_->keyWaitingPolls;
  if (s_->keys.empty()) return s_->LossArrived();
  auto& front = s_->keys.front();
  // Only the front key counts down, so a later key's delay starts once those before it have been
  // read.
  if (front.afterPolls > 0) {
    --front.afterPolls;
    return false;
  }
  return true;
}

Byte HeadlessPlatform::ReadKeyByte() {
  if (s_->keys.empty()) throw KeyScriptEnded{};
  // A blocking read waits for a key that has not arrived yet.
  const Byte b = s_->keys.front().byte;
  s_->keys.pop_front();
  return b;
}

// May return with no key queued when the loss has arrived; a ReadKeyByte after that throws
// KeyScriptEnded, so the caller has to check TerminalLost first.
void HeadlessPlatform::WaitForKey() {
  if (s_->keys.empty() && s_->LossArrived()) return;
  if (s_->keys.empty()) throw KeyScriptEnded{};
  // The wait uses up the remaining delay, so the next KeyWaiting sees the key at once.
  s_->keys.front().afterPolls = 0;
}

// --- Screen.

std::string HeadlessPlatform::Row(int row) const {
  std::string text(kScreenColumns, ' ');
  if (row < 1 || row > kScreenRows) return text;
  // Rows count from 1 and take 160 bytes each at 80 columns, so row 2 starts at byte 160.
  const Byte* cells = s_->video.data() + (row - 1) * kScreenColumns * 2;
  for (int c = 0; c < kScreenColumns; ++c) text[c] = static_cast<char>(cells[c * 2]);
  return text;
}

std::string HeadlessPlatform::RowTrimmed(int row) const {
  std::string text = Row(row);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string HeadlessPlatform::ScreenText() const {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) text += '\n';
    text += RowTrimmed(row);
  }
  return text;
}

int HeadlessPlatform::CursorColumn() const { return s_->cursorColumn; }
int HeadlessPlatform::CursorRow() const { return s_->cursorRow; }
const std::string& HeadlessPlatform::StreamText() const { return s_->streamText; }
void HeadlessPlatform::ClearStreamText() { s_->streamText.clear(); }
int HeadlessPlatform::BeepCount() const { return s_->beeps; }
Byte HeadlessPlatform::CursorShapeStart() const { return s_->cursorStart; }
Byte HeadlessPlatform::CursorShapeEnd() const { return s_->cursorEnd; }
bool HeadlessPlatform::SnowSuppression() const { return s_->snow; }
bool HeadlessPlatform::BreakCheck() const { return s_->breakCheck; }

// Writes through this pointer go straight into the array that Row reads, with no separate refresh
// step.
Byte* HeadlessPlatform::VideoMemory() { return s_->video.data(); }

void HeadlessPlatform::SetCursor(int column, int row) {
  s_->cursorColumn = column;
  s_->cursorRow = row;
}

void HeadlessPlatform::Beep() { ++s_->beeps; }
void HeadlessPlatform::StreamOutput(Byte c) { s_->streamText += static_cast<char>(c); }
void HeadlessPlatform::StreamOutputRun(const Byte* bytes, uint32_t count) {
  s_->streamText.append(reinterpret_cast<const char*>(bytes), count);
}

// --- Machine settings.

Byte HeadlessPlatform::VideoMode() { return s_->videoMode; }

void HeadlessPlatform::SetVideoMode(Byte mode) {
  s_->videoMode = mode;
  ClearVideo(s_->video);
  s_->cursorColumn = s_->cursorRow = 1;
  const bool mono = mode == 7;
  s_->cursorStart = mono ? 11 : 6;
  s_->cursorEnd = mono ? 12 : 7;
}

void HeadlessPlatform::SetVideoModeValue(Byte mode) { s_->videoMode = mode; }

void HeadlessPlatform::ReadCursorShape(Byte& start, Byte& end) {
  start = s_->cursorStart;
  end = s_->cursorEnd;
}

void HeadlessPlatform::SetCursorShape(Byte start, Byte end) {
  s_->cursorStart = start;
  s_->cursorEnd = end;
}

void HeadlessPlatform::SetSnowSuppression(bool on) { s_->snow = on; }
void HeadlessPlatform::SetBreakCheck(bool on) { s_->breakCheck = on; }

void HeadlessPlatform::DosVersion(Byte& major, Byte& minor) {
  major = s_->dosMajor;
  minor = s_->dosMinor;
}

void HeadlessPlatform::SetDosVersionValue(Byte major, Byte minor) {
  s_->dosMajor = major;
  s_->dosMinor = minor;
}

void HeadlessPlatform::SetChildResult(Byte code) { s_->childResult = code; }
void HeadlessPlatform::SetWriteBlockSize(uint32_t bytes) { s_->writeBlockSize = bytes; }
uint32_t HeadlessPlatform::WriteBlockSize() const { return s_->writeBlockSize; }
const std::vector<std::string>& HeadlessPlatform::ChildrenRun() const { return s_->childrenRun; }

// Nothing is started: the path is recorded for ChildrenRun, and the code last given to
// SetChildResult is returned on each call.
Byte HeadlessPlatform::RunChild(const Text& path) {
  s_->childrenRun.push_back(path.str());
  return s_->childResult;
}

void HeadlessPlatform::Exit(int code) { throw ExitRequest{code}; }

}  // namespace pt
