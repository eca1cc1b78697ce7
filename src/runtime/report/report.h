#pragma once
// The report object of the report component. A report is a definition (report_model.h) that a
// template loads or code builds, events that reach the program, and builds: every preview, print
// or export runs, inside the call, template parameter values -> the initialise event (which may
// load another template) -> the fetch-record event (and each sub-report's, once per main record)
// -> the layout. The preview keeps what the build gathered and never calls back.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/print/output.h"
#include "runtime/print/page_model.h"
#include "runtime/report/report_model.h"
#include "runtime/win/win_types.h"

namespace rt::report {

struct ReportSnapshot;

struct ReportEvents {
  std::function<void()> Initialize;
  std::function<void()> FetchRecord;
};

// A parameter of a report. A handle for a name the report lacks is valid to use and does
// nothing. Handles stay valid until the next template load or Reset.
class ParameterHandle {
 public:
  ParameterHandle() = default;
  ParameterHandle(ReportDefinition* definition, int index) : definition_(definition), index_(index) {}
  bool IsValid() const;
  // The text converts to the parameter's type ("2024年5月1日" for a date parameter).
  void SetText(std::string_view gbk) const;
  void SetNumber(double number) const;
  Value AsValue() const;
  std::string AsText() const;

 private:
  ReportDefinition* definition_ = nullptr;
  int index_ = -1;
};

class Report {
 public:
  Report();
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // The program's receiver of the initialise and fetch-record events.
  void ConnectEvents(ReportEvents events);
  // Back to an empty report (the events stay connected).
  void Reset();

  ReportDefinition& Definition() { return definition_; }
  const ReportDefinition& Definition() const { return definition_; }
  std::string& Title() { return definition_.Title; }
  PrinterSetup& Printer() { return definition_.Printer; }
  ReportFont& Font() { return definition_.Font; }

  // The detail grid, or null when the report has none.
  DetailGrid* Grid() { return definition_.Grid ? &*definition_.Grid : nullptr; }
  // Inserts the detail grid; a second call returns the one there.
  DetailGrid& InsertDetailGrid();
  // Bands in the report's font, added after those there.
  Band& InsertReportHeader();
  Band& InsertReportFooter();
  Band& InsertPageHeader();
  Band& InsertPageFooter();
  // Screen pixels to centimetres, at a fixed 96 per inch.
  static double PixelsToUnits(double pixels) { return pixels * 2.54 / 96; }

  ParameterHandle ParameterByName(std::string_view name);
  FieldHandle FieldByName(std::string_view name);
  // A box by name in any band, the block or the group bands; null when none.
  Control* ControlByName(std::string_view name);
  // A band by name (report headers and footers, page header and footer).
  Band* SectionByName(std::string_view name);

  // Loads a template (UTF-8 text, or a file); a template that fails leaves the report as it was
  // and LastError() says why ("第n行：…").
  bool LoadFromText(std::string_view utf8);
  bool LoadFromFile(const std::string& gbk_path);
  const std::string& LastError() const { return last_error_; }

  // One build laid out as pages. A build asked for from inside the report's own event gives an
  // empty document.
  print::Document Generate();
  // Opens the print preview on a new build; not modal unless asked. 0 when it cannot open.
  HWND PrintPreview(bool modal = false);
  // Prints a new build; false with LastError() when it could not (no printer, cancelled).
  bool Print(bool show_dialog);
  bool ExportPdf(const std::string& gbk_path);
  // Pages of the last build.
  int PageCount() const { return page_count_; }

  // One build as the viewer control lays it out (snapshot.h); null when asked for from inside the
  // report's own event.
  std::shared_ptr<const ReportSnapshot> Build();
  // Expires when the report is destroyed, so a viewer given its address can tell it is gone.
  std::weak_ptr<const void> Lifetime() const { return lifetime_; }

 private:
  Band& NewBand(std::deque<Band>& bands);
  Band& OneBand(std::optional<Band>& band);
  std::shared_ptr<const ReportSnapshot> Capture();
  std::shared_ptr<const ReportSnapshot> CaptureWith(const std::vector<Value>* parameters);
  void KeepSubReportParameters(Record& record);
  print::Document LayOut(const std::shared_ptr<const ReportSnapshot>& snapshot);
  // A new build's pages for a printer or a PDF, laid out one at a time as they are drawn.
  print::PageStream StreamPages();

  ReportDefinition definition_;
  ReportEvents events_;
  std::string last_error_;
  bool building_ = false;
  int page_count_ = 0;
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

}  // namespace rt::report
