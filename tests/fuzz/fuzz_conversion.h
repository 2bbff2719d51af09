#pragma once
// Runs one converter over outside bytes on the headless platform: the keys
// of a whole run are typed ahead, the input must come out unchanged, and
// nothing but numbered address files may appear in the target directory.
#include <cstdlib>
#include <string>

#include "convert/convert.h"
#include "platform/headless/headless_platform.h"

namespace pt {

class TypedAheadFuzzPlatform : public HeadlessPlatform {
 public:
  bool KeysAreTypedAhead() const override { return true; }
};

template <typename Converter>
void FuzzConversion(const std::string& input, const std::string& name, const std::string& keys,
                    Converter convert) {
  TypedAheadFuzzPlatform platform;
  platform.AddDirectory("C:\\OUT");
  platform.AddFile("C:\\" + name, input);
  platform.PushKeys(keys);
  Program p(platform);
  try {
    convert(p);
  } catch (const KeyScriptEnded&) {
    // A start over asks again; the script has no more answers.
  }
  if (platform.FileContents("C:\\" + name) != input) std::abort();
  DirSearch search;
  DirEntryInfo found;
  for (Byte code = platform.FindFirst(Text("C:\\OUT\\*.*"), kAttrAll, search, found); code == kOk;
       code = platform.FindNext(search, found)) {
    const std::string n = found.name.str();
    if (n == "." || n == "..") continue;
    if (n.size() < 5 || n.substr(n.size() - 4) != ".ADR") std::abort();
  }
}

}  // namespace pt
