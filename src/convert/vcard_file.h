#pragma once
// Option C for a vCard file: a record for each card.
#include "convert/conversion_steps.h"

namespace pt {

// A name ending in ".VCF", in any case.
bool IsVcardFileName(const Text& name);
// Option C for a vCard file, from the target directory on. menuRow: the row
// of values cut, for the menu (ShowValuesCut).
Outcome ConvertVcardFile(Program& p, const Text& inputName, const DirEntryInfo& entry,
                         Text& menuRow);

}  // namespace pt
