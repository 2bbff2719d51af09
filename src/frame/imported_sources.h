#pragma once
// The address input of a generation run, wherever it is given (the command
// line, ^Q^G, --labels): a spreadsheet's or vCard file's name is converted
// as it is read, every other name read as address files.
#include "mailer/mailer.h"
#include "settings/settings.h"

namespace pt {

// Column 1 of a converted record that has no selection column: the
// default-marker setting, "*" when it is not set. False with the refusal.
bool ReadDefaultMarker(Platform& platform, Byte& marker, SettingRefusal& refusal);

const AddressSources& GenerationSources();

}  // namespace pt
