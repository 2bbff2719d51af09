// The build-time packer, run as a program on a copy of the text sources.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "packed/packed.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

// Gives each test a private copy of the text sources, which it may alter before running the
// packer, and reads the generated C++ source back as bytes.
class PackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run side by side apart. Anything left under the
    // same name is removed first, since old output would upset the checks on what a run generated.
    root_ = fs::temp_directory_path() /
            ("pt_packer_test_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    texts_ = root_ / "texts";
    fs::copy(fs::path(PT_SOURCE_DIR) / "src/packed/texts", texts_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs the packer; its exit status, and what it wrote to stderr in error.
  int RunPacker() {
    const fs::path packer = fs::path(PT_BINARY_DIR) / "tools/pt_packer";
    // The single quotes keep a path with spaces in one piece for the shell.
    const std::string command = "'" + packer.string() + "' '" + texts_.string() + "' '" +
                                output().string() + "' 2>'" + (root_ / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    error = ReadWhole(root_ / "stderr");
    // std::system returns a wait status, from which an exit code can be taken only after a normal
    // exit; otherwise -1 is returned, which also counts as a failure in the tests.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path output() const { return root_ / "packed.cpp"; }

  // The bytes the generated source gives to one array.
  std::vector<Byte> GeneratedBytes(const std::string& arrayName) {
    // The array is read as text between its opening brace and the closing one. Each number is
    // taken together with the comma after it, so the last value needs a trailing comma as well or
    // it would be dropped.
    const std::string source = ReadWhole(output());
    const std::string head = "const Byte " + arrayName + "[] = {";
    const size_t begin = source.find(head);
    EXPECT_NE(begin, std::string::npos) << arrayName;
    const size_t end = source.find("};", begin);
    std::istringstream numbers(source.substr(begin + head.size(), end - begin - head.size()));
    std::vector<Byte> bytes;
    int value = 0;
    char comma = 0;
    while (numbers >> value >> comma) bytes.push_back(static_cast<Byte>(value));
    return bytes;
  }

  fs::path root_;
  fs::path texts_;
  std::string error;
};

TEST_F(PackerTest, PacksRunsAndControlCodesSoTheyDecodeBack) {
  // The runs are longer than the 255 that an 8-bit run count holds, so they must be split: 600 x
  // are one letter and repeats of 255, 255 and 89. The line ends and spaces do the same for other
  // kinds of character.
  const std::string source = std::string(600, 'x') + "\n" + std::string(600, '\n') + "Ab" +
                             std::string(2, '~') + "\f\x0f\x12\x14\x1b\x1f" + "[\\]^_`{|}" +
                             std::string(300, ' ') + "end\n";
  WriteWhole(texts_ / "PRCLTN11.RMK", source);
  ASSERT_EQ(RunPacker(), 0) << error;
  const std::vector<Byte> bytes = GeneratedBytes("kPRCLTN11_RMKBytes");
  // The runs fold: far fewer bytes than characters.
  EXPECT_LT(bytes.size(), 100u);

  const std::vector<Byte> decoded = DecodePackedText(PackedText{bytes.data(), bytes.size()});
  std::string expected;
  // The sources hold bare line feeds but decode to CR LF, so "end\n" comes back as "end\r\n",
  // followed by the end mark.
  for (char c : source) {
    if (c == '\n') expected += '\r';
    expected += c;
  }
  expected += static_cast<char>(kEndOfFileMark);
  EXPECT_EQ(std::string(decoded.begin(), decoded.end()), expected);
}

TEST_F(PackerTest, RefusesCharactersTheCodesCannotExpress) {
  struct Case {
    const char* file;
    std::string text;
    const char* where;
  };
  const Case cases[] = {
      {"MenuScreen.txt", "E  Edit\nU\tUnpack\n", "MenuScreen.txt:2:"},
      {"PRCLTN11.LIC", "line one\r\nline two\n", "PRCLTN11.LIC:1:"},
      {"IntroPage3.txt", "\n\n\nend of text \x1a", "IntroPage3.txt:4:"},
      {"PRCLTN11.DOC", "caf\xc3\xa9\n", "PRCLTN11.DOC:1:"},
  };
  for (const Case& c : cases) {
    const std::string original = ReadWhole(texts_ / c.file);
    WriteWhole(texts_ / c.file, c.text);
    EXPECT_NE(RunPacker(), 0) << c.file;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find("cannot be packed"), std::string::npos) << error;
    // Puts the good text back, so that the next case can fail only through its own file.
    WriteWhole(texts_ / c.file, original);
  }
}

TEST_F(PackerTest, RefusesATextWhoseEndMarkerLandsPastTheBufferLimit) {
  // 60,002 characters leave the end marker at position 60003: the limit.
  WriteWhole(texts_ / "PRCLTN11.DOC", std::string(30000, 'a') + "\n" + std::string(30000, 'b'));
  EXPECT_EQ(RunPacker(), 0) << error;

  WriteWhole(texts_ / "PRCLTN11.DOC", std::string(30000, 'a') + "\n" + std::string(30001, 'b'));
  EXPECT_NE(RunPacker(), 0);
  EXPECT_NE(error.find("PRCLTN11.DOC:2:"), std::string::npos) << error;
  EXPECT_NE(error.find("60003"), std::string::npos) << error;
}

TEST_F(PackerTest, RefusesAMissingOrUnknownText) {
  fs::remove(texts_ / "SortIntroScreen.txt");
  EXPECT_NE(RunPacker(), 0);
  EXPECT_NE(error.find("SortIntroScreen.txt: missing"), std::string::npos) << error;
  // No run has succeeded in this test, so a file here could only come from the refused one.
  EXPECT_FALSE(fs::exists(output()));

  // The missing text is restored first, which leaves the misspelt extra file as the sole reason to
  // refuse.
  fs::copy(fs::path(PT_SOURCE_DIR) / "src/packed/texts/SortIntroScreen.txt", texts_);
  WriteWhole(texts_ / "SortIntroScren.txt", "misspelt\n");
  EXPECT_NE(RunPacker(), 0);
  EXPECT_NE(error.find("SortIntroScren.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace pt
