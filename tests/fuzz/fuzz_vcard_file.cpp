// Any bytes as a vCard file: the reader gives the same cards and values
// whether the text comes whole or in two pieces cut anywhere (a fold, a
// soft break or a line end across a read), and option C on it comes to its
// end without a crash, leaves the file as it was and writes only numbered
// address files.
#include <array>
#include <cstdlib>

#include "convert/vcard_reader.h"
#include "fuzz_conversion.h"

namespace {

std::vector<std::array<std::string, 20>> ValuesOf(const std::vector<pt::Vcard>& cards) {
  std::vector<std::array<std::string, 20>> all;
  for (const pt::Vcard& card : cards) {
    std::array<std::string, 20> values;
    values[10] = pt::VcardRecordValues(card, values) ? "address" : "";
    all.push_back(values);
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  std::vector<pt::Vcard> pieces;
  pt::VcardReader reader;
  reader.Add(std::string_view(input).substr(0, cut), pieces);
  reader.Add(std::string_view(input).substr(cut), pieces);
  reader.Finish(pieces);
  if (ValuesOf(pieces) != ValuesOf(pt::ReadVcards(input))) std::abort();
  pt::FuzzConversion(input, "CARDS.VCF", "YCARDS.VCF\r\rOUT\r\rC ",
                     [](pt::Program& p) { pt::ConvertAsciiList(p); });
  return 0;
}
