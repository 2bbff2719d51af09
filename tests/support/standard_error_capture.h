#pragma once
// Standard error redirected to a file for as long as the capture lives.
#include <unistd.h>

#include <cstdio>
#include <string>

namespace pt {

class StandardErrorCapture {
 public:
  StandardErrorCapture() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = dup(STDERR_FILENO);
    dup2(fileno(file_), STDERR_FILENO);
  }
  ~StandardErrorCapture() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::fclose(file_);
  }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  std::string Written() const {
    std::string all;
    char buffer[256];
    for (ssize_t n, at = 0; (n = pread(fileno(file_), buffer, sizeof buffer, at)) > 0; at += n)
      all.append(buffer, static_cast<size_t>(n));
    return all;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

}  // namespace pt
