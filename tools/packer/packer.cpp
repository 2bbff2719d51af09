// pt_packer TEXTS_DIR OUT_CPP
//
// Packs the program's screens and embedded files into the packed format and
// writes the C++ source that defines the objects of packed/packed.h.
//
// Naming convention of TEXTS_DIR:
//   <ScreenName>.txt   one of the eleven screens, e.g. FirstBanner.txt
//                      becomes the PackedText FirstBanner;
//   <DOS name>         one of the eight embedded files under the very name
//                      the unpack option writes, e.g. PRCLTN11.DOC.
// Every one of the nineteen must be there; any other file (except hidden
// ones and CMake's own) is refused, so a misspelt name cannot be left out.
//
// Sources are plain text with LF line ends; each LF becomes CR LF. Besides
// the letters, digits, punctuation and space, the form feed and the control
// codes 15, 18, 20-25 and 27-31 can be expressed. Anything else (tab, CR,
// the byte 26, codes 127 and above ...) fails the build with the file and
// line, as does a text whose end marker would land past position 60003.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ascii.h"

namespace {

namespace fs = std::filesystem;

constexpr long kBufferLimit = 60003;  // highest position of the end marker

const char* const kScreenNames[] = {
    "FirstBanner",      "SecondBanner",     "DosVersionScreen", "MenuScreen",
    "AsciiIntroScreen", "DbaseIntroScreen", "SortIntroScreen",  "IntroPage1",
    "IntroPage2",       "IntroPage3",       "IntroPage4",
};
// In the order the unpack option writes them.
const char* const kFileNames[] = {
    "PT11RDME.SIF", "PRCLTN11.DOC", "PRCLTN11.REF", "PRCLTN11.TEM",
    "PRCLTN11.ADR", "PRCLTN11.REG", "PRCLTN11.LIC", "PRCLTN11.RMK",
};

struct PackError {
  std::string message;
};

class BitWriter {
 public:
  void Put(unsigned value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (bitCount_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1u) bytes_.back() |= static_cast<unsigned char>(0x80u >> (bitCount_ % 8));
      ++bitCount_;
    }
  }
  const std::vector<unsigned char>& bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
  long bitCount_ = 0;
};

// The code (and 5-bit value, or -1) that produces one character, or nothing.
struct CharCode {
  unsigned code;
  int value;
};

std::optional<CharCode> CodeFor(unsigned char c) {
  if (c >= 'a' && c <= 'z') return CharCode{static_cast<unsigned>(c - 'a'), -1};
  if (c == ' ') return CharCode{29, -1};
  if (c >= 65 && c <= 96) return CharCode{26, c - 65};
  if (c >= 33 && c <= 64) return CharCode{27, c - 33};
  if (c >= 123 && c <= 126) return CharCode{28, c - 123 + 12};
  if (c == 12) return CharCode{28, 16};
  if (c == 15) return CharCode{28, 17};
  if (c == 18) return CharCode{28, 18};
  if (c >= 20 && c <= 31 && c != pt::kEndOfFileMark) return CharCode{28, c};
  return std::nullopt;
}

int BitsOf(const CharCode& code) { return code.value < 0 ? 5 : 10; }

void PutCode(BitWriter& out, const CharCode& code) {
  out.Put(code.code, 5);
  if (code.value >= 0) out.Put(static_cast<unsigned>(code.value), 5);
}

// A run (code 31 and a count) costs 13 bits for up to 255 repeats; it is
// used only where writing the repeats one by one would cost more.
void PutRepeats(BitWriter& out, long repeats, int bitsEach, const CharCode& single) {
  while (repeats > 0) {
    const long chunk = std::min<long>(repeats, 255);
    if (chunk * bitsEach > 13) {
      out.Put(31, 5);
      out.Put(static_cast<unsigned>(chunk), 8);
    } else {
      for (long i = 0; i < chunk; ++i) PutCode(out, single);
    }
    repeats -= chunk;
  }
}

struct Packed {
  std::vector<unsigned char> bytes;
  long decodedLength = 0;  // characters decoded, end marker included
};

Packed Pack(const std::string& sourceName, const std::string& source) {
  BitWriter out;
  long decoded = 0;
  long line = 1;
  long overLimitLine = 0;
  auto count = [&](long n) {
    decoded += n;
    // The end marker still has to follow, at position decoded + 1.
    if (decoded + 1 > kBufferLimit && overLimitLine == 0) overLimitLine = line;
  };
  const CharCode lineEnd{30, -1};

  size_t i = 0;
  while (i < source.size()) {
    const unsigned char c = static_cast<unsigned char>(source[i]);
    size_t same = i + 1;
    while (same < source.size() && static_cast<unsigned char>(source[same]) == c) ++same;
    const long repeats = static_cast<long>(same - i) - 1;
    if (c == '\n') {
      PutCode(out, lineEnd);
      PutRepeats(out, repeats, 5, lineEnd);
      count(2 * (repeats + 1));
      line += repeats + 1;
    } else {
      const std::optional<CharCode> code = CodeFor(c);
      if (!code) {
        std::ostringstream message;
        message << sourceName << ":" << line << ": character code " << static_cast<int>(c)
                << " cannot be packed";
        throw PackError{message.str()};
      }
      PutCode(out, *code);
      PutRepeats(out, repeats, BitsOf(*code), *code);
      count(repeats + 1);
    }
    i = same;
  }
  PutCode(out, CharCode{28, 19});  // the end marker
  ++decoded;
  if (overLimitLine != 0) {
    std::ostringstream message;
    message << sourceName << ":" << overLimitLine << ": the text decodes to " << decoded
            << " characters with its end marker, which must land at position " << kBufferLimit
            << " or before";
    throw PackError{message.str()};
  }
  return Packed{out.bytes(), decoded};
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackError{path.string() + ": cannot be read"};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Identifier(const std::string& name) {
  std::string id = "k";
  for (char c : name) id += (c == '.') ? '_' : c;
  return id;
}

void EmitBytes(std::ostream& out, const std::string& arrayName, const Packed& packed) {
  out << "// " << packed.decodedLength << " characters decoded.\n";
  out << "const Byte " << arrayName << "[] = {";
  for (size_t i = 0; i < packed.bytes.size(); ++i) {
    out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(packed.bytes[i]) << ",";
  }
  out << "\n};\n";
}

bool IsKnown(const std::string& name) {
  for (const char* s : kScreenNames)
    if (name == std::string(s) + ".txt") return true;
  for (const char* f : kFileNames)
    if (name == f) return true;
  return false;
}

void CheckDirectory(const fs::path& dir) {
  std::vector<std::string> unknown;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.' || name == "CMakeLists.txt") continue;
    if (name.size() > 6 && name.substr(name.size() - 6) == ".cmake") continue;
    if (!IsKnown(name)) unknown.push_back(name);
  }
  if (!unknown.empty()) {
    std::sort(unknown.begin(), unknown.end());
    std::string message = (dir / unknown.front()).string() +
                          ": not one of the screens (<Name>.txt) or embedded files";
    throw PackError{message};
  }
}

std::string Generate(const fs::path& dir) {
  CheckDirectory(dir);
  std::ostringstream out;
  out << "// Generated by pt_packer from the texts of src/packed/texts. Do not edit.\n"
         "#include \"packed/packed.h\"\n\n"
         "namespace pt {\n"
         "namespace {\n\n";
  auto packFile = [&](const std::string& sourceName, const std::string& arrayName) {
    const fs::path path = dir / sourceName;
    if (!fs::is_regular_file(path)) throw PackError{path.string() + ": missing"};
    EmitBytes(out, arrayName, Pack(path.string(), ReadWhole(path)));
    out << "\n";
  };
  for (const char* s : kScreenNames)
    packFile(std::string(s) + ".txt", std::string("k") + s + "Bytes");
  for (const char* f : kFileNames) packFile(f, Identifier(f) + "Bytes");
  for (const char* f : kFileNames) {
    out << "const PackedText " << Identifier(f) << " = {" << Identifier(f) << "Bytes, sizeof "
        << Identifier(f) << "Bytes};\n";
  }
  out << "\n}  // namespace\n\n";
  for (const char* s : kScreenNames) {
    out << "const PackedText " << s << " = {k" << s << "Bytes, sizeof k" << s << "Bytes};\n";
  }
  out << "\nconst EmbeddedFile EmbeddedFiles[kEmbeddedFileCount] = {\n";
  for (const char* f : kFileNames) {
    out << "    {\"" << f << "\", &" << Identifier(f) << ", \"" << f << "\"},\n";
  }
  out << "};\n\nconst NamedScreen Screens[kScreenCount] = {\n";
  for (const char* s : kScreenNames) {
    out << "    {\"" << s << "\", &" << s << ", \"" << s << ".txt\"},\n";
  }
  out << "};\n\n}  // namespace pt\n";
  return out.str();
}

// Writes beside the target and renames, so a failed run leaves no half file
// that a later build would take for finished.
void WriteOutput(const fs::path& target, const std::string& contents) {
  const fs::path temporary = target.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << contents;
    out.close();
    if (!out) throw PackError{temporary.string() + ": cannot be written"};
  }
  std::error_code error;
  fs::rename(temporary, target, error);
  if (error) throw PackError{target.string() + ": cannot be written: " + error.message()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pt_packer TEXTS_DIR OUT_CPP\n";
    return 2;
  }
  try {
    const fs::path dir = argv[1];
    if (!fs::is_directory(dir)) throw PackError{dir.string() + ": not a directory"};
    WriteOutput(argv[2], Generate(dir));
  } catch (const PackError& e) {
    std::cerr << "pt_packer: error: " << e.message << "\n";
    return 1;
  } catch (const fs::filesystem_error& e) {
    std::cerr << "pt_packer: error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
