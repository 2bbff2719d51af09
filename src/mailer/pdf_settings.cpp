// What a PDF is made with: the paper, the user's offset of the origin and
// the font, read and checked before the output is created.
#include <fontconfig/fontconfig.h>
#include <paper.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "mailer/mailer.h"
#include "mailer/pdf_pages.h"
#include "platform/code_page_437.h"

namespace pt {

namespace {

constexpr const char* kOffsetVariable = "PARCELTRON_PDF_OFFSET";
// DOS's "invalid environment": a setting the program cannot use.
constexpr Byte kBadSetting = kBadEnvironment;

bool ParseInches(std::string_view s, double& value) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  // Digits, a point and a sign only: no exponent, no inf or nan.
  for (char c : s)
    if (!(c >= '0' && c <= '9') && c != '.' && c != '-') return false;
  const auto [end, error] =
      std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
  return error == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

void Refuse(PdfRefusal& r, Byte code, std::string name, std::string cause, std::string row1,
            std::string row2, std::string row3 = "") {
  r.code = code;
  r.name = std::move(name);
  r.cause = std::move(cause);
  r.rows[0] = std::move(row1);
  r.rows[1] = std::move(row2);
  r.rows[2] = std::move(row3);
}

bool ReadOffset(PdfSettings& s, PdfRefusal& refusal) {
  const char* value = std::getenv(kOffsetVariable);
  if (value == nullptr || *value == '\0') return true;
  double x = 0, y = 0;
  if (!ParsePdfOffset(value, x, y)) {
    const std::string shown = Utf8ToCp437(value).substr(0, 60);
    Refuse(refusal, kBadSetting, kOffsetVariable,
           "\"" + shown + "\" is not two numbers of inches, across and down, such as \"0.1,-0.05\"",
           std::string("THE SETTING ") + kOffsetVariable + "=\"" + shown + "\" IS NOT VALID:",
           "IT MUST BE TWO NUMBERS OF INCHES, ACROSS AND DOWN, SUCH AS \"0.1,-0.05\"",
           "AND EACH AT MOST 10 INCHES EITHER WAY");
    return false;
  }
  s.offsetX = x * kPointsPerInch;
  s.offsetY = y * kPointsPerInch;
  return true;
}

bool ReadPaper(PdfSettings& s, PdfRefusal& refusal) {
  // A PAPERSIZE set to nothing is as good as unset, where libpaper would
  // take it for a name.
  const char* setting = std::getenv("PAPERSIZE");
  const bool empty = setting != nullptr && *setting == '\0';
  if (empty) unsetenv("PAPERSIZE");
  paperinit();
  char* name = systempapername();
  if (empty) setenv("PAPERSIZE", "", 1);
  bool ok = true;
  if (name != nullptr) {
    if (*name == '\0') {
      // Letter, as when nothing is set.
    } else if (const struct paper* paper = paperinfo(name); paper != nullptr) {
      s.paperWidth = paperpswidth(paper);
      s.paperHeight = paperpsheight(paper);
    } else {
      const char* fromEnvironment = std::getenv("PAPERSIZE");
      const char* file = systempapersizefile();
      const std::string where = fromEnvironment != nullptr && *fromEnvironment != '\0'
                                    ? std::string("PAPERSIZE")
                                    : std::string(file != nullptr ? file : "papersize");
      const std::string shown = Utf8ToCp437(name).substr(0, 40);
      Refuse(refusal, kBadSetting, where, "\"" + shown + "\" is not a paper size libpaper knows",
             "THE PAPER SIZE \"" + shown + "\" FROM " + where,
             "IS NOT ONE THAT LIBPAPER KNOWS (SUCH AS LETTER OR A4)");
      ok = false;
    }
    std::free(name);
  }
  paperdone();
  return ok;
}

// A monospace font with the code page's characters, as fontconfig finds it.
bool FindFont(PdfSettings& s, const Text& outputName, PdfRefusal& refusal) {
  bool found = false;
  if (FcInit()) {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("monospace"));
    FcCharSet* characters = FcCharSetCreate();
    for (int c = 0x20; c < 0xFF; ++c)
      FcCharSetAddChar(characters, Cp437Glyph(static_cast<Byte>(c)));
    FcPatternAddCharSet(wanted, FC_CHARSET, characters);
    FcCharSetDestroy(characters);
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, wanted, &result); match != nullptr) {
      FcChar8* file = nullptr;
      int spacing = 0, index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
          FcPatternGetInteger(match, FC_SPACING, 0, &spacing) == FcResultMatch &&
          spacing >= FC_MONO) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        s.fontFile = reinterpret_cast<const char*>(file);
        s.fontIndex = index;
        found = true;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(wanted);
  }
  if (!found)
    Refuse(refusal, kFileNotFound, outputName.str(),
           "no monospace font found by fontconfig (fonts-dejavu-core has one)",
           "I CANNOT FIND A MONOSPACE FONT FOR THE PDF FILE NAMED ", outputName.str(),
           "{fontconfig finds none: install fonts-dejavu-core}");
  return found;
}

}  // namespace

bool ParsePdfOffset(std::string_view value, double& xInches, double& yInches) {
  const size_t comma = value.find(',');
  if (comma == std::string_view::npos) return false;
  double x = 0, y = 0;
  if (!ParseInches(value.substr(0, comma), x) || !ParseInches(value.substr(comma + 1), y))
    return false;
  if (std::fabs(x) > kMaxPdfOffsetInches || std::fabs(y) > kMaxPdfOffsetInches) return false;
  xInches = x;
  yInches = y;
  return true;
}

Byte ReadPdfSettings(const Text& outputName, PdfSettings& settings, PdfRefusal& refusal) {
  refusal = PdfRefusal();
  if (ReadOffset(settings, refusal) && ReadPaper(settings, refusal))
    FindFont(settings, outputName, refusal);
  return refusal.code;
}

namespace {

bool EndsInPdf(std::string_view n) {
  if (n.size() < 4) return false;
  const std::string_view end = n.substr(n.size() - 4);
  return end[0] == '.' && UpperCaseChar(static_cast<Byte>(end[1])) == 'P' &&
         UpperCaseChar(static_cast<Byte>(end[2])) == 'D' &&
         UpperCaseChar(static_cast<Byte>(end[3])) == 'F';
}

}  // namespace

bool IsPdfOutputName(const Text& name) {
  return EndsInPdf(name.view()) && DeviceOf(name) != Device::Con;
}

bool IsOutputDeviceName(const Text& name) {
  return IsDeviceName(name) || (EndsInPdf(name.view()) && DeviceOf(name) != Device::None);
}

std::unique_ptr<PageSink> PreparePdfOutput(Program& p, const Text& outputName, MailerOutput& output,
                                           std::string& errorLine) {
  PdfSettings settings;
  PdfRefusal refusal;
  if (ReadPdfSettings(outputName, settings, refusal) != kOk) {
    errorLine = ShowPdfRefusal(p, refusal);
    return nullptr;
  }
  return MakePdfPages(settings, output);
}

std::string ShowPdfRefusal(Program& p, const PdfRefusal& refusal) {
  std::vector<Text> rows;
  for (const std::string& row : refusal.rows)
    if (!row.empty()) rows.push_back(Text(std::string_view(row)));
  ShowFailureRows(p, rows);
  return refusal.name + ": " + refusal.cause + " (code " + std::to_string(refusal.code) + ")";
}

}  // namespace pt
