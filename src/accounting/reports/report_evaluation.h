#pragma once
// A statement computed from its template: the cells' formulas replaced by their values, then the
// numbers formatted for display. The passes work on the cells as texts, so they are pure and the
// report centre only loads the template into its grid and writes the result back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/reports/account_terms.h"
#include "core/read_result.h"
#include "runtime/files/file_identity.h"
#include "runtime/grid/grid_types.h"

namespace tarvin {

// The grid's texts, R rows of N cells; row 0 and column 0 are never evaluated.
using ReportCells = std::vector<std::vector<std::string>>;
// The value of a "2|" body, written into its cell unchanged.
using AccountTermRoutine = std::function<std::string(std::string_view body)>;

// In this order: fixed texts lose their "1|" and "2|" cells take their value while "3|" and "4|"
// cells are queued and emptied (row by row); then the "3|" rules and then the "4|" formulas, each
// in queue order. Rules and terms keep to the body: rows and columns from 1 up to the grid's last;
// cells elsewhere read as 0 and writes there do nothing. A rule's or term's numbers are read as
// stored formulas always were (an empty or unreadable one is 0, so an empty term adds nothing).
// A body cell that is wholly a figure as a person types one ("1,200", "１２００", "￥1,200.50")
// counts as that figure; any other text by the plain rule ("1001 现金" 1001, a label 0). "×" and "/" round
// each step to 2 places, halves away from zero; a result that is no finite number (a division by
// zero) writes the empty text.
void EvaluateReportCells(ReportCells& cells, const AccountTermRoutine& account_term);

// The display pass over the cells that are wholly a number (a computed figure, or a text such as
// "1234.5"): "0" becomes empty, a figure above 999 is shown with two decimals and thousands
// separators (1234.5 -> "1,234.50"), and a figure past the figure limit in exponent form
// ("1E+62"). Labels that merely begin with digits ("1001 现金", "2025年度") stay as they are.
void FormatReportForDisplay(ReportCells& cells);

// The whole evaluation into `grid`: loads <program folder>\grf\<name>.egd (a missing file, or a
// name that is no template name, gives 1 row and 2 empty columns), hides column 0, computes
// every cell from the figures of the source and period, and formats the result. The template file
// is never changed. Failed, the grid 1 row and 2 empty columns, when the template's file exists and
// does not load or when a table of the books cannot be read: the reason names the file.
ReadResult EvaluateReport(const AccountingModule& module, rt::GridHandle grid, std::string_view name,
                          ReportSource source, ReportPeriod period);

// What a statement of `name` from `source` is computed from: its design and the tables its
// figures are read from (the source, bb.edb, mxbb.edb), one stamp each. A write to any of them
// changes its stamp, so a print compares them to show the books as they are when it prints.
std::vector<rt::FileStamp> StatementStamps(const AccountingModule& module, std::string_view name,
                                           ReportSource source);

}  // namespace tarvin
