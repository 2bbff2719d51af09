#pragma once
// The DOS file handles of the host: files, and the devices CON, NUL and PRN.
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pt {

class HostNames;
struct HostPath;

class HostFiles {
 public:
  explicit HostFiles(HostNames& names);
  HostFiles(const HostFiles&) = delete;
  HostFiles& operator=(const HostFiles&) = delete;
  ~HostFiles();  // closes what is still open; unfinished replacements are dropped

  Byte Create(const Text& name, CreateMode mode, FileHandle& handle);
  Byte Open(const Text& name, OpenMode mode, FileHandle& handle);
  Byte Read(FileHandle handle, Byte* buffer, uint32_t count, uint32_t& done);
  // Writes to CON go to sink (nowhere when it is null).
  Byte Write(FileHandle handle, const Byte* buffer, uint32_t count, uint32_t& done,
             ConsoleSink* sink);
  Byte Seek(FileHandle handle, uint32_t position);
  Byte Size(FileHandle handle, uint32_t& size);
  Byte Truncate(FileHandle handle);
  Byte SetTime(FileHandle handle, uint32_t dosTime);
  Byte Close(FileHandle handle);
  Byte Keep(FileHandle handle);
  // Whether handle writes to the CON device.
  bool IsConsole(FileHandle handle);

 private:
  struct Entry;
  Byte OpenDevice(Device device, bool writing, FileHandle& handle);
  // Create and Open once the name is known to be no device.
  Byte CreateFound(const Text& name, CreateMode mode, FileHandle& handle);
  Byte OpenFound(const Text& name, OpenMode mode, FileHandle& handle);
  // An existing regular file replaced: written beside it and renamed into
  // place at close, or in place when that would lose a link or its owner.
  Byte CreateProvisional(const HostPath& path, FileHandle& handle);
  Byte PlaceProvisional(Entry& e);
  Byte CreateReplacement(const std::string& full, const struct stat& st, FileHandle& handle);
  FileHandle Add(std::unique_ptr<Entry> entry);
  Entry* Find(FileHandle handle);

  HostNames& names_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace pt
