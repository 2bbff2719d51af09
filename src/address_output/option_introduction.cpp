// The introduction of the converters and the sorter, and their start over.
#include "address_output/address_output.h"

namespace pt {

void RunFromIntroduction(Program& p, const PackedText& introduction,
                         const std::function<bool()>& pass) {
  for (;;) {
    ClearArea(p);
    ExpandPackedText(p, Text(), introduction);
    if (AskChoice(p, Text(), Text("YyNn")) != 'Y') return;
    // A pass works in the folders it has found; every key it reads has them
    // found again.
    const FoundNamesKept kept(p.platform);
    p.console.nameEntryCancelled = false;
    if (pass()) return;
    // Esc at one of its names ends the option.
    if (p.console.nameEntryCancelled) return;
  }
}

}  // namespace pt
