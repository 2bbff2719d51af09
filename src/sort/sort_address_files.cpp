// Menu key S: the introduction, and a start over after every failure.
#include "packed/packed.h"
#include "sort/sort_run.h"

namespace pt {

void SortAddressFiles(Program& p) {
  for (;;) {
    ClearArea(p);
    ExpandPackedText(p, Text(), SortIntroScreen);
    if (AskChoice(p, Text(), Text("YyNn")) != 'Y') return;
    SortRun run(p);
    if (SortOnce(run)) return;
  }
}

}  // namespace pt
