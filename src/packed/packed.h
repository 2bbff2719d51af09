#pragma once
// The packed screens and embedded files (packed at build time from
// packed/texts/) and their decoder.
#include <cstddef>
#include <vector>

#include "console/console.h"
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
  const char* sourceName;  // the file under packed/texts it was packed from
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

// Decodes a packed text onto the screen (InteractiveMode true) or into a new
// file of the given name (InteractiveMode false); see EchoPackedText.
void ExpandPackedText(Program& p, const Text& filename, const PackedText& text);

// A decoded text holds at most this many bytes, its end marker included: a
// corrupt text ends with the marker there.
inline constexpr int kDecodedTextLimit = 60003;

// The decoder's parts, usable without a console: ReadBits reads count (1-8)
// bits at bitCursor, the first bit read the most significant, and advances
// it; DecodePackedText returns the decoded text, its last byte the end
// marker.
Byte ReadBits(const PackedText& text, uint32_t& bitCursor, int count);
std::vector<Byte> DecodePackedText(const PackedText& text);

}  // namespace pt
