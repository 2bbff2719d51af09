#pragma once
// Libraries loaded when a feature first needs them rather than at every
// start, by the name the system loads them by (the build gives the one it
// linked against), and their functions found by name.
#include <string>

namespace pt {

// The library, or null with the loader's words in why.
void* OpenSharedLibrary(const char* soname, std::string& why);
// The function name of library, or null with why saying it is missing.
void* FindSharedSymbol(void* library, const char* name, std::string& why);

template <typename Function>
bool FindFunction(void* library, const char* name, Function& function, std::string& why) {
  function = reinterpret_cast<Function>(FindSharedSymbol(library, name, why));
  return function != nullptr;
}

}  // namespace pt
