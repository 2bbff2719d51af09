// A vCard's lines into its values, and its values into a list record's:
// parameters as each version writes them (2.1's bare "WORK;PREF", 3.0's
// "TYPE=work,pref", 4.0's "PREF=1"), quoted-printable in any charset,
// backslash escapes, and Apple's grouped country codes.
#include <unicode/ucnv.h>

#include <algorithm>

#include "convert/delimited_file.h"
#include "convert/vcard_reader.h"
#include "platform/ascii.h"
#include "platform/code_page_437.h"

namespace pt {

namespace {

struct Property {
  std::string group, name;
  std::vector<std::string> types;  // in capitals, quotes dropped
  std::string encoding, charset;
  bool preferred = false;
  std::string_view value;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Parts of s between the separator outside double quotes.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    if (s[i] == separator && !quoted) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(s.substr(start));
  return parts;
}

std::string Unquoted(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return AsciiUpper(s);
}

// "[group.]name[;parameters]:value"; false for a line without a colon.
bool ParseProperty(std::string_view line, Property& property) {
  size_t colon = std::string_view::npos;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  // A parameter's quote left open: the first colon ends the parameters.
  if (colon == std::string_view::npos) colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  property.value = line.substr(colon + 1);
  const std::vector<std::string_view> parts = SplitOutsideQuotes(line.substr(0, colon), ';');
  std::string_view name = Trim(parts[0]);
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) {
    property.group = AsciiUpper(name.substr(0, dot));
    name.remove_prefix(dot + 1);
  }
  property.name = AsciiUpper(name);
  for (size_t i = 1; i < parts.size(); ++i) {
    const size_t equals = parts[i].find('=');
    const std::string key = AsciiUpper(Trim(parts[i].substr(0, equals)));
    if (equals == std::string_view::npos) {
      // 2.1 writes a type or an encoding on its own.
      if (key == "QUOTED-PRINTABLE" || key == "BASE64" || key == "8BIT" || key == "7BIT")
        property.encoding = key;
      else
        property.types.push_back(key);
      continue;
    }
    const std::string_view value = parts[i].substr(equals + 1);
    if (key == "TYPE") {
      const std::string types = Unquoted(value);
      for (const std::string_view type : SplitOutsideQuotes(types, ','))
        property.types.push_back(std::string(Trim(type)));
    } else if (key == "ENCODING") {
      property.encoding = Unquoted(value);
    } else if (key == "CHARSET") {
      property.charset = Unquoted(value);
    } else if (key == "PREF") {
      property.preferred = Unquoted(value) == "1";
    }
  }
  for (std::string& type : property.types) {
    // 3.0 may quote the list as a whole: TYPE="work,pref".
    type.erase(std::remove(type.begin(), type.end(), '"'), type.end());
    if (type == "PREF") property.preferred = true;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string QuotedPrintableBytes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '=' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// The value's text: folds undone as its version says (2.1 keeps the blank
// a fold begins with, 3.0 and 4.0 drop it), quoted-printable decoded.
std::string ValueText(const Property& property, bool keepFoldBlank, uint32_t& strayBytes) {
  std::string text;
  text.reserve(property.value.size());
  for (size_t i = 0; i < property.value.size(); ++i) {
    if (property.value[i] == '\n') {
      if (!keepFoldBlank) ++i;
      continue;
    }
    text.push_back(property.value[i]);
  }
  if (property.encoding != "QUOTED-PRINTABLE" && property.encoding != "Q") return text;
  return DecodeCharset(QuotedPrintableBytes(text), property.charset, strayBytes);
}

// The components of a structured value, parted by ';' not escaped; each a
// list of items parted by ',' not escaped (3.0 and 4.0; a 2.1 comma is
// text). Escapes are undone in the items; "\n" is a line break.
std::vector<std::vector<std::string>> Components(std::string_view text, bool lists) {
  std::vector<std::vector<std::string>> components(1, std::vector<std::string>(1));
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      if (next == 'n' || next == 'N')
        components.back().back().push_back('\n');
      else if (next == ';' || next == ',' || next == '\\' || next == ':')
        components.back().back().push_back(next);
      else
        components.back().back().append({'\\', next});
    } else if (c == ';') {
      components.emplace_back(1);
    } else if (c == ',' && lists) {
      components.back().emplace_back();
    } else {
      components.back().back().push_back(c);
    }
  }
  return components;
}

std::string Joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (const std::string& item : items) {
    const std::string_view t = Trim(item);
    if (t.empty()) continue;
    if (!out.empty()) out += separator;
    out += t;
  }
  return out;
}

// The component's items and the lines within them, blank ones left out.
std::vector<std::string> Lines(const std::vector<std::string>& items) {
  std::vector<std::string> lines;
  for (const std::string& item : items) {
    size_t start = 0;
    for (size_t i = 0; i <= item.size(); ++i) {
      if (i < item.size() && item[i] != '\n' && item[i] != '\r') continue;
      const std::string_view line = Trim(std::string_view(item).substr(start, i - start));
      if (!line.empty()) lines.emplace_back(line);
      start = i + 1;
    }
  }
  return lines;
}

std::string Component(const std::vector<std::vector<std::string>>& components, size_t n,
                      std::string_view separator = ", ") {
  return n < components.size() ? Joined(Lines(components[n]), separator) : std::string();
}

bool StartsWithPoBox(std::string_view box) {
  std::string letters;
  for (const char c : box)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
      letters.push_back(static_cast<char>(AsciiUpper(static_cast<Byte>(c))));
  for (const std::string_view word :
       {"POBOX", "POSTOFFICEBOX", "POSTFACH", "CASEPOSTALE", "APARTADO", "CASELLAPOSTALE"})
    if (letters.starts_with(word)) return true;
  return false;
}

// The PO box line: as written when it says what it is, else "PO BOX n".
std::string PoBoxLine(const std::string& box) {
  if (StartsWithPoBox(box)) return box;
  const bool saysBox = box.size() >= 3 && AsciiUpper(std::string_view(box).substr(0, 3)) == "BOX";
  return (saysBox ? "PO " : "PO BOX ") + box;
}

}  // namespace

std::string DecodeCharset(std::string_view bytes, std::string_view charset, uint32_t& strayBytes) {
  const std::string name = AsciiUpper(charset);
  if (!name.empty() && name != "UTF-8" && name != "UTF8") {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* from = ucnv_open(name.c_str(), &error);
    if (U_SUCCESS(error) && from) {
      std::string out(bytes.size() * 4 + 4, '\0');
      UConverter* to = ucnv_open("UTF-8", &error);
      char* target = out.data();
      const char* source = bytes.data();
      ucnv_convertEx(to, from, &target, out.data() + out.size(), &source,
                     bytes.data() + bytes.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                     &error);
      ucnv_close(to);
      ucnv_close(from);
      if (U_SUCCESS(error)) {
        out.resize(static_cast<size_t>(target - out.data()));
        return out;
      }
    }
  }
  // As a file without a byte-order mark: UTF-8, and the bytes outside its
  // sequences Windows-1252.
  std::string out;
  for (size_t at = 0; at < bytes.size();) {
    bool stray = false;
    AppendUtf8(out, NextMixedCharacter(bytes, at, stray));
    if (stray) ++strayBytes;
  }
  return out;
}

Vcard ParseVcard(const std::vector<std::string>& lines) {
  Vcard card;
  std::vector<Property> properties;
  for (const std::string& line : lines) {
    Property property;
    if (!ParseProperty(line, property)) continue;
    if (property.name == "VERSION") card.version = std::string(Trim(property.value));
    properties.push_back(std::move(property));
  }
  const bool old = card.version.empty() || card.version.starts_with("2");
  bool haveName = false, haveOrganization = false, haveFormattedName = false;
  for (const Property& property : properties) {
    const std::string text = ValueText(property, old, card.strayBytes);
    const auto components = Components(text, !old);
    if (property.name == "N" && !haveName) {
      haveName = true;
      card.family = Component(components, 0, " ");
      card.given = Component(components, 1, " ");
      card.additional = Component(components, 2, " ");
    } else if (property.name == "FN" && !haveFormattedName) {
      haveFormattedName = true;
      // FN is text: its escapes undone, its commas kept.
      card.formattedName = Component(Components(text, false), 0, " ");
    } else if (property.name == "ORG" && !haveOrganization) {
      haveOrganization = true;
      card.organization = Component(components, 0);
    } else if (property.name == "ADR") {
      VcardAddress address;
      address.group = property.group;
      address.poBox = Component(components, 0);
      address.extended = Component(components, 1);
      if (components.size() > 2) address.streetLines = Lines(components[2]);
      address.locality = Component(components, 3);
      address.region = Component(components, 4);
      address.postalCode = Component(components, 5);
      address.country = Component(components, 6);
      for (const std::string& type : property.types)
        if (type == "WORK") address.work = true;
      address.preferred = property.preferred;
      card.addresses.push_back(std::move(address));
    } else if (property.name == "X-ABADR") {
      card.countryCodes.emplace_back(property.group, std::string(Trim(text)));
    }
  }
  return card;
}

bool VcardRecordValues(const Vcard& card, std::array<std::string, 20>& values) {
  for (std::string& v : values) v.clear();
  values[0] = card.organization;
  values[7] = card.family;
  values[8] = card.given;
  values[6] = card.additional;
  if (card.family.empty() && card.given.empty() && card.additional.empty())
    values[8] = card.formattedName;
  const VcardAddress* chosen = nullptr;
  for (const VcardAddress& a : card.addresses)
    if (!chosen && a.work && a.HasStreetOrCity()) chosen = &a;
  for (const VcardAddress& a : card.addresses)
    if (!chosen && a.preferred && a.HasStreetOrCity()) chosen = &a;
  for (const VcardAddress& a : card.addresses)
    if (!chosen && a.HasStreetOrCity()) chosen = &a;
  if (!chosen) return false;
  std::vector<std::string> lines = chosen->streetLines;
  if (!chosen->extended.empty()) lines.push_back(chosen->extended);
  if (!chosen->poBox.empty()) lines.push_back(PoBoxLine(chosen->poBox));
  // Without a street the next line moves up, so the address has no gap.
  if (!lines.empty()) {
    values[1] = lines[0];
    lines.erase(lines.begin());
    values[2] = Joined(lines, ", ");
  }
  values[3] = chosen->locality;
  values[4] = chosen->region;
  values[5] = chosen->postalCode;
  values[19] = chosen->country;
  if (values[19].empty() && !chosen->group.empty())
    for (const auto& [group, code] : card.countryCodes)
      if (group == chosen->group && values[19].empty()) values[19] = AsciiUpper(code);
  return true;
}

}  // namespace pt
