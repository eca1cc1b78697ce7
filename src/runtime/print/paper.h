#pragma once
// Paper sizes by name and by number, and the sheet size an orientation gives.
#include <string>
#include <vector>

#include "runtime/print/page_model.h"

namespace rt::print {

struct PaperSize {
  double width = 2100;  // tenths of a millimetre, as the paper table lists it
  double height = 2970;
};

// The built-in names (A3 to A7, B3 to B6, C3 to C6, 8K, 16K, 32K, Letter, LetterSmall or
// "Letter Small", Tabloid, Ledger, Legal, A4Small or "A4 Small", Note), then the paper names of
// the default printer ("B5 (JIS)"); names compare byte for byte with every space left out, so a
// name stored without its spaces is still found. Any other name gives A4 with *known false.
PaperSize PaperByName(const std::string& gbk_name, bool* known = nullptr);

// Windows paper numbers (1 Letter, 2 LetterSmall, 3 Tabloid, 4 Ledger, 5 Legal, 8 A3, 9 A4,
// 10 A4Small, 11 A5, 12 B4, 13 B5, 18 Note, 70 A6) and 1086, the printable table's own number
// for A4; any other number gives A4 with *known false.
PaperSize PaperByCode(int code, bool* known = nullptr);

// The sheet for a paper and an orientation: portrait takes the paper as it is given (a voucher
// form 21 wide and 11 high stays so), landscape puts the long side across. Orientation 0 reads
// as portrait.
void OrientSheet(const PaperSize& paper, int orientation, double* width, double* height);

// The paper names the default printer offers, in its order; empty when there is no printer.
std::vector<std::string> PrinterPaperNames();

}  // namespace rt::print
