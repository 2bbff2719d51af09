// The undo history's check after each key, measured on typing: runs of
// characters typed into an empty line of a text of about 1 KB and of 59 KB,
// through the editor's key loop (the history notes every key), against the
// same keys typed with the history's check left out, in the same process.
// Each round alternates the two and types a fresh run; figures are medians.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "editor/edit_screen.h"
#include "editor/editing_keys.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "platform/headless/headless_platform.h"

namespace pt {
namespace {

constexpr int kRunLength = 200;  // characters typed into one line
constexpr int kRunsPerRound = 20;
constexpr int kRounds = 15;

// Lines of 58 letters and CR LF filling about textBytes bytes, with the
// cursor on an empty line in the middle and a fresh history.
void SetUpText(EditorSession& s, int textBytes) {
  const int lines = textBytes / 60;
  std::string body;
  for (int i = 0; i < lines; ++i) body += i == lines / 2 ? "\r\n" : std::string(58, 'x') + "\r\n";
  s.text.Clear();
  s.text.Replace(1, 2, reinterpret_cast<const Byte*>(body.data()),
                 static_cast<uint32_t>(body.size()));
  ResetEditState(s);
  s.text.SetCursor(s.text.FindLine(static_cast<uint32_t>(lines / 2 + 1)));
  s.text.SetLineText(s.text.LineAt(s.text.Cursor().start));
  PutCursorLineOnCursorRow(s);
  RedrawWindow(s);
  ShowStatus(s);
  s.history.Start(s);
}

// Microseconds per key of one round of runs; the text is set up again
// before each run, outside the time.
template <class TypeKey>
double MicrosecondsPerKey(EditorSession& s, int textBytes, TypeKey typeKey) {
  Clock::duration total{};
  for (int run = 0; run < kRunsPerRound; ++run) {
    SetUpText(s, textBytes);
    const auto t0 = Clock::now();
    for (int i = 0; i < kRunLength; ++i) typeKey(static_cast<Byte>('a' + i % 26));
    total += Clock::now() - t0;
  }
  return Seconds(total) * 1e6 / (kRunsPerRound * kRunLength);
}

struct Figures {
  double withCheck, without;
};

Figures Measure(int textBytes) {
  HeadlessPlatform platform;
  auto program = std::make_unique<Program>(platform);
  Program& p = *program;
  EditorMemory memory;
  const auto session = std::make_unique<EditorSession>(p, memory);
  EditorSession& s = *session;
  OpenEditor(s);
  std::vector<double> with, without;
  for (int round = 0; round < kRounds; ++round) {
    with.push_back(MicrosecondsPerKey(s, textBytes, [&](Byte c) {
      HandleEditorKey(s, Key{c, 0});
    }));
    without.push_back(MicrosecondsPerKey(s, textBytes, [&](Byte c) {
      TypeCharacter(s, c, EditorError);
      ShowChanges(s);
    }));
  }
  // The check must have seen the runs: one step each.
  SetUpText(s, textBytes);
  for (int i = 0; i < kRunLength; ++i) HandleEditorKey(s, Key{'a', 0});
  if (s.history.UndoSteps() != 1) {
    std::fprintf(stderr, "the typed run is %zu steps\n", s.history.UndoSteps());
    std::exit(1);
  }
  return {Median(with), Median(without)};
}

}  // namespace
}  // namespace pt

int main() {
  std::printf("Typing runs of %d characters into an empty line (median of %d rounds)\n",
              pt::kRunLength, pt::kRounds);
  std::printf("%12s %18s %18s %8s\n", "text bytes", "with check us/key", "without us/key", "ratio");
  std::vector<pt::Figures> figures;
  for (const int bytes : {1000, 59000}) {
    const pt::Figures f = pt::Measure(bytes);
    figures.push_back(f);
    std::printf("%12d %18.2f %18.2f %8.2f\n", bytes, f.withCheck, f.without,
                f.withCheck / f.without);
  }
  std::printf("the check's cost per key, 59 KB against 1 KB: %.2f\n",
              (figures[1].withCheck - figures[1].without) /
                  std::max(figures[0].withCheck - figures[0].without, 1e-3));
  return 0;
}
