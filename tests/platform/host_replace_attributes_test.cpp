// A saved file keeps what the user gave it: its access control list, its
// extended attributes and its mode bits; what cannot be kept is said once.
#include <sys/acl.h>
#include <sys/xattr.h>

#include <cstdio>
#include <cstdlib>

#include "host_test_support.h"
#include "platform/host/file_attributes.h"
#include "support/command_output.h"
#include "support/standard_error_capture.h"

namespace pt {
namespace {

class HostReplaceAttributesTest : public HostDirectoryTest {
 protected:
  // A file as setfacl -m u:nobody:rw leaves it (the group's own entry r--,
  // the mask rw-), with a user attribute; false where the file system
  // keeps neither.
  bool MakeFileWithAccessList(const std::string& relative) {
    WriteHostFile(relative, "old", 0644);
    const std::string path = HostPathOf(relative);
    return std::system(("setfacl -m u:nobody:rw " + path + " 2>/dev/null").c_str()) == 0 &&
           setxattr(path.c_str(), "user.note", "kept", 4, 0) == 0;
  }
  std::string AccessList(const std::string& relative) {
    return Capture("getfacl -c " + HostPathOf(relative) + " 2>/dev/null");
  }
};

constexpr const char* kList = "user::rw-\nuser:nobody:rw-\ngroup::r--\nmask::rw-\nother::r--\n\n";

TEST_F(HostReplaceAttributesTest, ASavedFileKeepsItsAccessListAttributesAndModeBits) {
  if (!MakeFileWithAccessList("a.adr")) GTEST_SKIP() << "no setfacl, or no ACLs here";
  ASSERT_EQ(AccessList("a.adr"), kList);
  StandardErrorCapture errors;
  FileHandle h;
  ASSERT_EQ(P().CreateFile("A.ADR", CreateMode::Replace, h), kOk);
  ASSERT_EQ(WriteBytes(P(), h, "new"), kOk);
  ASSERT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(ReadHostFile("a.adr"), "new");
  EXPECT_EQ(AccessList("a.adr"), kList);
  char value[16] = {};
  EXPECT_EQ(getxattr(HostPathOf("a.adr").c_str(), "user.note", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
  EXPECT_EQ(errors.Written(), "");
}

// A descriptor that takes neither a list nor attributes (a pipe) stands in
// for a file system that keeps none.
TEST_F(HostReplaceAttributesTest, WhatCannotBeKeptIsNamedAndTheGroupKeepsItsOwnBits) {
  if (!MakeFileWithAccessList("a.adr")) GTEST_SKIP() << "no setfacl, or no ACLs here";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const AttributesNotKept notKept = CopyFileAttributes(HostPathOf("a.adr"), fds[0], 0664);
  EXPECT_EQ(notKept.words, "its access control list and its extended attribute user.note");
  EXPECT_NE(notKept.error, 0);
  struct stat st;
  ASSERT_EQ(fstat(fds[0], &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // the group's r--, not the mask's rw-
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace pt
