#include "platform/host/dos_errors.h"

#include <cerrno>
#include <cstring>

#include "platform/code_page_437.h"

namespace pt {

namespace {

struct HostFailure {
  Byte code = kOk;
  FailureWords words;
};

// One process, one program, one operation at a time.
HostFailure& Latest() {
  static HostFailure latest;
  return latest;
}

// The host's own text for an error number, as the program's code page has it.
std::string HostText(int error) { return Utf8ToCp437(std::strerror(error)); }

// The error number a code stands for where the host gives the code without
// one (a name resolved to nothing, a read-only file refused).
int ErrorNumberOf(Byte code) {
  switch (code) {
    case kFileNotFound:
    case kPathNotFound: return ENOENT;
    case kTooManyOpenFiles: return EMFILE;
    case kAccessDenied: return EACCES;
    case kNotEnoughMemory: return ENOMEM;
    case kWriteProtected: return EROFS;
    case kDataError: return EIO;
    default: return 0;
  }
}

}  // namespace

Byte DosCodeOf(int error) {
  Byte code;
  switch (error) {
    case 0: return kOk;
    case ENOENT: code = kFileNotFound; break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: code = kPathNotFound; break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: code = kAccessDenied; break;
    case EMFILE:
    case ENFILE: code = kTooManyOpenFiles; break;
    case ENOMEM: code = kNotEnoughMemory; break;
    case EROFS: code = kWriteProtected; break;
    case EIO: code = kDataError; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: code = kWriteFault; break;
    case ENXIO:
    case ENODEV: code = kDriveNotReady; break;
    case EBADF: code = kInvalidHandle; break;
    case EEXIST: code = kFileExists; break;
    default: code = kGeneralFailure; break;
  }
  NoteHostFailure(code, error);
  return code;
}

void NoteHostFailure(Byte code, std::string words, bool namesItself) {
  Latest() = HostFailure{code, FailureWords{std::move(words), namesItself}};
}

void NoteHostFailure(Byte code, int error) { NoteHostFailure(code, HostText(error)); }

void ForgetHostFailure() { Latest() = HostFailure{}; }

FailureWords HostFailureWordsFor(Byte code) {
  if (code == kOk) return {};
  if (Latest().code == code) return Latest().words;
  if (const int error = ErrorNumberOf(code); error != 0) return {HostText(error), false};
  return {};
}

}  // namespace pt
