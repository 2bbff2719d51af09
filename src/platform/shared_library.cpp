/*
 * Wraps the dynamic loader so that failure is a null result with a reason in why, which success
 * leaves untouched.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace pt {

void* OpenSharedLibrary(const char* soname, std::string& why) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // Reading dlerror clears it, so one call serves both uses.
    const char* error = dlerror();
    why = error != nullptr ? error : std::string(soname) + " cannot be loaded";
  }
  return library;
}

void* FindSharedSymbol(void* library, const char* name, std::string& why) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) why = std::string(name) + " is missing from its library";
  return symbol;
}

}  // namespace pt
