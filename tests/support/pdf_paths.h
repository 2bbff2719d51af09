#pragma once
// The filled rectangles of a PDF's pages as cairo writes them: each page's
// content stream (deflated) draws in the page's own top-down points after
// its first transform, a rectangle as "x y w h re" or as a closed path of
// four corners.
#include <zlib.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace pt {

struct PdfRectangle {
  double left, top, width, height;  // points, from the page's top-left
};

inline std::string Inflated(const std::string& deflated) {
  std::string out(deflated.size() * 8 + 1024, '\0');
  for (;;) {
    uLongf size = static_cast<uLongf>(out.size());
    const int code = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                reinterpret_cast<const Bytef*>(deflated.data()),
                                static_cast<uLong>(deflated.size()));
    if (code == Z_BUF_ERROR) {
      out.resize(out.size() * 4);
      continue;
    }
    if (code != Z_OK) return {};
    out.resize(size);
    return out;
  }
}

// Each page's rectangles, pages in the order their content streams stand.
inline std::vector<std::vector<PdfRectangle>> PdfPageRectangles(const std::string& pdf) {
  std::vector<std::vector<PdfRectangle>> pages;
  for (size_t at = 0; (at = pdf.find("stream\n", at)) != std::string::npos;) {
    at += 7;
    const size_t end = pdf.find("endstream", at);
    if (end == std::string::npos) break;
    const std::string content = Inflated(pdf.substr(at, end - at));
    at = end + 9;  // past "endstream", whose end reads as another "stream"
    if (content.rfind("1 0 0 -1 0 ", 0) != 0) continue;  // no page's drawing
    std::vector<PdfRectangle> rectangles;
    std::istringstream in(content);
    std::vector<double> numbers, xs, ys;
    for (std::string token; in >> token;) {
      if (token == "m") xs.clear(), ys.clear();
      if ((token == "m" || token == "l") && numbers.size() >= 2) {
        xs.push_back(numbers[numbers.size() - 2]);
        ys.push_back(numbers.back());
      }
      if (token == "re" && numbers.size() >= 4) {
        const double* n = numbers.data() + numbers.size() - 4;
        rectangles.push_back({n[0], n[1], n[2], n[3]});
      }
      if (token == "h" && xs.size() == 4) {
        const auto [left, right] = std::minmax_element(xs.begin(), xs.end());
        const auto [top, bottom] = std::minmax_element(ys.begin(), ys.end());
        rectangles.push_back({*left, *top, *right - *left, *bottom - *top});
      }
      char* rest = nullptr;
      const double n = std::strtod(token.c_str(), &rest);
      if (rest != token.c_str() && *rest == '\0')
        numbers.push_back(n);
      else
        numbers.clear();
    }
    pages.push_back(std::move(rectangles));
  }
  return pages;
}

}  // namespace pt
