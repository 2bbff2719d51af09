// Menu key S: the introduction, and a start over after every failure.
#include "sort/sort_run.h"

namespace pt {

void SortAddressFiles(Program& p, void (*showIntroScreen)(Program&)) {
  for (;;) {
    ClearArea(p);
    showIntroScreen(p);
    if (AskChoice(p, Text(), Text("YyNn")) != 'Y') return;
    SortRun run(p);
    if (SortOnce(run)) return;
  }
}

}  // namespace pt
