// Names kept for a long run: every look-up answers as it does without them,
// a file the run makes is found again, and what changed behind the run's
// back is found once a look-up fails or a key is read.
#include <unistd.h>

#include "host_test_support.h"

namespace pt {
namespace {

class HostKeptNamesTest : public HostDirectoryTest {
 protected:
  // What a search, an open and an exclusive create of name give.
  std::string Answers(const Text& name) {
    DirSearch search;
    DirEntryInfo found;
    std::string out = "search " + std::to_string(P().FindFirst(name, kAttrAll, search, found));
    for (const DirEntryInfo& e : search.entries) out += " " + std::string(e.name.view());
    FileHandle h = kNoFile;
    out += ", open " + std::to_string(P().OpenFile(name, OpenMode::Read, h));
    if (h != kNoFile) P().CloseFile(h);
    return out;
  }

  void Create(const Text& name) {
    FileHandle h = kNoFile;
    ASSERT_EQ(P().CreateFile(name, CreateMode::Exclusive, h), kOk) << name.view();
    ASSERT_EQ(WriteBytes(P(), h, "made"), kOk);
    ASSERT_EQ(P().CloseFile(h), kOk);
  }
};

TEST_F(HostKeptNamesTest, EveryNameIsAnsweredAsWithoutKeptNames) {
  WriteHostFile("list.adr", "exact");
  WriteHostFile("LIST.adr", "upper");
  WriteHostFile("out/5.adr", "five");
  WriteHostFile("out/1.ADR", "one");
  WriteHostFile("out/SUB/x.txt", "x");
  WriteHostFile("Mail/x.txt", "x");
  WriteHostFile("a\u4e00.txt", "one");
  WriteHostFile("a\u4e8c.txt", "two");
  ASSERT_EQ(symlink("nowhere", HostPathOf("out/9.ADR").c_str()), 0);
  ASSERT_EQ(mkfifo(HostPathOf("out/8.ADR").c_str(), 0644), 0);
  const char* const names[] = {
      "list.adr",   "LIST.ADR",     "List.Adr",      "out\\5.ADR",        "OUT\\5.ADR",
      "OUT\\6.ADR", "OUT\\8.ADR",   "OUT\\9.ADR",    "MAIL\\X.TXT",       "A?.TXT",
      "OUT\\*.*",   "NODIR\\1.ADR", "OUT\\5.ADR\\X", "OUT\\..\\LIST.ADR", "OUT\\1.ADR",
      "OUT\\SUB"};
  std::vector<std::string> plain;
  for (const char* name : names) plain.push_back(Answers(Text(name)));
  // Asked twice while kept: the second time from what the first one found.
  const FoundNamesKept kept(P());
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < std::size(names); ++i)
      EXPECT_EQ(Answers(Text(names[i])), plain[i]) << names[i] << " round " << round;
}

TEST_F(HostKeptNamesTest, AFileTheRunMadeIsFoundAndNoneIsEverReplaced) {
  WriteHostFile("out/keep.txt", "");
  const FoundNamesKept kept(P());
  EXPECT_EQ(Answers("OUT\\1.ADR"), "search 18, open 2");
  Create("OUT\\1.ADR");
  EXPECT_EQ(Answers("OUT\\1.ADR"), "search 0 1.ADR, open 0");
  // Another process takes a name the run has looked at: it is not seen
  // until the next key, but an exclusive create still refuses it.
  WriteHostFile("out/2.adr", "theirs");
  FileHandle h = kNoFile;
  if (P().CreateFile("OUT\\2.ADR", CreateMode::Exclusive, h) == kOk) P().CloseFile(h);
  EXPECT_EQ(ReadHostFile("out/2.adr"), "theirs");
  WriteHostFile("out/3.ADR", "theirs");
  EXPECT_EQ(P().CreateFile("OUT\\3.ADR", CreateMode::Exclusive, h), kFileExists);
  EXPECT_EQ(ReadHostFile("out/3.ADR"), "theirs");
}

TEST_F(HostKeptNamesTest, AFoundNameIsLookedAtUnderItsOwnSpellingOnly) {
  WriteHostFile("out/1.ADR", "ours");
  const FoundNamesKept kept(P());
  EXPECT_EQ(Answers("OUT\\1.ADR"), "search 0 1.ADR, open 0");
  // The folder was read once: another spelling made since is not tried
  // until a key is read, and then the name means two entries.
  WriteHostFile("out/1.adr", "theirs");
  EXPECT_EQ(Answers("OUT\\1.ADR"), "search 0 1.ADR, open 0");
  P().ReadKeyByte();
  EXPECT_EQ(Answers("OUT\\1.ADR"), "search 0 1.ADR 1.ADR, open 0");
}

TEST_F(HostKeptNamesTest, WhatChangedIsFoundAfterAFailedLookUpOrAKey) {
  WriteHostFile("out/keep.txt", "");
  const FoundNamesKept kept(P());
  EXPECT_EQ(Answers("OUT\\4.ADR"), "search 18, open 2");
  // The folder goes by another spelling now: the create finds it again.
  std::filesystem::rename(HostPathOf("out"), HostPathOf("OUT"));
  Create("OUT\\4.ADR");
  EXPECT_EQ(ReadHostFile("OUT/4.ADR"), "made");

  // A search answers from what was found until a key is read; an open that
  // fails looks once more.
  WriteHostFile("OUT/5.adr", "theirs");
  WriteHostFile("OUT/6.adr", "theirs");
  EXPECT_EQ(Answers("OUT\\5.ADR"), "search 18, open 0");
  EXPECT_EQ(Answers("OUT\\5.ADR"), "search 0 5.ADR, open 0");
  WriteHostFile("OUT/7.adr", "theirs");
  DirSearch search;
  DirEntryInfo found;
  EXPECT_EQ(P().FindFirst("OUT\\7.ADR", kAttrAll, search, found), kNoMoreFiles);
  P().ReadKeyByte();
  EXPECT_EQ(P().FindFirst("OUT\\7.ADR", kAttrAll, search, found), kOk);
  EXPECT_EQ(Answers("OUT\\6.ADR"), "search 0 6.ADR, open 0");
}

}  // namespace
}  // namespace pt
