// Text files read and written line by line.
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace pt {
namespace {

// Every line of a file as the reader gives them, with the buffer size given.
std::vector<std::string> ReadLines(HeadlessPlatform& p, const std::string& name,
                                   uint32_t bufferSize = 512) {
  TextReader reader;
  EXPECT_EQ(reader.Open(p, Text(name), bufferSize), kOk);
  std::vector<std::string> lines;
  while (!reader.AtEnd() && lines.size() < 1000) {
    Text line;
    EXPECT_EQ(reader.ReadLine(line), kOk);
    lines.push_back(line.str());
  }
  EXPECT_EQ(reader.Close(), kOk);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(TextReader, SplitsLinesAtCrLfLoneLfAndLoneCr) {
  struct Case {
    const char* what;
    std::string contents;
    Lines lines;
  };
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"lone LF", "one\ntwo\n", {"one", "two"}},
      {"lone CR", "one\rtwo\r", {"one", "two"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"empty lines", "\r\n\r\nx", {"", "", "x"}},
      {"no final line end", "last", {"last"}},
      {"empty file", "", {}},
      {"byte 26 after the last line end", "one\r\ntwo\r\n\x1a", {"one", "two"}},
      {"nothing after byte 26 counts", "one\r\n\x1atwo\r\n", {"one"}},
      {"byte 26 ends a line", "one\x1a", {"one"}},
  };
  for (const Case& c : cases) {
    HeadlessPlatform p;
    p.AddFile("IN.TXT", c.contents);
    EXPECT_EQ(ReadLines(p, "IN.TXT"), c.lines) << c.what;
    EXPECT_EQ(p.OpenFileCount(), 0);
  }
}

// Line ends at every place within the eight bytes the reader looks at in
// one step, beside bytes below 27 that end nothing (a tab, 1) and bytes
// with the high bit set.
TEST(TextReader, FindsEveryLineEndAmongBytesThatLookLikeOne) {
  const char fillers[] = {'a', '\t', '\x01', '\x19', '\x1b', '\x80', '\x8d', '\x9a', '\xff'};
  const char* const ends[] = {"\r\n", "\n", "\r"};
  std::string contents;
  Lines expected;
  for (int length = 0; length < 40; ++length) {
    std::string line;
    for (int i = 0; i < length; ++i) line += fillers[(length * 7 + i) % std::size(fillers)];
    contents += line + ends[length % 3];
    expected.push_back(line);
  }
  HeadlessPlatform p;
  p.AddFile("IN.TXT", contents);
  EXPECT_EQ(ReadLines(p, "IN.TXT"), expected);
  EXPECT_EQ(ReadLines(p, "IN.TXT", 17), expected);  // lines across refills
}

TEST(TextReader, KeepsTheFirst255CharactersOfALongLineAndReadsTheNextOne) {
  HeadlessPlatform p;
  std::string longLine;
  for (int i = 0; i < 300; ++i) longLine += static_cast<char>('A' + i % 26);
  p.AddFile("LONG.TXT", longLine + "\r\nnext\r\n");
  const Lines lines = ReadLines(p, "LONG.TXT", 64);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], longLine.substr(0, 255));
  EXPECT_EQ(lines[1], "next");
}

TEST(TextReader, ReadsLinesAcrossBufferRefillsAndShortReads) {
  HeadlessPlatform p;
  // With the smallest buffer the CR and the LF of the first line end fall
  // into different fills.
  const std::string first(15, 'x');
  p.AddFile("IN.TXT", first + "\r\n" + std::string(40, 'y') + "\rz\n");
  const Lines expected = {first, std::string(40, 'y'), "z"};
  EXPECT_EQ(ReadLines(p, "IN.TXT", 16), expected);
  p.LimitReads(3);
  EXPECT_EQ(ReadLines(p, "IN.TXT", 16), expected);
}

TEST(TextReader, AFailedReadIsHandedToTheCallerAndNotTakenForTheEnd) {
  HeadlessPlatform p;
  p.AddFile("IN.TXT", "one\r\ntwo\r\n");
  TextReader reader;
  ASSERT_EQ(reader.Open(p, "IN.TXT", 64), kOk);
  p.FailRead(1, kDataError);
  ASSERT_FALSE(reader.AtEnd());
  Text line;
  EXPECT_EQ(reader.ReadLine(line), kDataError);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.Close(), kOk);
  EXPECT_EQ(p.OpenFileCount(), 0);
}

// Positions taken while reading lead back to the same lines, whether the
// place is still in the buffer or must be read again, whatever the line ends.
TEST(TextReader, SeekingToATakenPositionReadsThatLineAgain) {
  HeadlessPlatform p;
  const std::string long_line(300, 'L');
  p.AddFile("MIX.ADR", "one\r\ntwo\nthree\r" + long_line + "\r\n\r\nlast\x1A" + "after");
  for (uint32_t bufferSize : {16u, 4096u}) {
    TextReader reader;
    ASSERT_EQ(reader.Open(p, "MIX.ADR", bufferSize), kOk);
    std::vector<std::pair<uint32_t, std::string>> seen;
    while (!reader.AtEnd()) {
      const uint32_t at = reader.Position();
      Text line;
      ASSERT_EQ(reader.ReadLine(line), kOk);
      seen.emplace_back(at, line.str());
    }
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[3].first, 15u);
    EXPECT_EQ(seen[5].first, 319u);
    for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
      ASSERT_EQ(reader.Seek(it->first), kOk);
      Text line;
      ASSERT_EQ(reader.ReadLine(line), kOk);
      EXPECT_EQ(line.str(), it->second) << "buffer " << bufferSize << " at " << it->first;
    }
    ASSERT_EQ(reader.Seek(seen.back().first), kOk);
    Text last;
    ASSERT_EQ(reader.ReadLine(last), kOk);
    EXPECT_TRUE(reader.AtEnd()) << "the end mark still ends the file";
    EXPECT_EQ(reader.Close(), kOk);
  }
}

TEST(TextFiles, OpeningAgainClosesTheFileStillOpen) {
  HeadlessPlatform p;
  p.AddFile("A.ADR", "a\r\n");
  TextReader reader;
  ASSERT_EQ(reader.Open(p, "A.ADR", 64), kOk);
  ASSERT_EQ(reader.Open(p, "A.ADR", 64), kOk);
  EXPECT_EQ(p.OpenFileCount(), 1);
  reader.Close();
  TextWriter writer;
  ASSERT_EQ(writer.Create(p, "B.ADR", CreateMode::Truncate, 64), kOk);
  writer.WriteLine("kept");
  ASSERT_EQ(writer.Create(p, "C.ADR", CreateMode::Truncate, 64), kOk);
  EXPECT_EQ(p.OpenFileCount(), 1);
  writer.Close();
  EXPECT_EQ(p.FileContents("B.ADR"), "kept\r\n") << "the first file was flushed";
}

TEST(TextReader, OpeningAMissingFileGivesTheCode) {
  HeadlessPlatform p;
  TextReader reader;
  EXPECT_EQ(reader.Open(p, "NONE.ADR", 64), kFileNotFound);
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(reader.Close(), kOk);
}

// Every error report closes the shared files under their users' feet.
TEST(TextReader, AReaderClosedPartWayGivesNoMoreLines) {
  HeadlessPlatform p;
  p.AddFile("C:\\LIST.ADR", "one\r\ntwo\r\nthree\r\n");
  TextReader reader;
  ASSERT_EQ(reader.Open(p, "LIST.ADR", 64), kOk);
  Text line;
  ASSERT_EQ(reader.ReadLine(line), kOk);
  ASSERT_EQ(reader.Close(), kOk);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(line), kOk);
  EXPECT_EQ(line, "");
}

TEST(TextWriter, EndsEveryLineWithCrLfAndFlushesAtClose) {
  HeadlessPlatform p;
  TextWriter writer;
  ASSERT_EQ(writer.Create(p, "OUT.ADR", CreateMode::Exclusive, 16), kOk);
  EXPECT_EQ(writer.WriteLine("first line, longer than the buffer"), kOk);
  EXPECT_EQ(writer.Write("part"), kOk);
  EXPECT_EQ(writer.WriteLine(""), kOk);
  EXPECT_EQ(writer.WriteLine(""), kOk);
  EXPECT_EQ(writer.Close(), kOk);
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(p.FileContents("OUT.ADR"), "first line, longer than the buffer\r\npart\r\n\r\n");
  EXPECT_EQ(p.OpenFileCount(), 0);
}

TEST(TextWriter, AShortWriteAtAFlushGives160) {
  HeadlessPlatform p;
  TextWriter writer;
  ASSERT_EQ(writer.Create(p, "OUT.ADR", CreateMode::Truncate, 64), kOk);
  EXPECT_EQ(writer.WriteLine("abc"), kOk);
  p.FailWrite(1, kOk, 2);
  EXPECT_EQ(writer.Flush(), kWriteFault);
  EXPECT_EQ(writer.Close(), kOk);
  EXPECT_EQ(p.FileContents("OUT.ADR"), "ab");
}

TEST(TextWriter, AFailedFlushAtCloseGives101) {
  struct Case {
    const char* what;
    Byte code;
    uint32_t stored;
  };
  const Case cases[] = {{"the disk is full", kOk, 1}, {"the write fails", kWriteFault, 0}};
  for (const Case& c : cases) {
    HeadlessPlatform p;
    TextWriter writer;
    ASSERT_EQ(writer.Create(p, "OUT.ADR", CreateMode::Truncate, 64), kOk);
    EXPECT_EQ(writer.WriteLine("abc"), kOk);
    p.FailWrite(1, c.code, c.stored);
    EXPECT_EQ(writer.Close(), kDiskFullAtClose) << c.what;
    EXPECT_EQ(p.OpenFileCount(), 0) << c.what;
  }
}

TEST(TextWriter, AFullDiskDuringALineGivesTheFlushCode) {
  HeadlessPlatform p;
  p.SetFreeSpace('C', 10);
  TextWriter writer;
  ASSERT_EQ(writer.Create(p, "OUT.ADR", CreateMode::Truncate, 16), kOk);
  EXPECT_EQ(writer.WriteLine(std::string(30, 'x')), kWriteFault);
  writer.Close();
  EXPECT_EQ(p.FileContents("OUT.ADR"), std::string(10, 'x'));
}

TEST(TextWriter, CreatingOverAnExistingFileFollowsTheMode) {
  HeadlessPlatform p;
  p.AddFile("1.ADR", "taken");
  TextWriter writer;
  EXPECT_EQ(writer.Create(p, "1.ADR", CreateMode::Exclusive, 64), kFileExists);
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(writer.WriteLine("x"), kInvalidHandle);
  EXPECT_EQ(p.FileContents("1.ADR"), "taken");
}

}  // namespace
}  // namespace pt
