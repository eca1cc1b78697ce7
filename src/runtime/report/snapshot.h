#pragma once
// Run-time internal: everything one build of a report holds, so laying it out again never calls
// back into the program (a preview keeps its snapshot after the window that opened it is gone).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/print/output.h"
#include "runtime/print/page_model.h"
#include "runtime/print/page_source.h"
#include "runtime/report/report_model.h"

namespace rt::report {

// The parameters of each sub-report box's report as they stood when a record was posted.
struct SubReportCapture {
  std::map<std::string, std::vector<Value>> parameters;  // by box name
};

struct ReportSnapshot {
  // Parameters hold their values after the initialise event, the grid's recordset the records
  // fetched; sub-report boxes point nowhere.
  ReportDefinition definition;
  // Per record of the grid: the sub-reports of its sub-report boxes, by box name.
  std::vector<std::map<std::string, std::shared_ptr<const ReportSnapshot>>> sub_reports;
  double now = 0;  // SystemVar(CurrentDateTime) of the build
};

// Lays the snapshot out as pages (two passes over page numbers: PageCount is known at the end).
print::Document LayOutReport(const ReportSnapshot& snapshot);
// The same pages handed over one at a time as each is complete, for printing and PDF export: a
// year's ledger is never held as a whole document. The stream keeps the snapshot.
print::PageStream StreamReportPages(std::shared_ptr<const ReportSnapshot> snapshot);
// The pages laid out one at a time as a preview asks for them, in any order: the count comes from
// a first run that places everything and draws nothing. The source keeps the snapshot.
std::unique_ptr<print::PageSource> ReportPageSource(std::shared_ptr<const ReportSnapshot> snapshot);

}  // namespace rt::report
