// The introduction of the converters and the sorter, and their start over.
#include "address_output/address_output.h"

namespace pt {

void RunFromIntroduction(Program& p, const PackedText& introduction,
                         const std::function<bool()>& pass) {
  if (IsScripted(p)) {
    const FoundNamesKept kept(p.platform);
    p.optionRun->done = pass();
    return;
  }
  for (;;) {
    ClearArea(p);
    ExpandPackedText(p, Text(), introduction);
    if (AskChoice(p, Text(), Text("YyNn")) != 'Y') return;
    // A pass works in the folders it has found; every key it reads has them
    // found again.
    const FoundNamesKept kept(p.platform);
    // Each pass that fails leaves its one cause line.
    OptionRun run;
    p.optionRun = &run;
    p.console.nameEntryCancelled = false;
    const bool done = pass();
    p.optionRun = nullptr;
    if (done) return;
    // Esc at one of its names ends the option.
    if (p.console.nameEntryCancelled) return;
  }
}

}  // namespace pt
