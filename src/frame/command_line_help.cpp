// The two answers a Unix command gives on its own: usage and version. They
// are printed before the terminal is taken over, so no page and no key wait
// stand in their way.
#include <array>

#include "frame/command_runs.h"
#include "frame/frame.h"

namespace pt {

namespace {

constexpr std::string_view kVersionLine =
    "parceltron 1.1 - addresses diskette mailers (parceltron --help for usage)\n";

constexpr std::string_view kUsage =
    R"(Usage: parceltron                  show the four introduction pages
       parceltron /MENU            the main menu (/MENUC: snow suppression)
       parceltron TEMPLATE ADDRESSES OUTPUT
                                   write the mailers at once and end
       parceltron --labels [--first N] [SHEET] ADDRESSES OUTPUT.PDF
                                   the addresses on a sheet of labels
       parceltron --calibrate [SHEET] OUTPUT.PDF
                                   a page to measure the printer with
       parceltron --convert [--first-line N] [--century NN] INPUT DIRECTORY
                                   menu key C or D without a question
       parceltron --sort SOURCE TARGET
                                   menu key S without a question
       parceltron --help | -h      this text
       parceltron --version | -V   the version

Addresses diskette mailers: merges the selected records of an address file
into a template's pages. OUTPUT is a new file (an existing one is never
overwritten), PRN (the printer), CON (the screen) or NUL (a trial run).
An OUTPUT ending in .PDF gets the mailers as a PDF document (PRN.PDF: a
PDF for the printer); with imb-mailer-id and imb-service-type in the
settings file (~/.config/parceltron/settings), each US piece in it gets
its USPS Intelligent Mail barcode, numbered for the whole mailing.
Names are DOS names: C:\ is the root directory and the current directory
is where you are; "\" or "/" goes between the parts, in any case.

Labels: Avery 5160-5164, 5196, 6490 (Letter), L7160, L7161, L7163 (A4); the
next run of a sheet starts where the last ended. Settings file
(~/.config/parceltron/settings): paper, offset and scale of a PDF ("offset
= 0,5mm 1mm"), labels (the sheet), form-feeds (yes: after each PRN page).
PDFs ask not to be scaled: with CUPS, lp -o print-scaling=none FILE.PDF.

Conversion and sort from a script: --convert takes a list (20 lines a
record), a dBase III file (.DBF), a CSV or TSV file (.CSV, .TSV; the
columns found by their names) or a vCard file (.VCF, a record a card) and
writes address files 1.ADR ... into
DIRECTORY; the first record of a list begins on line 1 (--first-line N:
on line N, the lines before it kept as a heading), and a two-digit year
gets the century NN (by default 19 for years 50 to 99, 20 below).
--sort sorts the address files of SOURCE into sorted files 1.SRT ... in
TARGET. Each shows no screen: a line for each file it closes
("C:\OUT\1.ADR 212 RECORDS") and one with the totals go to standard output.

Menu keys:
  E  the editor (^U and ^I in it show its keys; ^_ undoes a change and ^^
     redoes it; Esc leaves it)
  U  unpack the manual PRCLTN11.DOC, the key card, a sample template and a
     sample address file into the current directory
  C  convert an ASCII list (20 lines a record), or a CSV or TSV file with a
     header row (columns found by their names), into address files 1.ADR ...;
     a vCard file (.VCF: Google, Apple, Outlook) gives a record a card
  D  convert a dBase III file into address files the same way
  S  sort address files by postal code into sorted files 1.SRT ... (a split
     record stays whole, whatever its mark)
  Q  quit

Environment:
  PARCELTRON_PRINT       the print command PRN runs (default: lp -o raw)
  PARCELTRON_PDF_OFFSET  "X,Y": moves a PDF's text X inches right, Y down
  PAPERSIZE              a PDF's paper (else the paper setting, else US Letter)
  SHELL                  the shell ^Y runs for COMMAND.COM (default: /bin/sh)
  TERM, LANG             the terminal (80 x 24 or larger) and its locale
  XDG_CONFIG_HOME        where parceltron/settings is (else ~/.config)

When the terminal goes away, or the program fails, while the editor holds
changes not saved, the text is written to PARCELTRON.SAV in the directory
the program was started in.

Exit status: 0 on success; 2 for a --labels, --calibrate, --convert or
--sort line that cannot run, or a lone unknown option (the usage then goes
to standard error); 1 after an error in a generation run, a conversion or
sort from the command line or while unpacking (one line on standard error
names the file, the cause and the DOS code: 160 too little free space, 255
every file number taken, 2 no .ADR file or a CSV header naming no address
place), when input ended and was answered 16 times, or the terminal went
away with unsaved changes. A conversion or sort in the menu that fails
also leaves its cause line.
Standard error also names a template line that is not 79 characters and
CR LF, a run that selects no record, and a CSV quote left open.

Manual: man parceltron; the full manual is PRCLTN11.DOC (menu key U writes
it); the read-me is README.md (share/doc/parceltron/ where installed).
)";

bool IsOneOf(const Text& argument, std::array<std::string_view, 2> forms) {
  const Text upper = UpperCase(argument);
  return upper == forms[0] || upper == forms[1];
}

}  // namespace

std::string_view CommandLineAnswer(const std::vector<Text>& arguments) {
  if (arguments.size() != 1) return {};
  if (IsOneOf(arguments[0], {"--HELP", "-H"})) return kUsage;
  if (IsOneOf(arguments[0], {"--VERSION", "-V"})) return kVersionLine;
  return {};
}

}  // namespace pt

namespace pt {

std::string CommandLineUsageError(const std::vector<Text>& arguments) {
  if (CommandRunOf(arguments) == CommandRun::None) {
    // One argument that looks like an option and is none.
    if (arguments.size() != 1 || !arguments[0].view().starts_with("-") ||
        !CommandLineAnswer(arguments).empty())
      return {};
    return "parceltron: \"" + arguments[0].str() + "\" is not an option\n" +
           std::string(kUsage.substr(0, kUsage.find("\n\n") + 1));
  }
  CommandRunArguments run;
  std::string error;
  if (ReadCommandRun(arguments, run, error)) return {};
  return "parceltron: " + error + "\n" + std::string(kCommandRunUsage);
}

}  // namespace pt
