#include "mailer/pdf_viewer_preferences.h"

#include <cstdio>
#include <string_view>

namespace pt {

namespace {

constexpr std::string_view kCatalogStart = "<< /Type /Catalog";
constexpr size_t kRecentBytes = 64;
constexpr size_t kTailBytes = 1024;

// The number after key in a dictionary's text ("/Size 12"), or false.
bool NumberAfter(std::string_view text, std::string_view key, uint64_t& value) {
  const size_t at = text.rfind(key);
  if (at == std::string_view::npos) return false;
  size_t i = at + key.size();
  while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r')) ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  return true;
}

}  // namespace

Byte PdfViewerPreferences::WriteDocumentBytes(const Byte* bytes, uint32_t count) {
  Watch(bytes, count);
  written_ += count;
  return next_.WriteDocumentBytes(bytes, count);
}

void PdfViewerPreferences::Watch(const Byte* bytes, uint32_t count) {
  const std::string_view chunk(reinterpret_cast<const char*>(bytes), count);
  tail_.append(chunk);
  if (tail_.size() > 2 * kTailBytes) tail_.erase(0, tail_.size() - kTailBytes);
  if (inCatalog_) {
    catalog_.append(chunk);
  } else {
    recent_.append(chunk);
    const size_t at = recent_.rfind(kCatalogStart);
    if (at == std::string::npos) {
      if (recent_.size() > kRecentBytes) recent_.erase(0, recent_.size() - kRecentBytes);
      return;
    }
    // "N 0 obj\n" before it gives the object's number.
    const std::string_view before = std::string_view(recent_).substr(0, at);
    const size_t obj = before.rfind(" 0 obj");
    size_t start = obj;
    while (start > 0 && before[start - 1] >= '0' && before[start - 1] <= '9') --start;
    if (obj == std::string_view::npos || start == obj) {
      recent_.erase(0, at + 1);
      return;
    }
    catalogNumber_ = 0;
    for (size_t i = start; i < obj; ++i)
      catalogNumber_ = catalogNumber_ * 10 + static_cast<uint64_t>(before[i] - '0');
    catalog_ = recent_.substr(at);
    recent_.clear();
    inCatalog_ = true;
  }
  if (const size_t end = catalog_.find("endobj"); end != std::string::npos) {
    catalog_.resize(end);
    inCatalog_ = false;
  }
}

Byte PdfViewerPreferences::Finish() {
  const std::string_view tail = tail_;
  const size_t trailer = tail.rfind("trailer");
  uint64_t size = 0, root = 0, info = 0, previous = 0;
  const size_t close = catalog_.rfind(">>");
  if (inCatalog_ || catalog_.empty() || close == std::string::npos ||
      trailer == std::string_view::npos || !NumberAfter(tail.substr(trailer), "/Size", size) ||
      !NumberAfter(tail.substr(trailer), "/Root", root) || root != catalogNumber_ ||
      !NumberAfter(tail.substr(trailer), "startxref", previous))
    return kWriteFault;
  const bool hasInfo = NumberAfter(tail.substr(trailer), "/Info", info);

  std::string update = std::to_string(root) + " 0 obj\n" + catalog_.substr(0, close) +
                       "   /Version /1.6\n   /ViewerPreferences << /PrintScaling /None >>\n>>\n"
                       "endobj\n";
  const uint64_t xref = written_ + update.size();
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                static_cast<unsigned long long>(written_));
  update += "xref\n" + std::to_string(root) + " 1\n" + entry;
  update +=
      "trailer\n<< /Size " + std::to_string(size) + "\n   /Root " + std::to_string(root) + " 0 R\n";
  if (hasInfo) update += "   /Info " + std::to_string(info) + " 0 R\n";
  update += "   /Prev " + std::to_string(previous) + "\n>>\nstartxref\n" + std::to_string(xref) +
            "\n%%EOF\n";
  return next_.WriteDocumentBytes(reinterpret_cast<const Byte*>(update.data()),
                                  static_cast<uint32_t>(update.size()));
}

}  // namespace pt
