/*
 * Finds a sheet size in tenths of a millimetre from a paper name or number and turns it for an
 * orientation. Names are tried in a built-in table before the default printer is asked, so a
 * built-in size comes out the same on every machine and needs no printer. Both lookups fall back
 * on a default PaperSize, which is A4, and report that through the known flag.
 */
#include "runtime/print/paper.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <algorithm>

#include "runtime/app/app.h"
#include "runtime/text/gbk.h"

namespace rt::print {
namespace {

struct NamedPaper {
  const char* name;
  double width, height;
};

// Portrait sizes in tenths of a millimetre; Ledger is listed already lying across.
constexpr NamedPaper kPapers[] = {
    {"A3", 2970, 4200},           {"A4", 2100, 2970},      {"A5", 1480, 2100},
    {"A6", 1050, 1480},           {"A7", 740, 1050},       {"B3", 3530, 5000},
    {"B4", 2500, 3530},           {"B5", 1760, 2500},      {"B6", 1250, 1760},
    {"C3", 3240, 4580},           {"C4", 2290, 3240},      {"C5", 1620, 2290},
    {"C6", 1140, 1620},           {"8K", 2900, 4220},      {"16K", 1840, 2600},
    {"32K", 1300, 1840},          {"Letter", 2159, 2794},  {"LetterSmall", 2159, 2794},
    {"Letter Small", 2159, 2794}, {"Tabloid", 2794, 4318}, {"Ledger", 4318, 2794},
    {"Legal", 2159, 3556},        {"A4Small", 2099, 2970}, {"A4 Small", 2099, 2970},
    {"Note", 2159, 2794},
};

struct NumberedPaper {
  int code;
  double width, height;
};

// Codes 12 and 13 are the larger JIS sizes: 12 is 2570 by 3640, while the name "B4" above gives
// 2500 by 3530. The two tables cannot stand in for each other.
constexpr NumberedPaper kPaperCodes[] = {
    {1, 2159, 2794},  {2, 2159, 2794},  {3, 2794, 4318},  {4, 4318, 2794},    {5, 2159, 3556},
    {8, 2970, 4200},  {9, 2100, 2970},  {10, 2099, 2970}, {11, 1480, 2100},   {12, 2570, 3640},
    {13, 1820, 2570}, {18, 2159, 2794}, {70, 1050, 1480}, {1086, 2100, 2970},
};

// Printer paper names hold spaces ("B5 (JIS)", "Envelope C5") that stored names may have lost.
std::string WithoutSpaces(std::string_view text) {
  std::string kept;
  // Dropping single bytes cannot split a GBK character, since a trail byte is never a space.
  for (char c : text)
    if (c != ' ') kept += c;
  return kept;
}

}  // namespace

PaperSize PaperByName(const std::string& gbk_name, bool* known) {
  if (known) *known = true;
  const std::string wanted = WithoutSpaces(gbk_name);
  for (const NamedPaper& paper : kPapers) {
    if (wanted == WithoutSpaces(paper.name)) return PaperSize{paper.width, paper.height};
  }
  EnsureApplication();
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  // An empty name goes straight to the A4 fallback and cannot match a printer paper without a
  // name.
  if (!wanted.empty() && !printer.isNull()) {
    for (const QPageSize& size : printer.supportedPageSizes()) {
      if (WithoutSpaces(Utf16ToGbk(size.name().toStdU16String())) != wanted) continue;
      const QSizeF mm = size.size(QPageSize::Millimeter);
      return PaperSize{mm.width() * kUnitsPerMm, mm.height() * kUnitsPerMm};
    }
  }
  if (known) *known = false;
  return PaperSize{};
}

PaperSize PaperByCode(int code, bool* known) {
  if (known) *known = true;
  for (const NumberedPaper& paper : kPaperCodes) {
    if (paper.code == code) return PaperSize{paper.width, paper.height};
  }
  if (known) *known = false;
  return PaperSize{};
}

// Uses the longer and shorter side instead of swapping, so paper that already lies across stays
// so: A4 in landscape becomes 2970 by 2100, and Ledger remains 4318 by 2794.
void OrientSheet(const PaperSize& paper, int orientation, double* width, double* height) {
  const bool landscape = orientation == static_cast<int>(Orientation::kLandscape);
  *width = landscape ? std::max(paper.width, paper.height) : paper.width;
  *height = landscape ? std::min(paper.width, paper.height) : paper.height;
}

std::vector<std::string> PrinterPaperNames() {
  EnsureApplication();
  std::vector<std::string> names;
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (printer.isNull()) return names;
  // Spaces are kept here; PaperByName drops them on both sides when it compares.
  for (const QPageSize& size : printer.supportedPageSizes())
    names.push_back(Utf16ToGbk(size.name().toStdU16String()));
  return names;
}

}  // namespace rt::print
