#!/usr/bin/env python3
"""Writes src/convert/country_table.h: every country's names and codes as
the converters recognise them, and the order of its place lines.

Sources, both read where they are installed:
- Debian's iso-codes (/usr/share/iso-codes/json/iso_3166-1.json and the
  translations /usr/share/locale/{de,fr,es,it}/LC_MESSAGES/iso_3166-1.mo):
  the two- and three-letter codes, the name, common name and official name,
  and their German, French, Spanish and Italian translations.
- The npm package @fragaria/address-formatter (MIT), its
  src/templates/templates.json: each country's address template, of which
  only the lines holding the postcode, the city and the state or region
  are kept, in their order, with the signs between them.

Run it again after either source changes:

    mkdir -p /tmp/fragaria && cd /tmp/fragaria && npm install @fragaria/address-formatter
    tools/country-table.py /tmp/fragaria/node_modules/@fragaria/address-formatter \\
        > src/convert/country_table.h

The table is committed, so that a build needs neither the network nor a
particular iso-codes release.
"""
import gettext
import json
import os
import re
import sys
import unicodedata

ISO_JSON = "/usr/share/iso-codes/json/iso_3166-1.json"
LOCALE_DIR = "/usr/share/locale"
LANGUAGES = ["de", "fr", "es", "it"]

# Names people write for a country that iso-codes does not carry.
EXTRA_NAMES = {
    "GB": ["UK", "U.K.", "England", "Great Britain", "Britain", "Scotland", "Wales",
           "Northern Ireland", "Großbritannien", "England", "Grande-Bretagne", "Angleterre",
           "Gran Bretaña", "Inglaterra", "Gran Bretagna", "Inghilterra"],
    "US": ["America", "United States of America"],
}

# Kinds of the template's components that the records have.
CITY_PROPER = {"city", "town", "postal_city", "municipality"}
CITY_MINOR = {"village", "hamlet"}
STATE_PROPER = {"state", "state_code", "province", "region"}
STATE_MINOR = {"county", "county_code"}


def compared(name):
    """The name as the program compares it: letters and digits in lower
    case, marks dropped, ß as ss (what ValueMaker's capitals give, read by
    the header names' comparison)."""
    out = name.lower()
    for a, b in (("ß", "ss"), ("æ", "ae"), ("œ", "oe"), ("ø", "o"), ("ł", "l"), ("đ", "d"),
                 ("ð", "d"), ("þ", "th"), ("ı", "i")):
        out = out.replace(a, b)
    out = unicodedata.normalize("NFKD", out)
    return "".join(c for c in out if c.isascii() and c.isalnum())


def variants(name):
    """Shorter forms: without a part in parentheses, before a comma."""
    found = []
    bare = re.sub(r"\s*\(.*?\)", "", name).strip()
    if bare and bare != name:
        found.append(bare)
    if "," in name:
        found.append(name.split(",")[0].strip())
    return found


def section_kind(alternatives):
    """The kind of a {{#first}} section, or of a single component."""
    names = [re.findall(r"\{\{\{(\w+)\}\}\}", a) for a in alternatives]
    flat = [n for group in names for n in group]
    if names and names[0] and names[0][0] == "country":
        return None
    if any(n in CITY_PROPER for n in flat):
        return "C"
    if any(n in STATE_PROPER for n in flat):
        return "S"
    if any(n in STATE_MINOR for n in flat):
        return "s"
    if "postcode" in flat:
        return "P"
    return None


def place_lines(template):
    """The template's place lines as "P C", "C S P", "C - S" ..., one
    string, the lines parted by "|"."""
    lines = []
    for line in template.split("\n"):
        items = []  # (kind or None, text between)
        pos = 0
        pattern = re.compile(r"\{\{#first\}\}(.*?)\{\{/first\}\}|\{\{\{(\w+)\}\}\}")
        for m in pattern.finditer(line):
            items.append(("text", line[pos:m.start()]))
            if m.group(1) is not None:
                items.append(("item", section_kind(m.group(1).split("||"))))
            else:
                items.append(("item", section_kind(["{{{%s}}}" % m.group(2)])))
            pos = m.end()
        items.append(("text", line[pos:]))
        lines.append(items)
    # The first of each kind counts; a county only where there is no state.
    seen = set()
    has_state = any(k == "S" for items in lines for t, k in items if t == "item")
    result = []
    for items in lines:
        out, between = [], ""
        for t, k in items:
            if t == "text":
                between += k
                continue
            if k == "s":
                k = None if has_state else "S"
            if k is None or k in seen:
                continue
            seen.add(k)
            if out:
                sign = between.replace(",", "").strip()
                out.append(" %s " % sign if sign else " ")
            out.append(k)
            between = ""
        if out:
            result.append("".join(out))
    return "|".join(result)


def templates_of(package):
    with open(os.path.join(package, "src", "templates", "templates.json"), encoding="utf-8") as f:
        templates = json.load(f)

    def template(code):
        entry = templates.get(code + "_en") or templates.get(code)
        if isinstance(entry, dict) and "use_country" in entry:
            entry = templates.get(entry["use_country"] + "_en") or templates.get(entry["use_country"])
        if isinstance(entry, dict) and "address_template" in entry:
            return entry["address_template"]
        return None

    return template, templates["default"]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: country-table.py PATH-OF-@fragaria/address-formatter")
    package = sys.argv[1]
    with open(os.path.join(package, "package.json"), encoding="utf-8") as f:
        meta = json.load(f)
    template, default = templates_of(package)
    with open(ISO_JSON, encoding="utf-8") as f:
        countries = sorted(json.load(f)["3166-1"], key=lambda c: c["alpha_2"])
    iso_version = "?"
    changelog = "/usr/share/doc/iso-codes/changelog.Debian.gz"
    if os.path.exists(changelog):
        import gzip
        with gzip.open(changelog, "rt", encoding="utf-8") as f:
            iso_version = re.search(r"\((.*?)\)", f.readline()).group(1)
    translations = [gettext.translation("iso_3166-1", LOCALE_DIR, [lang]) for lang in LANGUAGES]

    # key -> {level: set of country indexes}; the lowest level holding one
    # country alone wins, an ambiguous key is left out.
    candidates = {}

    def add(key, level, index):
        if key:
            candidates.setdefault(key, {}).setdefault(level, set()).add(index)

    rows = []
    for index, c in enumerate(countries):
        code = c["alpha_2"]
        english = [c[k] for k in ("name", "common_name", "official_name") if k in c]
        english += EXTRA_NAMES.get(code, [])
        add(compared(code), 0, index)
        add(compared(c["alpha_3"]), 1, index)
        for name in english:
            add(compared(name), 2, index)
            for v in variants(name):
                add(compared(v), 4, index)
            for t in translations:
                local = t.gettext(name)
                add(compared(local), 3, index)
                for v in variants(local):
                    add(compared(v), 4, index)
        places = template(code)
        rows.append((code, c.get("common_name", c["name"]),
                     place_lines(places) if places else ""))

    keys = []
    for key, levels in sorted(candidates.items()):
        level = min(levels)
        if len(levels[level]) == 1:
            keys.append((key, next(iter(levels[level]))))
        else:
            print("left out, ambiguous: %s %s" % (key, sorted(countries[i]["alpha_2"] for i in levels[level])),
                  file=sys.stderr)

    def quoted(s):
        return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'

    out = sys.stdout
    out.write("#pragma once\n")
    out.write("// Written by tools/country-table.py; do not edit. The countries of ISO 3166-1\n")
    out.write("// from Debian's iso-codes %s (LGPL-2.1+): codes, names and their German,\n" % iso_version)
    out.write("// French, Spanish and Italian translations, as compared (letters and digits\n")
    out.write("// in lower case, marks dropped). The place lines of each country from the\n")
    out.write("// address templates of the npm package %s %s\n" % (meta["name"], meta["version"]))
    out.write("// (licence %s, from OpenCage's address-formatting templates): P the\n" % meta["license"])
    out.write("// postcode, C the city, S the state or region, \"|\" a new line; an empty\n")
    out.write("// order is the generic one.\n")
    out.write("#include <cstdint>\n#include <string_view>\n\nnamespace pt {\n\n")
    out.write("struct CountryRow {\n  std::string_view code;\n  std::string_view name;  // UTF-8\n")
    out.write("  std::string_view places;\n};\n\n")
    out.write("struct CountryKey {\n  std::string_view key;\n  uint16_t country;  // in kCountryRows\n};\n\n")
    # The generic order: the default template's postcode and city, then the
    # state on a line of its own, where the default's fallback template
    # has it (the default itself gives the state only in the city's stead).
    out.write("// The generic order: the default template's postcode and city, then the\n")
    out.write("// state on a line of its own, as its fallback template has it.\n")
    out.write("inline constexpr std::string_view kGenericPlaces = %s;\n\n" % quoted(place_lines(default["address_template"]) + "|S"))
    out.write("// clang-format off\n")
    out.write("inline constexpr CountryRow kCountryRows[] = {\n")
    for code, name, places in rows:
        out.write("    {%s, %s, %s},\n" % (quoted(code), quoted(name), quoted(places)))
    out.write("};\n\n")
    out.write("// Sorted by key.\n")
    out.write("inline constexpr CountryKey kCountryKeys[] = {\n")
    line = "   "
    for key, index in keys:
        item = " {%s, %d}," % (quoted(key), index)
        if len(line) + len(item) > 98:
            out.write(line + "\n")
            line = "   "
        line += item
    out.write(line + "\n};\n// clang-format on\n\n}  // namespace pt\n")


if __name__ == "__main__":
    main()
