#include "platform/host/dos_errors.h"

#include <cerrno>

namespace pt {

Byte DosCodeOf(int error) {
  switch (error) {
    case 0: return kOk;
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return kAccessDenied;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case ENOMEM: return kNotEnoughMemory;
    case EROFS: return kWriteProtected;
    case EIO: return kDataError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kWriteFault;
    case ENXIO:
    case ENODEV: return kDriveNotReady;
    case EBADF: return kInvalidHandle;
    case EEXIST: return kFileExists;
    default: return kGeneralFailure;
  }
}

}  // namespace pt
