#include "platform/host/file_attributes.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace pt {

namespace {

// The list is an attribute of its own kind too; it is copied as a list.
bool IsAccessList(std::string_view name) {
  return name == "system.posix_acl_access" || name == "system.posix_acl_default";
}

// The permissions of the list's owning-group entry, as mode bits 0-7.
mode_t OwningGroupBits(acl_t acl) {
  acl_entry_t entry;
  for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
       which = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    acl_permset_t permissions;
    if (acl_get_tag_type(entry, &tag) != 0 || tag != ACL_GROUP_OBJ ||
        acl_get_permset(entry, &permissions) != 0)
      continue;
    return (acl_get_perm(permissions, ACL_READ) == 1 ? 4 : 0) |
           (acl_get_perm(permissions, ACL_WRITE) == 1 ? 2 : 0) |
           (acl_get_perm(permissions, ACL_EXECUTE) == 1 ? 1 : 0);
  }
  return 0;
}

// false (with error) when the file has a list beyond its mode bits and fd
// could not be given it.
bool CopyAccessList(const std::string& original, int fd, mode_t mode, int& error) {
  acl_t acl = acl_get_file(original.c_str(), ACL_TYPE_ACCESS);
  if (acl == nullptr) return true;  // none where lists are not kept
  bool kept = true;
  if (acl_equiv_mode(acl, nullptr) != 0 && acl_set_fd(fd, acl) != 0) {
    error = errno;
    kept = false;
    fchmod(fd, (mode & ~mode_t{070}) | (OwningGroupBits(acl) << 3));
  }
  acl_free(acl);
  return kept;
}

// The names of the attributes that could not be copied; error for the first.
std::vector<std::string> CopyExtendedAttributes(const std::string& original, int fd, int& error) {
  std::vector<std::string> notKept;
  ssize_t size = listxattr(original.c_str(), nullptr, 0);
  if (size <= 0) return notKept;
  std::string names(static_cast<size_t>(size), '\0');
  size = listxattr(original.c_str(), names.data(), names.size());
  if (size <= 0) return notKept;
  names.resize(static_cast<size_t>(size));
  std::string value;
  for (size_t at = 0; at < names.size();) {
    const std::string name(names.c_str() + at);
    at += name.size() + 1;
    if (name.empty() || IsAccessList(name)) continue;
    ssize_t length = getxattr(original.c_str(), name.c_str(), nullptr, 0);
    if (length >= 0) {
      value.resize(static_cast<size_t>(length));
      length = getxattr(original.c_str(), name.c_str(), value.data(), value.size());
    }
    if (length < 0 ||
        fsetxattr(fd, name.c_str(), value.data(), static_cast<size_t>(length), 0) != 0) {
      if (error == 0) error = errno;
      notKept.push_back(name);
    }
  }
  return notKept;
}

}  // namespace

AttributesNotKept CopyFileAttributes(const std::string& original, int fd, mode_t mode) {
  AttributesNotKept result;
  const bool listKept = CopyAccessList(original, fd, mode, result.error);
  const std::vector<std::string> attributes = CopyExtendedAttributes(original, fd, result.error);
  if (!listKept) result.words = "its access control list";
  if (!attributes.empty()) {
    if (!result.words.empty()) result.words += " and ";
    result.words += attributes.size() == 1 ? "its extended attribute " : "its extended attributes ";
    for (size_t i = 0; i < attributes.size(); ++i)
      result.words += (i == 0 ? "" : ", ") + attributes[i];
  }
  return result;
}

}  // namespace pt
