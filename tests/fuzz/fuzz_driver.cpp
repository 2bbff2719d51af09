// Runs a fuzz target without a fuzzing engine: over the files and folders
// (a seed corpus) named on the command line, then over a fixed series of
// random inputs, so every build (and the sanitizer build) exercises the
// target the same way each time.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path given(argv[i]);
    if (!std::filesystem::exists(given)) {
      std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
      return 1;
    }
    if (!std::filesystem::is_directory(given)) {
      RunFile(given);
      ++files;
      continue;
    }
    for (const auto& entry : std::filesystem::directory_iterator(given))
      if (entry.is_regular_file()) {
        RunFile(entry.path());
        ++files;
      }
  }
  std::mt19937 random(20261220);
  // Inputs drawn from a small alphabet find line ends, markers and runs far
  // more often than uniform bytes do; half the inputs use one.
  const uint8_t alphabet[] = {'\r', '\n', ' ', '~', '_', '!', '#', 'A',
                              'z',  0,    7,   8,   26,  27,  '[', 255};
  for (int round = 0; round < 3000; ++round) {
    const size_t size = random() % (round % 10 == 0 ? 70000 : 600);
    std::vector<uint8_t> bytes(size);
    const bool narrow = round % 2 == 0;
    for (uint8_t& b : bytes)
      b = narrow ? alphabet[random() % sizeof alphabet] : static_cast<uint8_t>(random());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::printf("%d corpus files and 3000 inputs passed\n", files);
  return 0;
}
