// Runs a fuzz target without a fuzzing engine: over the files named on the
// command line, or over a fixed series of random inputs, so every build
// (and the sanitizer build) exercises the target the same way each time.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) {
      std::ifstream in(argv[i], std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    return 0;
  }
  std::mt19937 random(20261220);
  // Inputs drawn from a small alphabet find line ends, markers and runs far
  // more often than uniform bytes do; half the inputs use one.
  const uint8_t alphabet[] = {'\r', '\n', ' ', '~', '_', '!', '#', 'A', 'z', 0, 7, 8, 26, 255};
  for (int round = 0; round < 3000; ++round) {
    const size_t size = random() % (round % 10 == 0 ? 70000 : 600);
    std::vector<uint8_t> bytes(size);
    const bool narrow = round % 2 == 0;
    for (uint8_t& b : bytes)
      b = narrow ? alphabet[random() % sizeof alphabet] : static_cast<uint8_t>(random());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::puts("3000 inputs passed");
  return 0;
}
