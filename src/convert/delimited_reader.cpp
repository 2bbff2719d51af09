// Rows and cells of a delimited file, parsed by libcsv (RFC 4180 and the
// looser forms spreadsheets write). The text is handed to the parser up to
// one line end at a time, so that the caller gets one row at a time and can
// write it, ask the user and go on.
#include <csv.h>

#include <cstdlib>

#include "convert/delimited_file.h"
#include "platform/ascii.h"

namespace pt {

namespace {

// The first part of the text, in which a "sep=" line and the header row are
// looked for.
constexpr size_t kHeadBytes = 64 * 1024;
constexpr size_t kParserBlock = 4096;

// The parser's only allocation: its buffer for the cell being read stops
// growing two bytes past kLongestCell (the parser keeps a closing quote in
// it until the next byte, for which it asks room first), and the parser
// then reports that it ran short. A cell of kLongestCell bytes is read; one
// longer that still fits is refused as it ends (cellTooLong_).
void* CappedRealloc(void* block, size_t size) {
  return size > kLongestCell + 2 ? nullptr : std::realloc(block, size);
}

// The parser's state within a row, as libcsv numbers it: no cell of the row
// begun yet, and a cell begun (with `quoted`: inside its quotes).
constexpr int kRowNotBegun = 0;
constexpr int kFieldBegun = 2;

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// "sep=X" and a line end (or the end) at the start of head: X, else 0.
char SeparatorLine(std::string_view head, size_t& length) {
  if (head.size() < 5) return 0;
  for (size_t i = 0; i < 4; ++i)
    if (AsciiUpper(static_cast<Byte>(head[i])) != static_cast<Byte>("SEP="[i])) return 0;
  const char x = head[4];
  if (IsLineEnd(x) || (head.size() > 5 && !IsLineEnd(head[5]))) return 0;
  length = 5;
  if (length < head.size() && head[length] == '\r') ++length;
  if (length < head.size() && head[length] == '\n') ++length;
  return x;
}

// Semicolons when the header row holds more of them than commas outside
// quotes; else commas.
unsigned char CountedDelimiter(std::string_view head) {
  size_t at = 0;
  while (at < head.size() && IsLineEnd(head[at])) ++at;
  size_t commas = 0, semicolons = 0;
  bool quoted = false;
  for (; at < head.size(); ++at) {
    const char c = head[at];
    if (c == '"')
      quoted = !quoted;
    else if (quoted)
      continue;
    else if (IsLineEnd(c))
      break;
    else if (c == ',')
      ++commas;
    else if (c == ';')
      ++semicolons;
  }
  return semicolons > commas ? ';' : ',';
}

bool IsBlank(std::string_view bytes) {
  for (const char ch : bytes) {
    const Byte c = static_cast<Byte>(ch);
    if (c > ' ' && c != kDel) return false;
  }
  return true;
}

}  // namespace

DelimitedReader::DelimitedReader(Utf8Source& source, bool tabs)
    : source_(source), tabs_(tabs), parser_(std::make_unique<csv_parser>()) {
  csv_init(parser_.get(), 0);
  csv_set_realloc_func(parser_.get(), CappedRealloc);
  csv_set_blk_size(parser_.get(), kParserBlock);
}

DelimitedReader::~DelimitedReader() { csv_free(parser_.get()); }

Byte DelimitedReader::Start() {
  started_ = true;
  while (head_.size() < kHeadBytes) {
    std::string_view piece;
    if (const Byte code = source_.Next(piece); code != kOk) return code;
    if (piece.empty()) {
      sourceEnded_ = true;
      break;
    }
    head_.append(piece);
  }
  std::string_view text = head_;
  size_t sepLength = 0;
  if (tabs_) {
    delimiter_ = '\t';
  } else if (const char x = SeparatorLine(text, sepLength); x != 0) {
    delimiter_ = static_cast<unsigned char>(x);
    text.remove_prefix(sepLength);
  } else {
    delimiter_ = CountedDelimiter(text);
  }
  csv_set_delim(parser_.get(), delimiter_);
  pending_ = text;
  return kOk;
}

void DelimitedReader::OnCell(void* bytes, size_t length, void* self) {
  DelimitedReader& r = *static_cast<DelimitedReader*>(self);
  const std::string_view cell(static_cast<const char*>(bytes), bytes ? length : 0);
  r.cellLine_ = r.pieceLine_;  // the next cell begins after this one's delimiter
  if (cell.size() > kLongestCell) r.cellTooLong_ = true;
  if (!r.rowBegun_) {
    r.rowBegun_ = true;
    r.rowBlank_ = true;
    r.column_ = 0;
    r.sink_->BeginRow();
  }
  if (r.column_ < r.columnLimit_) {
    if (r.rowBlank_ && !IsBlank(cell)) r.rowBlank_ = false;
    r.sink_->Cell(r.column_, cell);
  }
  ++r.column_;
}

void DelimitedReader::CountLines(std::string_view piece) {
  if (piece.empty()) return;
  const char last = piece.back();
  // The LF of a CR LF split over two pieces ends no further line.
  const bool secondHalf = piece == "\n" && endedAtCr_;
  endedAtLineEnd_ = IsLineEnd(last);
  endedAtCr_ = last == '\r';
  if (endedAtLineEnd_ && !secondHalf) ++line_;
}

void DelimitedReader::OnRowEnd(int, void* self) {
  DelimitedReader& r = *static_cast<DelimitedReader*>(self);
  r.rowDone_ = r.rowBegun_;
  r.rowBegun_ = false;
}

RowRead DelimitedReader::NextRow(CellSink& sink, uint32_t columnLimit) {
  if (!started_) {
    if (const Byte code = Start(); code != kOk) {
      readCode_ = code;
      return RowRead::Failed;
    }
  }
  sink_ = &sink;
  columnLimit_ = columnLimit;
  for (;;) {
    if (pending_.empty()) {
      if (finished_) return RowRead::End;
      if (sourceEnded_) {
        finished_ = true;
        if (parser_->pstate == kFieldBegun && parser_->quoted) {
          // No closing quote: what it took is no cell, and its row no record.
          openQuoteLine_ = cellLine_;
          openQuoteLines_ = line_ - (endedAtLineEnd_ ? 1 : 0) - cellLine_ + 1;
          return RowRead::End;
        }
        csv_fini(parser_.get(), OnCell, OnRowEnd, this);
        if (cellTooLong_) {
          readCode_ = kOk;
          return RowRead::Failed;
        }
      } else if (const Byte code = source_.Next(pending_); code != kOk) {
        readCode_ = code;
        return RowRead::Failed;
      } else if (pending_.empty()) {
        sourceEnded_ = true;
        continue;
      }
    }
    // Up to and with the first line end: at most one row ends in a piece.
    size_t n = 0;
    while (n < pending_.size() && !IsLineEnd(pending_[n])) ++n;
    if (n < pending_.size()) ++n;
    if (parser_->pstate == kRowNotBegun) cellLine_ = line_;
    pieceLine_ = line_;
    if ((n > 0 && csv_parse(parser_.get(), pending_.data(), n, OnCell, OnRowEnd, this) != n) ||
        cellTooLong_) {
      readCode_ = kOk;  // the parser's buffer would pass kLongestCell
      return RowRead::Failed;
    }
    CountLines(pending_.substr(0, n));
    pending_.remove_prefix(n);
    if (rowDone_) {
      rowDone_ = false;
      if (!rowBlank_) return RowRead::Row;
    }
  }
}

}  // namespace pt
