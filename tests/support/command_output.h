#pragma once
// What a shell command line prints on standard output, for the tests that
// read a file back with another program (poppler's pdfinfo, pdftotext).
#include <cstdio>
#include <string>

namespace pt {

inline std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* f = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    pclose(f);
  }
  return out;
}

}  // namespace pt
