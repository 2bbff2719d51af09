// Menu key S: the introduction, and a start over after every failure.
#include "sort/sort_run.h"

namespace pt {

void SortAddressFiles(Program& p) {
  RunFromIntroduction(p, SortIntroScreen, [&p] {
    SortRun run(p);
    return SortOnce(run);
  });
}

}  // namespace pt
