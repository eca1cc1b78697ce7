/*
 * Turns a report definition and the program's events into an immutable snapshot, which is then
 * laid out, previewed, printed or exported. The program edits definition_ directly or loads it
 * from a template. Build guards against re-entry and calls CaptureWith, which resets the
 * parameters, runs Initialize and FetchRecord, builds the sub-reports for each record and copies
 * the definition. The outputs work from that snapshot, so later edits to the report do not reach
 * them.
 */
#include "runtime/report/report.h"

#include "runtime/files/files.h"
#include "runtime/print/output.h"
#include "runtime/print/preview.h"
#include "runtime/report/snapshot.h"
#include "runtime/report/template_reader.h"
#include "runtime/text/clock.h"

namespace rt::report {
namespace {

// Visits report headers, report footers, the page bands, the grid's block and then the group
// bands. The lookups by name keep the first match, so this order decides which of two equal names
// wins.
template <typename F>
void ForEachBand(ReportDefinition& def, F f) {
  for (Band& band : def.ReportHeaders) f(band);
  for (Band& band : def.ReportFooters) f(band);
  for (std::optional<Band>* band : {&def.PageHeader, &def.PageFooter, &def.PageOverlay})
    if (*band) f(**band);
  if (def.Grid) {
    if (def.Grid->Block) f(*def.Grid->Block);
    for (Group& group : def.Grid->Groups) {
      f(group.Header);
      f(group.Footer);
    }
  }
}

// Looks only in the grid's free-form block and skips boxes with no report attached. The pointers
// lead into def, so they hold only while its controls stay in place.
std::vector<Control*> SubReportBoxes(ReportDefinition& def) {
  std::vector<Control*> boxes;
  if (def.Grid && def.Grid->Block)
    for (Control& box : def.Grid->Block->Controls)
      if (box.Kind == ControlKind::kSubReport && box.SubReport) boxes.push_back(&box);
  return boxes;
}

}  // namespace

bool ParameterHandle::IsValid() const {
  // The index is checked at each use because Reset or a load can leave fewer parameters than when
  // the handle was made. If the index still fits, the handle addresses whatever parameter now
  // stands there.
  return definition_ && index_ >= 0 && index_ < static_cast<int>(definition_->Parameters.size());
}

void ParameterHandle::SetText(std::string_view gbk) const {
  if (!IsValid()) return;
  ParameterDef& parameter = definition_->Parameters[index_];
  parameter.Current = ValueFromText(gbk, parameter.DataType);
  // A text the type cannot take still shows as given.
  if (parameter.Current.IsNull() && !gbk.empty()) parameter.Current = Value::Text(std::string(gbk));
}

void ParameterHandle::SetNumber(double number) const {
  if (!IsValid()) return;
  ParameterDef& parameter = definition_->Parameters[index_];
  parameter.Current = parameter.DataType == FieldType::kString ? Value::Text(PlainText(Value::Number(number)))
                                                               : Value::Number(number);
}

Value ParameterHandle::AsValue() const {
  return IsValid() ? definition_->Parameters[index_].Current : Value();
}

std::string ParameterHandle::AsText() const { return PlainText(AsValue()); }

Report::Report() = default;
Report::~Report() = default;

void Report::ConnectEvents(ReportEvents events) { events_ = std::move(events); }

void Report::Reset() {
  definition_ = ReportDefinition();
  last_error_.clear();
}

// Returns the existing grid when there is one, so repeated calls keep its fields and settings;
// only a new grid takes the report's font.
DetailGrid& Report::InsertDetailGrid() {
  if (!definition_.Grid) {
    definition_.Grid.emplace();
    definition_.Grid->Font = definition_.Font;
  }
  return *definition_.Grid;
}

Band& Report::NewBand(std::deque<Band>& bands) {
  // A deque keeps references to its elements valid when more are added at the end, so a band
  // returned earlier can still be used after the next insert.
  Band& band = bands.emplace_back();
  band.Font = definition_.Font;
  return band;
}

Band& Report::OneBand(std::optional<Band>& band) {
  if (!band) {
    band.emplace();
    band->Font = definition_.Font;
  }
  return *band;
}

Band& Report::InsertReportHeader() { return NewBand(definition_.ReportHeaders); }
Band& Report::InsertReportFooter() { return NewBand(definition_.ReportFooters); }
Band& Report::InsertPageHeader() { return OneBand(definition_.PageHeader); }
Band& Report::InsertPageFooter() { return OneBand(definition_.PageFooter); }

ParameterHandle Report::ParameterByName(std::string_view name) {
  for (std::size_t i = 0; i < definition_.Parameters.size(); ++i)
    if (SameName(definition_.Parameters[i].Name, name))
      return ParameterHandle(&definition_, static_cast<int>(i));
  return ParameterHandle();
}

// Without a grid the handle is empty, and writes through it are dropped.
FieldHandle Report::FieldByName(std::string_view name) {
  return definition_.Grid ? definition_.Grid->Recordset.FieldByName(name) : FieldHandle();
}

Control* Report::ControlByName(std::string_view name) {
  Control* found = nullptr;
  ForEachBand(definition_, [&](Band& band) {
    if (!found) found = band.ControlByName(std::string(name));
  });
  return found;
}

Band* Report::SectionByName(std::string_view name) {
  Band* found = nullptr;
  ForEachBand(definition_, [&](Band& band) {
    if (!found && !band.Name.empty() && SameName(band.Name, name)) found = &band;
  });
  return found;
}

bool Report::LoadFromText(std::string_view utf8) {
  // Reads into a local definition first, so a template that fails to load leaves the current one
  // untouched.
  ReportDefinition loaded;
  std::string error;
  if (!ReadTemplate(utf8, &loaded, &error)) {
    last_error_ = error;
    return false;
  }
  definition_ = std::move(loaded);
  last_error_.clear();
  return true;
}

bool Report::LoadFromFile(const std::string& gbk_path) {
  std::string bytes;
  if (!ReadFileBytes(gbk_path, bytes)) {
    last_error_ = "无法读取模板文件：" + gbk_path;
    return false;
  }
  return LoadFromText(bytes);
}

// Runs as the post hook of the main recordset. Sub-reports are built only after all main records
// are fetched, so the parameter values each needs must be kept now: if the program sets a
// sub-report parameter to 7, posts, sets 8 and posts, the two builds get 7 and 8.
void Report::KeepSubReportParameters(Record& record) {
  const std::vector<Control*> boxes = SubReportBoxes(definition_);
  if (boxes.empty()) return;
  auto capture = std::make_shared<SubReportCapture>();
  for (Control* box : boxes) {
    std::vector<Value>& values = capture->parameters[box->Name];
    for (const ParameterDef& parameter : box->SubReport->definition_.Parameters)
      values.push_back(parameter.Current);
  }
  record.captured = std::move(capture);
}

std::shared_ptr<const ReportSnapshot> Report::Capture() { return CaptureWith(nullptr); }

std::shared_ptr<const ReportSnapshot> Report::CaptureWith(const std::vector<Value>* parameters) {
  // Each build starts from the declared values, so what an earlier build left in Current does not
  // carry over. The values passed in then replace them by position: with two passed for three
  // parameters, the third stays as declared. Initialize runs afterwards and can override both.
  for (ParameterDef& parameter : definition_.Parameters) parameter.Current = parameter.Declared;
  if (parameters) {
    for (std::size_t i = 0; i < parameters->size() && i < definition_.Parameters.size(); ++i)
      definition_.Parameters[i].Current = (*parameters)[i];
  }
  if (events_.Initialize) events_.Initialize();
  // Tested after Initialize, so a grid inserted by that event is covered too. Clearing the records
  // keeps a second build from adding its rows to those of the first.
  if (definition_.Grid) {
    definition_.Grid->Recordset.ClearRecords();
    definition_.Grid->Recordset.SetPostHook([this](Record& record) { KeepSubReportParameters(record); });
  }
  if (events_.FetchRecord) events_.FetchRecord();
  auto snapshot = std::make_shared<ReportSnapshot>();
  snapshot->now = Now().Days();
  if (definition_.Grid) {
    // Drops a record that was appended but not posted. The hook goes before the definition is
    // copied, because it points to this report and the copy would carry it along.
    definition_.Grid->Recordset.Cancel();
    definition_.Grid->Recordset.SetPostHook(nullptr);
    const std::vector<Record>& records = definition_.Grid->Recordset.Records();
    const std::vector<Control*> boxes = SubReportBoxes(definition_);
    // Entry i belongs to record i; without sub-report boxes the list stays empty.
    snapshot->sub_reports.resize(boxes.empty() ? 0 : records.size());
    for (std::size_t i = 0; i < snapshot->sub_reports.size(); ++i) {
      for (Control* box : boxes) {
        // Stays null when nothing was kept for this box, and the sub-report then starts from its
        // declared values.
        const std::vector<Value>* kept = nullptr;
        if (records[i].captured) {
          auto found = records[i].captured->parameters.find(box->Name);
          if (found != records[i].captured->parameters.end()) kept = &found->second;
        }
        Report& sub = *box->SubReport;
        // Stops recursion: a report that contains itself, directly or through another report, is
        // skipped and leaves no entry for that box.
        if (sub.building_ || &sub == this) continue;
        sub.building_ = true;
        // Runs the sub-report's own events once per record and box: 100 records with two boxes
        // make 200 captures.
        snapshot->sub_reports[i][box->Name] = sub.CaptureWith(kept);
        sub.building_ = false;
      }
    }
  }
  // The copy shares the fetched records with the live recordset. The next build's ClearRecords
  // finds them shared and starts a new vector, so this snapshot keeps its rows.
  snapshot->definition = definition_;
  // The sub-reports' content is already in sub_reports, so the copied boxes let go of the live
  // reports.
  ForEachBand(snapshot->definition, [](Band& band) {
    for (Control& box : band.Controls) box.SubReport = nullptr;
  });
  return snapshot;
}

print::Document Report::LayOut(const std::shared_ptr<const ReportSnapshot>& snapshot) {
  print::Document document = LayOutReport(*snapshot);
  page_count_ = static_cast<int>(document.pages.size());
  return document;
}

std::shared_ptr<const ReportSnapshot> Report::Build() {
  // An event handler that asks for a build of the report being built gets null; Generate then
  // returns an empty document and PrintPreview returns 0.
  if (building_) return nullptr;
  building_ = true;
  std::shared_ptr<const ReportSnapshot> snapshot = Capture();
  building_ = false;
  return snapshot;
}

print::Document Report::Generate() {
  std::shared_ptr<const ReportSnapshot> snapshot = Build();
  return snapshot ? LayOut(snapshot) : print::Document();
}

HWND Report::PrintPreview(bool modal) {
  std::shared_ptr<const ReportSnapshot> snapshot = Build();
  // The source holds the snapshot and not the report, so the window keeps its data when the report
  // is built again.
  if (!snapshot) return 0;
  // The preview lays out its own copy again whenever it refreshes, a page at a time as shown.
  print::PageSourceMaker source = [snapshot] { return ReportPageSource(snapshot); };
  if (modal) {
    print::RunPreviewModal(source, definition_.Title);
    return 0;
  }
  return print::OpenPreview(source, definition_.Title);
}

print::PageStream Report::StreamPages() {
  std::shared_ptr<const ReportSnapshot> snapshot = Build();
  page_count_ = 0;
  if (!snapshot) return print::PageStream{};
  print::PageStream stream = StreamReportPages(snapshot);
  // Wraps the page producer to count pages as they pass, restarting at zero on each run. The count
  // is complete only once the stream has been run to its end. The wrapper keeps a pointer to this
  // report, which must outlive the stream.
  stream.pages = [this, pages = std::move(stream.pages)](const print::PageSink& put) {
    page_count_ = 0;
    pages(print::PageSink(
        [&](print::Page&& page) {
          ++page_count_;
          put(std::move(page));
        },
        [&](int total) { put.Total(total); }));
  };
  return stream;
}

bool Report::Print(bool show_dialog) {
  return print::PrintDocument(StreamPages(), print::PrintOptions{show_dialog, 1}, &last_error_);
}

bool Report::ExportPdf(const std::string& gbk_path) {
  return print::SavePdf(StreamPages(), gbk_path, &last_error_);
}

}  // namespace rt::report
