// The text of a vCard file into the lines of its cards: line ends, folds,
// quoted-printable soft breaks and the nesting of cards.
#include "convert/vcard_reader.h"

#include "platform/ascii.h"

namespace pt {

namespace {

// A line or a card longer than this keeps only its beginning: no address
// needs more, and a card's photo may take megabytes.
constexpr size_t kLongestLine = 64 * 1024;
constexpr size_t kLargestCard = 1024 * 1024;

// The name of a line's property, group and parameters left off, in capitals.
std::string PropertyName(std::string_view line) {
  const size_t end = line.find_first_of(";:");
  std::string_view name = line.substr(0, end);
  if (const size_t dot = name.rfind('.'); dot != std::string_view::npos)
    name.remove_prefix(dot + 1);
  return AsciiUpper(name);
}

bool IsWanted(const std::string& name) {
  return name == "N" || name == "FN" || name == "ORG" || name == "ADR" || name == "X-ABADR" ||
         name == "VERSION";
}

bool IsQuotedPrintable(std::string_view line) {
  const size_t colon = line.find(':');
  return AsciiUpper(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

bool Is(std::string_view line, std::string_view what) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return AsciiUpper(line) == what;
}

}  // namespace

void VcardReader::Add(std::string_view piece, std::vector<Vcard>& cards) {
  for (const char c : piece) {
    if (c == '\n' && afterCr_) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == '\r';
    if (c == '\r' || c == '\n') {
      PhysicalLine(physical_, cards);
      physical_.clear();
    } else if (physical_.size() < kLongestLine) {
      physical_.push_back(c);
    }
  }
}

void VcardReader::Finish(std::vector<Vcard>& cards) {
  if (!physical_.empty()) PhysicalLine(physical_, cards);
  physical_.clear();
  if (haveLogical_) LogicalLine(cards);
  if (depth_ > 0) cards.push_back(ParseVcard(cardLines_));
  depth_ = 0;
  cardLines_.clear();
  cardBytes_ = 0;
}

void VcardReader::PhysicalLine(std::string_view line, std::vector<Vcard>& cards) {
  if (haveLogical_ && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
    if (logicalWanted_ && logical_.size() < kLongestLine) logical_.append("\n").append(line);
    return;
  }
  // A soft line break of quoted-printable text, unless a writer left one
  // before the card's end.
  if (haveLogical_ && logicalQuoted_ && softBreak_ && !Is(line, "END:VCARD")) {
    softBreak_ = !line.empty() && line.back() == '=';
    if (logicalWanted_ && logical_.size() < kLongestLine) {
      logical_.pop_back();
      logical_.append(line);
    }
    return;
  }
  if (haveLogical_) LogicalLine(cards);
  const std::string name = PropertyName(line);
  haveLogical_ = true;
  logicalWanted_ = IsWanted(name) || name == "BEGIN" || name == "END";
  logicalQuoted_ = IsQuotedPrintable(line);
  softBreak_ = !line.empty() && line.back() == '=';
  logical_.clear();
  if (logicalWanted_) logical_.assign(line);
}

void VcardReader::LogicalLine(std::vector<Vcard>& cards) {
  haveLogical_ = false;
  if (!logicalWanted_) return;
  if (Is(logical_, "BEGIN:VCARD")) {
    if (depth_++ == 0) {
      cardLines_.clear();
      cardBytes_ = 0;
    }
    return;
  }
  if (depth_ == 0) return;
  if (Is(logical_, "END:VCARD")) {
    if (--depth_ == 0) {
      cards.push_back(ParseVcard(cardLines_));
      cardLines_.clear();
      cardBytes_ = 0;
    }
    return;
  }
  if (depth_ != 1 || cardBytes_ + logical_.size() > kLargestCard) return;
  if (const std::string name = PropertyName(logical_); name == "BEGIN" || name == "END") return;
  cardBytes_ += logical_.size();
  cardLines_.push_back(logical_);
}

std::vector<Vcard> ReadVcards(std::string_view text) {
  std::vector<Vcard> cards;
  VcardReader reader;
  reader.Add(text, cards);
  reader.Finish(cards);
  return cards;
}

}  // namespace pt
