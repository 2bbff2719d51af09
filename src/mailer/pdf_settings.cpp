// What a PDF is made with: the paper, the user's offset and scale of the
// page and the font, read and checked before the output is created, and the
// configuration files the libraries would read checked before they do.
#include <fontconfig/fontconfig.h>
#include <paper.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "mailer/mailer.h"
#include "mailer/pdf_pages.h"
#include "platform/code_page_437.h"
#include "settings/settings.h"

namespace pt {

namespace {

constexpr const char* kOffsetVariable = "PARCELTRON_PDF_OFFSET";
// A paper or font configuration is a few hundred bytes; a larger one is
// not what the variable should name.
constexpr uint32_t kConfigurationFileLimit = 1 << 20;

bool ParseInches(std::string_view s, double& value) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // One sign at most: "+-1" is no number.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  // Digits, a point and a sign only: no exponent, no inf or nan.
  for (char c : s)
    if (!(c >= '0' && c <= '9') && c != '.' && c != '-') return false;
  const auto [end, error] =
      std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
  return error == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(UpperCaseChar(static_cast<Byte>(c)));
  return s;
}

}  // namespace

PdfRefusal PdfRefusalOf(const SettingRefusal& setting) {
  PdfRefusal r;
  r.code = kSettingRefused;
  r.cause = setting.Cause();
  const std::string what = setting.key.empty() ? setting.where : setting.key;
  r.rows[0] =
      ("THE SETTING " + Upper(what) + " " + QuotedSettingValue(setting.value) + " CANNOT BE USED:")
          .substr(0, 79);
  r.rows[1] = Upper(setting.reason).substr(0, 79);
  r.rows[2] = setting.key.empty() ? "" : ("{" + setting.where + "}").substr(0, 79);
  return r;
}

namespace {

void Refuse(PdfRefusal& r, const SettingRefusal& setting) { r = PdfRefusalOf(setting); }

// The origin of the page's text after scale and offset: inside the paper
// and at most 10 inches in.
bool CheckOrigin(const PdfSettings& s, double originX, double originY, SettingRefusal& refusal) {
  const double left = s.offsetX + originX * s.scaleX, top = s.offsetY + originY * s.scaleY;
  const double limit = kMaxPdfOffsetInches * kPointsPerInch;
  if (left >= 0 && top >= 0 && left < s.paperWidth && top < s.paperHeight && left <= limit &&
      top <= limit)
    return true;
  refusal.reason =
      "puts the first column's left edge or the first line's top outside the paper or more "
      "than 10 inches in";
  return false;
}

bool ReadOffset(const UserSettings& user, PdfSettings& s, PdfRefusal& refusal) {
  SettingRefusal setting;
  double x = 0, y = 0;
  const char* value = std::getenv(kOffsetVariable);
  if (value != nullptr && *value != '\0') {
    setting = {kOffsetVariable, "", value, ""};
    if (!ParsePdfOffset(value, x, y, setting.reason)) {
      Refuse(refusal, setting);
      return false;
    }
  } else {
    if (!user.GetLengthPair("offset", x, y, setting)) {
      Refuse(refusal, setting);
      return false;
    }
    setting = user.RefusalOf("offset", "");
  }
  s.offsetX = x * kPointsPerInch;
  s.offsetY = y * kPointsPerInch;
  double scaleX = 100, scaleY = 100;
  SettingRefusal scale;
  if (!user.GetPercentPair("scale", scaleX, scaleY, scale)) {
    Refuse(refusal, scale);
    return false;
  }
  s.scaleX = scaleX / 100;
  s.scaleY = scaleY / 100;
  s.offsetWhere = setting;
  return true;
}

// A configuration file a library reads by itself: refused unless it is a
// regular file of a sane size, before the library opens it (a FIFO would
// hang it, /dev/zero crash or flood it). One that is not there the library
// does without.
bool CheckConfigurationFile(Platform& platform, const char* variable, const std::string& path,
                            PdfRefusal& refusal) {
  std::string why;
  const Byte code = platform.CheckHostFile(path, kConfigurationFileLimit, why);
  if (code == kOk || code == kFileNotFound) return true;
  Refuse(refusal, SettingRefusal{variable, "", path, why});
  return false;
}

bool CheckFontConfiguration(Platform& platform, PdfRefusal& refusal) {
  const char* file = std::getenv("FONTCONFIG_FILE");
  const char* path = std::getenv("FONTCONFIG_PATH");
  const char* home = std::getenv("HOME");
  std::string folders = path != nullptr ? path : "";
  const auto eachFolder = [&](const auto& f) {
    size_t start = 0;
    while (start <= folders.size()) {
      size_t end = folders.find(':', start);
      if (end == std::string::npos) end = folders.size();
      if (end > start && !f(folders.substr(start, end - start))) return false;
      start = end + 1;
    }
    return true;
  };
  if (file != nullptr && *file != '\0') {
    std::string name = file;
    if (name.starts_with("~/") && home != nullptr) name = home + name.substr(1);
    if (name.front() == '/')
      return CheckConfigurationFile(platform, "FONTCONFIG_FILE", name, refusal);
    // A name without a folder is looked for in FONTCONFIG_PATH's folders
    // and fontconfig's own.
    folders += ":/etc/fonts";
    return eachFolder([&](const std::string& folder) {
      return CheckConfigurationFile(platform, "FONTCONFIG_FILE", folder + "/" + name, refusal);
    });
  }
  return eachFolder([&](const std::string& folder) {
    return CheckConfigurationFile(platform, "FONTCONFIG_PATH", folder + "/fonts.conf", refusal);
  });
}

// The paper: PAPERSIZE, else the settings file's paper, else libpaper's
// file (PAPERCONF, else /etc/papersize), else Letter; a name libpaper's
// table does not hold is refused wherever it came from.
bool ReadPaper(Platform& platform, const UserSettings& user, PdfSettings& s, PdfRefusal& refusal) {
  SettingRefusal where;
  std::string name;
  const char* variable = std::getenv("PAPERSIZE");
  if (variable != nullptr && *variable != '\0') {
    name = variable;
    where = {"PAPERSIZE", "", name, ""};
  } else if (!user.GetText("paper", name, where)) {
    Refuse(refusal, where);
    return false;
  } else if (!name.empty()) {
    where = user.RefusalOf("paper", "");
  } else {
    const char* conf = std::getenv("PAPERCONF");
    const bool named = conf != nullptr && *conf != '\0';
    const std::string file = named ? conf : "/etc/papersize";
    if (!CheckConfigurationFile(platform, named ? "PAPERCONF" : "/etc/papersize", file, refusal))
      return false;
    // libpaper reads the file itself, and takes PAPERSIZE first when it is
    // there at all (an empty one would be taken for a name).
    const bool empty = variable != nullptr;
    if (empty) unsetenv("PAPERSIZE");
    paperinit();
    if (char* fromFile = systempapername(); fromFile != nullptr) {
      name = fromFile;
      std::free(fromFile);
    }
    paperdone();
    if (empty) setenv("PAPERSIZE", "", 1);
    where = {file, "", name, ""};
  }
  // Letter when nothing names a paper.
  s.paperName = "letter";
  if (name.empty()) return true;
  paperinit();
  const struct paper* paper = name.size() <= 40 ? paperinfo(name.c_str()) : nullptr;
  if (paper != nullptr) {
    s.paperWidth = paperpswidth(paper);
    s.paperHeight = paperpsheight(paper);
    s.paperName = papername(paper);
  }
  paperdone();
  if (paper != nullptr) return true;
  where.reason = "is not a paper size libpaper knows (such as letter or a4)";
  Refuse(refusal, where);
  return false;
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
  if (!found) {
    refusal.code = kFileNotFound;
    refusal.name = outputName.str();
    refusal.cause = "no monospace font found by fontconfig (fonts-dejavu-core has one)";
    refusal.rows[0] = "I CANNOT FIND A MONOSPACE FONT FOR THE PDF FILE NAMED ";
    refusal.rows[1] = outputName.str();
    refusal.rows[2] = "{fontconfig finds none: install fonts-dejavu-core}";
  }
  return found;
}

}  // namespace

bool ParsePdfOffset(std::string_view value, double& xInches, double& yInches, std::string& reason) {
  const size_t comma = value.find(',');
  double x = 0, y = 0;
  if (comma == std::string_view::npos || !ParseInches(value.substr(0, comma), x) ||
      !ParseInches(value.substr(comma + 1), y)) {
    reason = "is not two numbers of inches, across and down, such as \"0.1,-0.05\"";
    return false;
  }
  // "0,5" may be a decimal comma: half an inch, or none across and 5 down.
  if (value.find('.') == std::string_view::npos) {
    reason =
        "is ambiguous (a decimal comma, or two numbers?): write the numbers with decimal points, "
        "such as \"0.0,5.0\", or the settings file's offset";
    return false;
  }
  xInches = x;
  yInches = y;
  return true;
}

Byte ReadPdfSettings(Platform& platform, const Text& outputName, PdfSettings& settings,
                     PdfRefusal& refusal, bool warn) {
  refusal = PdfRefusal();
  const UserSettings user(platform);
  if (warn) NoteSettingsWarnings(platform, user);
  if (ReadOffset(user, settings, refusal) && ReadPaper(platform, user, settings, refusal) &&
      CheckFontConfiguration(platform, refusal))
    FindFont(settings, outputName, refusal);
  return refusal.code;
}

bool CheckPdfOrigin(const PdfSettings& settings, double originX, double originY,
                    PdfRefusal& refusal) {
  SettingRefusal where = settings.offsetWhere;
  if (CheckOrigin(settings, originX, originY, where)) return true;
  Refuse(refusal, where);
  return false;
}

void PdfPageCutOff(const PdfSettings& s, int& columns, int& lines) {
  columns = lines = 0;
  for (int c = 1; c <= kPdfPageColumns; ++c)
    columns += s.offsetX + s.scaleX * (kPdfOrigin + c * kPdfColumnWidth) > s.paperWidth + 1e-6;
  for (int l = 1; l <= kPdfPageLines; ++l)
    lines += s.offsetY + s.scaleY * (kPdfOrigin + l * kPdfLineHeight) > s.paperHeight + 1e-6;
}

namespace {

bool EndsIn(std::string_view n, std::string_view end) {
  if (n.size() < end.size()) return false;
  n = n.substr(n.size() - end.size());
  for (size_t i = 0; i < end.size(); ++i)
    if (UpperCaseChar(static_cast<Byte>(n[i])) != end[i]) return false;
  return true;
}

}  // namespace

bool IsPdfOutputName(const Text& name) {
  return EndsIn(name.view(), ".PDF") && DeviceOf(name) != Device::Con;
}

bool IsLabelsOutputName(const Text& name) { return EndsIn(name.view(), ".LABELS.PDF"); }

bool IsOutputDeviceName(const Text& name) {
  return IsDeviceName(name) || (EndsIn(name.view(), ".PDF") && DeviceOf(name) != Device::None);
}

std::unique_ptr<PageSink> PreparePdfOutput(Program& p, const Text& outputName, MailerOutput& output,
                                           std::string& errorLine) {
  PdfSettings settings;
  PdfRefusal refusal;
  if (ReadPdfSettings(p.platform, outputName, settings, refusal) != kOk ||
      !CheckPdfOrigin(settings, kPdfOrigin, kPdfOrigin, refusal)) {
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
  const std::string cause =
      refusal.name.empty() ? refusal.cause : refusal.name + ": " + refusal.cause;
  return cause + " (code " + std::to_string(refusal.code) + ")";
}

}  // namespace pt
