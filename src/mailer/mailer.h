#pragma once
// The five-line address block and the mailer generator.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "address_record/address_record.h"
#include "console/console.h"
#include "mailer/address_files.h"
#include "mailer/address_lines.h"

namespace pt {

// The three files of a generation run.
struct MailerFiles {
  Text TemplateFileName;
  Text AddressFileName;
  Text OutputFileName;
  // How the address name is read: null for the address files alone.
  const AddressSources* sources = nullptr;
};
// The address lines of a run's files, as files.sources opens them.
Byte OpenAddressLines(Program& p, const MailerFiles& files, std::unique_ptr<AddressLines>& lines,
                      std::unique_ptr<AddressRefusal>& refusal);

// How a generation run ended, with its counts (32 bits wide so that a very
// long address file cannot wrap a count and lose jacket or label pages).
struct MailerOutcome {
  // "OPERATION SUCCESSFUL" is shown.
  bool completed = false;
  // A failure's report is shown: its line for standard error.
  std::string errorLine;
  uint32_t LinesRead = 0;
  uint32_t ItemsWritten = 0;
  uint32_t JacketCount = 0;
  uint32_t Label35Count = 0;  // after the run: label pages
  uint32_t Label525Count = 0;
  // An unattended run that failed ends with this code.
  int exitCode = 1;
};

// --- The address block (its fields: address_record/address_record.h).
using AddressBlock = std::array<Text, kAddressLines>;
// The five address lines of a record line, each at most FieldWidth.
AddressBlock AssembleAddress(const Text& recordLine);

// --- The template image: the template's seven pages as read, at positions
// 1..kTemplateImageSize (position 0 is not used), with the address of the
// record at hand printed into its places. A run has one of its own.
inline constexpr int kTemplateImageSize = 32886;
inline constexpr int kTemplatePageSize = 4698;  // 58 lines of 81 bytes
inline constexpr int kTemplateLineSize = 81;
inline constexpr int kAddressPlaceLines = 5;
// Column 13 of page 1 line 42, page 2 lines 6 and 33, pages 3 and 4 line 11.
inline constexpr std::array<int, 5> AddressPlace = {3334, 5116, 7303, 10219, 14917};
// The address file is read through a buffer of this size.
inline constexpr uint32_t kAddressBufferSize = 13839;

using TemplateImage = std::array<Byte, kTemplateImageSize + 1>;

// The first line of a template's first bytes (at most kTemplateImageSize)
// that is not 79 characters and CR LF, counted from 1, and its length in
// characters (a line cut by the end of the bytes, or missing, included):
// a template line that is not is why the pages come out shifted or the
// template is too short. None when every line is as it should be.
struct TemplateLineFault {
  int line = 0;  // 0: none
  int length = 0;
};
TemplateLineFault FindTemplateLineFault(const Byte* bytes, uint32_t size);

// First image position of template page 1..7.
constexpr int PagePosition(int page) { return kTemplatePageSize * (page - 1) + 1; }

// Copies a non-empty line into the image at position and moves position to
// the next line; an empty line leaves both alone, so the next line takes its
// room.
void PlaceAddressLine(TemplateImage& image, const Text& line, int& position);

struct PdfSettings;
struct PageBarcode;

// Whether an output name asks for a PDF document: it ends in .PDF, in any
// case, and is no console (CON.PDF shows the pages as CON does).
bool IsPdfOutputName(const Text& name);
// Whether an output name is a device: CON, PRN or NUL, or one of them with
// the extension .PDF (PRN.PDF is the printer).
bool IsOutputDeviceName(const Text& name);

// The bytes of a run's output. Files and the printer get them in blocks of
// the platform's size; the console, which shows the pages among the status
// rows, and the null device get them as they come.
class MailerOutput {
 public:
  // handle is where the output will be open; blockSize 0 writes through.
  MailerOutput(Platform& platform, const FileHandle& handle, uint32_t blockSize);
  // kOk, or kWriteFault when a write fails or stores fewer bytes than it was
  // given, whatever the file layer said.
  Byte Write(const Byte* bytes, uint32_t count);
  // Writes what has been gathered: kOk or kWriteFault.
  Byte Flush();
  // Keeps a file created provisionally, once it is whole: kOk or
  // kWriteFault.
  Byte Keep();

 private:
  Byte WriteThrough(const Byte* bytes, uint32_t count);

  Platform& platform_;
  const FileHandle& handle_;
  std::vector<Byte> block_;
  uint32_t used_ = 0;
};

// Where a run's pages go, each when the run writes it (a record's first two
// pages together): the pages' bytes (a file, a device, the print command)
// or a PDF document of them. Every call gives kOk or kWriteFault.
class PageSink {
 public:
  virtual ~PageSink() = default;
  // A document is created provisionally and kept only once it is whole.
  virtual bool IsDocument() const = 0;
  // The output's start: for the bytes, the form feed the printer starts on.
  virtual Byte Begin() = 0;
  // count template pages of kTemplatePageSize bytes, one after the other;
  // a document draws barcode, when there is one, under the first page's
  // address (the bytes have no room for it).
  virtual Byte WritePages(const Byte* pages, int count, const PageBarcode* barcode) = 0;
  // What has been gathered goes out (before a report closes the output).
  virtual Byte Flush() = 0;
  // The end of the output: a document's last parts, then what has been
  // gathered; a document made whole is kept.
  virtual Byte Finish() = 0;
  // What a document is made with; null for the bytes.
  virtual const PdfSettings* Settings() const { return nullptr; }
};

// The pages' bytes as they stand, through output; with formFeeds, a form
// feed after every page.
std::unique_ptr<PageSink> MakeBytePages(MailerOutput& output, bool formFeeds = false);
// The pages as a PDF document made with settings, its bytes through output.
std::unique_ptr<PageSink> MakePdfPages(const PdfSettings& settings, MailerOutput& output);

// Whether an output name asks for address labels: it ends in .LABELS.PDF,
// in any case.
bool IsLabelsOutputName(const Text& name);

// For an output that IsPdfOutputName names: reads the PDF's settings and
// makes its pages, or shows why it cannot be made (null, with the line for
// standard error).
std::unique_ptr<PageSink> PreparePdfOutput(Program& p, const Text& outputName, MailerOutput& output,
                                           std::string& errorLine);

// After the last record: kind 1 writes page 5 (disk jackets), kind 2 page 6
// (3.5" label pages), kind 3 page 7 (5.25" label pages).
enum SummaryKind { DiskJackets = 1, Label35Pages = 2, Label525Pages = 3 };
// One label page holds ten labels.
int LabelPagesFor(int count);

// Generates the mailers: the status rows, then "OPERATION SUCCESSFUL" or
// a failure's report; the run's files are closed when it returns. What
// follows is the caller's: one of the two ends below.
MailerOutcome GenerateMailers(Program& p, const MailerFiles& files);
// --- Address labels on sheets of real stock, their geometry taken from
// gLabels' templates (tools/label-sheets.py makes the table).
struct LabelSheet {
  std::string_view part, brand, description, paper;
  double paperWidth, paperHeight;  // points, as every length here
  double labelWidth, labelHeight, margin;
  double left, top;               // the first label's top-left corner
  double pitchAcross, pitchDown;  // from one label to the next
  int across, down;
  int Labels() const { return across * down; }
};
// The sheet of a part number, in any case ("5160", "l7160"); null when
// there is none.
const LabelSheet* FindLabelSheet(std::string_view part);
// The parts of every sheet, for messages: "5160, 5161, ...".
std::string LabelSheetList();
// A label's top-left corner: index from 0, across, then down.
struct LabelPlace {
  double left, top;
};
LabelPlace PlaceOfLabel(const LabelSheet& sheet, int index);
// The address's text: a size for each sheet, the largest at which a field's
// characters (advance wide at size 1) fit the label's width inside its
// margin and the address's lines, at this spacing, its height.
inline constexpr double kLabelLineSpacing = 1.2;
inline constexpr double kLabelBaseline = 0.9;  // a line's baseline, from its top
double LabelFontSize(const LabelSheet& sheet, double advance);
// The label the next run of sheet starts on when none is named: as the
// last run left it (remembered in the settings folder), else 1.
int RememberedFirstLabel(Platform& platform, const LabelSheet& sheet);
// The sheet a run without a named one uses: the labels setting, else
// Avery 5160, or L7160 on A4 paper (5160 when the settings cannot be read:
// the run itself then says why).
const LabelSheet& SheetForLabels(Program& p);
// Labels for the selected records of the address file into the output (a
// PDF, or NUL), the template not used: on sheet (empty: SheetForLabels),
// from label first (0: the remembered one). As GenerateMailers, the
// caller ends it.
MailerOutcome GenerateLabels(Program& p, const MailerFiles& files, const Text& sheet, int first);
// The calibration page into output: rulers, two crosshairs and the
// instruction, on the paper or on sheet (not empty) with its labels'
// outlines.
MailerOutcome WriteCalibrationPage(Program& p, const Text& output, const Text& sheet);

// At the keyboard: after a report, the key prompt and the key, waited for
// in the message area.
void AwaitKeyAfterRun(Program& p, const MailerOutcome& outcome);
// Unattended: the key prompt and the key, then the program's end: code 0,
// or 1 with the failure's line on standard error.
[[noreturn]] void EndProgramAfterRun(Program& p, const MailerOutcome& outcome);

}  // namespace pt
