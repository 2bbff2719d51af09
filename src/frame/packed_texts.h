#pragma once
// The screens and embedded files, packed at build time from frame/texts/.
#include <cstddef>

#include "platform/text.h"

namespace pt {

struct PackedText {
  const Byte* bytes;
  size_t size;
};

extern const PackedText FirstBanner;
extern const PackedText SecondBanner;
extern const PackedText DosVersionScreen;
extern const PackedText MenuScreen;
extern const PackedText AsciiIntroScreen;
extern const PackedText DbaseIntroScreen;
extern const PackedText SortIntroScreen;
extern const PackedText IntroPage1;
extern const PackedText IntroPage2;
extern const PackedText IntroPage3;
extern const PackedText IntroPage4;

struct EmbeddedFile {
  const char* name;  // "PT11RDME.SIF" ...
  const PackedText* text;
  const char* sourceName;  // the file under frame/texts it was packed from
};
inline constexpr int kEmbeddedFileCount = 8;
// In the order the unpack option writes them.
extern const EmbeddedFile EmbeddedFiles[kEmbeddedFileCount];

struct NamedScreen {
  const char* name;  // "FirstBanner" ...
  const PackedText* text;
  const char* sourceName;
};
inline constexpr int kScreenCount = 11;
extern const NamedScreen Screens[kScreenCount];

}  // namespace pt
