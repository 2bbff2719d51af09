// A spreadsheet, a TSV or a vCard file given straight to the generator: the
// run must print what converting the file with option C (every record given
// the run's marker) and generating from all its address files would print,
// page for page and status row for status row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mailer/mailer_pages.h"
#include "support/host_files.h"
#include "support/run_binary.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(PT_SOURCE_DIR) / "tests/fixtures";

// Every record line of an address file option C wrote without a selection
// column given marker in column 1: a one-line record begins with a space,
// a split one with "*" and its second line with two spaces.
std::string WithMarker(const std::string& file, char marker) {
  std::string marked;
  bool secondLine = false;
  for (size_t at = 0; at < file.size();) {
    size_t end = file.find("\r\n", at);
    end = end == std::string::npos ? file.size() : end + 2;
    std::string line = file.substr(at, end - at);
    const bool record = line.size() > 2 && line[1] == ' ' && !secondLine;
    secondLine = record && line[0] == '*';
    if (record) line[0] = marker;
    marked += line;
    at = end;
  }
  return marked;
}

// A file's bytes, a PDF's creation time (cairo's, to the second) taken out.
std::string WithoutCreationDate(std::string bytes) {
  const size_t at = bytes.find("/CreationDate (D:");
  if (at != std::string::npos) bytes.erase(at, bytes.find(')', at) - at);
  return bytes;
}

// A row of a Google Contacts export (its older header, as GOOGLE.CSV's
// script writes the newer one): a name, an organisation, a street and a place.
const std::string kGoogleHeader =
    "Name,Given Name,Additional Name,Family Name,Organization 1 - Name,Address 1 - Type,"
    "Address 1 - Street,Address 1 - City,Address 1 - Region,Address 1 - Postal Code,"
    "Address 1 - Country";
std::string GoogleRow(int n, const std::string& street = "") {
  const std::string id = std::to_string(n);
  return "Ann Lee " + id + ",Ann,,Lee " + id + ",Firm " + id + ",Home," +
         (street.empty() ? id + " Elm Street" : street) + ",Salem,OR," +
         std::to_string(97301 + n % 500) + ",\r\n";
}

class DirectGeneration : public ::testing::Test {
 protected:
  DirectGeneration() {
    char pattern[] = "/tmp/pt_direct_XXXXXX";
    dir = mkdtemp(pattern);
    WriteAll(dir / "MAIL.TEM", mailer_pages::kTem);
    fs::create_directory(dir / "config");
    fs::create_directory(dir / "parceltron");
  }
  ~DirectGeneration() override { fs::remove_all(dir); }

  void Settings(const std::string& text) {
    fs::create_directories(dir / "config/parceltron");
    WriteAll(dir / "config/parceltron/settings", text);
  }
  RunResult Run(const std::vector<std::string>& args) {
    return RunProgramBinary(args, " ", dir.string(),
                            {"XDG_CONFIG_HOME=" + (dir / "config").string(), "PAPERSIZE=letter"});
  }

  // Option C's files of input, each record given marker, then one run over
  // them all into output. The number of address files it took.
  size_t ConvertThenGenerate(const std::string& input, char marker, const std::string& output,
                             RunResult& run) {
    fs::remove_all(dir / "out");
    fs::create_directory(dir / "out");
    const RunResult converted = Run({"--convert", input, "out"});
    EXPECT_EQ(converted.exitCode, 0) << converted.errors;
    size_t files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir / "out")) {
      WriteAll(e.path(), WithMarker(ReadAll(e.path()), marker));
      ++files;
    }
    run = Run({"mail.tem", "out/*.ADR", output});
    return files;
  }

  // The direct run against option C's files, output and standard output
  // (the status rows) alike.
  size_t ExpectSameAsConverted(const std::string& input, char marker,
                               const std::string& output = "OUT.TXT") {
    RunResult reference;
    const size_t files = ConvertThenGenerate(input, marker, "REF-" + output, reference);
    EXPECT_EQ(reference.exitCode, 0) << reference.errors;
    const RunResult direct = Run({"mail.tem", input, output});
    EXPECT_EQ(direct.exitCode, 0) << direct.errors;
    EXPECT_EQ(direct.errors, reference.errors);
    EXPECT_EQ(direct.output, reference.output);
    const std::string want = WithoutCreationDate(ReadAll(dir / ("REF-" + output)));
    EXPECT_FALSE(want.empty());
    EXPECT_TRUE(WithoutCreationDate(ReadAll(dir / output)) == want)
        << input << ": the output differs";
    fs::remove(dir / output);
    fs::remove(dir / ("REF-" + output));
    return files;
  }

  fs::path dir;
};

TEST_F(DirectGeneration, ExportsPrintAsTheirConvertedFilesWould) {
  // clang-format off
  const std::vector<std::string> exports = {
      "csv/GOOGLE.CSV", "csv/OUTLOOK.CSV", "csv/THUNDERBIRD.CSV", "csv/GERMAN.CSV",
      "csv/EUROPE.CSV", "csv/EXCEL.CSV", "csv/UNICODE.TSV",
      "vcard/APPLE.VCF", "vcard/GOOGLE.VCF", "vcard/OUTLOOK.VCF"};
  // clang-format on
  for (const std::string& name : exports) {
    SCOPED_TRACE(name);
    const std::string file = fs::path(name).filename().string();
    fs::copy_file(kFixtures / name, dir / file, fs::copy_options::overwrite_existing);
    ExpectSameAsConverted(file, '*');
  }
}

// A selection column gives each record its own marker (the default marker is
// not used then); a record too long for one line is split in two lines, and
// the rows number the lines the files hold.
TEST_F(DirectGeneration, SelectionColumnsAndSplitRecordsNumberTheirLines) {
  const std::string longStreet(200, 'S');
  WriteAll(dir / "MARKED.CSV",
           "Mail,Disk,Company,First Name,Last Name,Street,City,State,Zip\r\n"
           "yes,,Acme,Ann,Lee,1 Elm St,Salem,OR,97301\r\n"
           "no,,Acme,Bob,Roe,2 Elm St,Salem,OR,97301\r\n"
           "x,3.5,Acme,Cy,Fox,3 Elm St,Salem,OR,97301\r\n"
           "-,,Acme,Di,Poe,4 Elm St,Salem,OR,97301\r\n"
           "maybe,,Acme,Ed,Kay,5 Elm St,Salem,OR,97301\r\n"
           "y,5.25," +
               std::string(120, 'C') + ",Flo,Day," + longStreet + ",Salem,OR,97301\r\n");
  // The markers are the column's: none is rewritten.
  fs::remove_all(dir / "out");
  fs::create_directory(dir / "out");
  ASSERT_EQ(Run({"--convert", "MARKED.CSV", "out"}).exitCode, 0);
  ASSERT_EQ(Run({"mail.tem", "out/1.ADR", "REF.TXT"}).exitCode, 0);
  const RunResult direct = Run({"mail.tem", "MARKED.CSV", "OUT.TXT"});
  ASSERT_EQ(direct.exitCode, 0) << direct.errors;
  EXPECT_TRUE(ReadAll(dir / "OUT.TXT") == ReadAll(dir / "REF.TXT"));
  // Line 1 is the files' blank line; the split record takes lines 7 and 8.
  EXPECT_NE(direct.output.find("W/P ITM #4 FRM ADDRESS DATA FILE LN #7"), std::string::npos)
      << direct.output;
  EXPECT_NE(direct.output.find("READ LINE #8"), std::string::npos);
  EXPECT_EQ(direct.output.find("READ LINE #9"), std::string::npos);
  fs::remove(dir / "OUT.TXT");

  // Without the column every record takes the default marker, the split one
  // on its first line.
  WriteAll(dir / "LONG.CSV",
           kGoogleHeader + "\r\n" + GoogleRow(1) + GoogleRow(2, longStreet) + GoogleRow(3));
  ExpectSameAsConverted("LONG.CSV", '*');
}

// More rows than one address file holds: the status rows run on across the
// files the conversion would have made; a PDF comes out the same as well.
TEST_F(DirectGeneration, ManyRowsReadAsTheJoinedFilesAndAPdfAlike) {
  std::string csv = kGoogleHeader + "\r\n";
  for (int n = 1; n <= 600; ++n) csv += GoogleRow(n);
  WriteAll(dir / "MANY.CSV", csv);
  EXPECT_GE(ExpectSameAsConverted("MANY.CSV", '*'), 2u);
  WriteAll(dir / "FEW.CSV", kGoogleHeader + "\r\n" + GoogleRow(1) + GoogleRow(2));
  ExpectSameAsConverted("FEW.CSV", '*', "OUT.PDF");
}

// Labels take the same records (a marker selects, which one does not
// matter to a label).
TEST_F(DirectGeneration, LabelsComeFromTheSameRecords) {
  WriteAll(dir / "FEW.CSV", kGoogleHeader + "\r\n" + GoogleRow(1) + GoogleRow(2) + GoogleRow(3));
  fs::create_directory(dir / "out");
  ASSERT_EQ(Run({"--convert", "FEW.CSV", "out"}).exitCode, 0);
  WriteAll(dir / "out/1.ADR", WithMarker(ReadAll(dir / "out/1.ADR"), '*'));
  const RunResult reference = Run({"--labels", "--first", "1", "out/1.ADR", "REF.PDF"});
  ASSERT_EQ(reference.exitCode, 0) << reference.errors;
  const RunResult direct = Run({"--labels", "--first", "1", "FEW.CSV", "OUT.PDF"});
  ASSERT_EQ(direct.exitCode, 0) << direct.errors;
  EXPECT_EQ(direct.output, reference.output);
  EXPECT_TRUE(WithoutCreationDate(ReadAll(dir / "OUT.PDF")) ==
              WithoutCreationDate(ReadAll(dir / "REF.PDF")));
}

TEST_F(DirectGeneration, TheDefaultMarkerComesFromTheSettings) {
  WriteAll(dir / "FEW.CSV", kGoogleHeader + "\r\n" + GoogleRow(1) + GoogleRow(2));
  Settings("default-marker = ~\n");
  ExpectSameAsConverted("FEW.CSV", '~');
  Settings("default-marker = +\n");
  ExpectSameAsConverted("FEW.CSV", '+');

  // Anything but a marker is refused as any setting is, and nothing is
  // written.
  for (const std::string bad : {"x", "**", "yes"}) {
    Settings("default-marker = " + bad + "\n");
    const RunResult r = Run({"mail.tem", "FEW.CSV", "OUT.TXT"});
    EXPECT_EQ(r.exitCode, 1);
    const std::string where = (dir / "config/parceltron/settings").string();
    EXPECT_EQ(r.errors.find("parceltron: " + where + ": default-marker = \"" + bad + "\": "), 0u)
        << r.errors;
    EXPECT_TRUE(r.errors.ends_with(" (code 10)\n")) << r.errors;
    EXPECT_FALSE(fs::exists(dir / "OUT.TXT"));
  }
}

// The user's own country lays records out as option C does; a country the
// settings cannot name is refused before anything is written.
TEST_F(DirectGeneration, TheHomeCountryLaysOutAsTheConversionDoes) {
  fs::copy_file(kFixtures / "csv/EUROPE.CSV", dir / "EUROPE.CSV");
  fs::copy_file(kFixtures / "csv/GOOGLE.CSV", dir / "GOOGLE.CSV");
  fs::copy_file(kFixtures / "vcard/APPLE.VCF", dir / "APPLE.VCF");
  Settings("home-country = DE\n");
  ExpectSameAsConverted("EUROPE.CSV", '*');
  ExpectSameAsConverted("GOOGLE.CSV", '*');
  ExpectSameAsConverted("APPLE.VCF", '*');
  Settings("home-country = Atlantis\n");
  for (const std::string input : {"GOOGLE.CSV", "APPLE.VCF"}) {
    const RunResult r = Run({"mail.tem", input, "OUT.TXT"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("home-country = \"Atlantis\""), std::string::npos) << r.errors;
    EXPECT_TRUE(r.errors.ends_with(" (code 10)\n")) << r.errors;
    EXPECT_FALSE(fs::exists(dir / "OUT.TXT"));
  }
}

// A run with barcodes reads the file twice (the first pass counts the
// pieces): what the file gives standard error is said once.
TEST_F(DirectGeneration, ABarcodeRunTellsAQuoteLeftOpenOnce) {
  Settings("imb-mailer-id = 567094\nimb-service-type = 234\nimb-barcode-id = 01\n");
  WriteAll(dir / "FEW.CSV", kGoogleHeader + "\r\n" + GoogleRow(1) + GoogleRow(2) + "\"Bob,");
  const RunResult r = Run({"mail.tem", "FEW.CSV", "OUT.PDF"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const std::string quote = "FEW.CSV: a quote opened on line 4 is not closed";
  const size_t first = r.errors.find(quote);
  ASSERT_NE(first, std::string::npos) << r.errors;
  EXPECT_EQ(r.errors.find(quote, first + 1), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("barcode serials 0 to 1"), std::string::npos) << r.errors;
}

// A wildcard may match spreadsheets among address files: each is read as
// its own conversion, in the wildcard's order, as if option C had put its
// files after those of the one before.
TEST_F(DirectGeneration, AWildcardReadsEachSpreadsheetAsItsConversion) {
  fs::create_directory(dir / "in");
  WriteAll(dir / "in/A.CSV", kGoogleHeader + "\r\n" + GoogleRow(1) + GoogleRow(2));
  fs::copy_file(kFixtures / "vcard/GOOGLE.VCF", dir / "in/B.VCF");
  WriteAll(dir / "in/C.ADR", "* ACME ANN LEE 1_MAIN_ST SALEM OR 97301\r\n");
  fs::create_directory(dir / "out");
  for (const std::string input : {"in/A.CSV", "in/B.VCF"}) {
    ASSERT_EQ(Run({"--convert", input, "out"}).exitCode, 0);
  }
  size_t files = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir / "out")) {
    WriteAll(e.path(), WithMarker(ReadAll(e.path()), '*'));
    ++files;
  }
  fs::copy_file(dir / "in/C.ADR", dir / "out" / (std::to_string(files + 1) + ".ADR"));
  const RunResult reference = Run({"mail.tem", "out/*.ADR", "REF.TXT"});
  ASSERT_EQ(reference.exitCode, 0) << reference.errors;
  const RunResult direct = Run({"mail.tem", "in/*.*", "OUT.TXT"});
  ASSERT_EQ(direct.exitCode, 0) << direct.errors;
  EXPECT_EQ(direct.output, reference.output);
  EXPECT_TRUE(ReadAll(dir / "OUT.TXT") == ReadAll(dir / "REF.TXT"));

  // One refused header among them refuses the run before anything is written.
  WriteAll(dir / "in/D.CSV", "Name,Phone\r\nAnn Lee,555-0100\r\n");
  const RunResult refused = Run({"mail.tem", "in/*.*", "NEW.TXT"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_TRUE(refused.errors.ends_with("D.CSV: no column names a street or a city (code 2)\n"))
      << refused.errors;
  EXPECT_FALSE(fs::exists(dir / "NEW.TXT"));
}

// A header that names no street and no city: nothing is written, code 2,
// and the line a scripted conversion gives; the labels refuse it alike.
TEST_F(DirectGeneration, ARefusedHeaderWritesNothing) {
  WriteAll(dir / "names.csv", "Name,Phone\r\nAnn Lee,555-0100\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"mail.tem", "names.csv", "OUT.PDF"},
        std::vector<std::string>{"--labels", "names.csv", "OUT.PDF"}}) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.errors, "parceltron: NAMES.CSV: no column names a street or a city (code 2)\n");
    EXPECT_FALSE(fs::exists(dir / "OUT.PDF"));
  }
  fs::create_directory(dir / "out");
  const RunResult script = Run({"--convert", "names.csv", "out"});
  EXPECT_EQ(script.errors, "parceltron: NAMES.CSV: no column names a street or a city (code 2)\n");

  // A quote never closed takes the rest of the file into one cell: past
  // the longest cell the run stops with the conversion's words, and the
  // output half written is not kept.
  WriteAll(dir / "open.csv", "Name,City\r\nAnn,Salem\r\nBob,\"" + std::string(1 << 21, 'x'));
  const RunResult open = Run({"mail.tem", "open.csv", "OUT.TXT"});
  EXPECT_EQ(open.exitCode, 1);
  EXPECT_TRUE(open.errors.starts_with("parceltron: OPEN.CSV: a cell of more than 1048576 bytes"))
      << open.errors;
  EXPECT_FALSE(fs::exists(dir / "OUT.TXT"));
  const RunResult converted = Run({"--convert", "open.csv", "out"});
  EXPECT_EQ(open.errors, converted.errors);
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

// The columns a user chose for a header on option C's change screen are the
// mapping of that header here too: the same refused header generates.
TEST_F(DirectGeneration, AChangedMappingIsTheHeadersMapping) {
  WriteAll(dir / "names.csv", "Name,Phone,Where\r\nAnn Lee,555-0100,Salem\r\n");
  fs::create_directories(dir / "config/parceltron");
  WriteAll(dir / "config/parceltron/mappings", "Name\tPhone\tWhere = 1:9 3:4\n");
  const RunResult r = Run({"mail.tem", "names.csv", "OUT.PDF"});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(fs::exists(dir / "OUT.PDF"));
}

}  // namespace
}  // namespace pt
