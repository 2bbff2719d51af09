#pragma once
// What a replacement takes over from the file it replaces, beyond the
// owner and the mode bits: the access control list and the extended
// attributes (libacl and the system's xattr calls).
#include <sys/types.h>

#include <string>

namespace pt {

// What could not be kept: words for the line that says so ("" when all
// was), and the host's error number of the first failure.
struct AttributesNotKept {
  std::string words;
  int error = 0;
};

// Gives fd (the replacement, its mode already set to mode) the access
// control list and the extended attributes of the file at original. Where
// the list cannot be set, fd's group bits become the list's owning-group
// entry rather than its mask, so that no one gains a right.
AttributesNotKept CopyFileAttributes(const std::string& original, int fd, mode_t mode);

}  // namespace pt
