#pragma once
// The document report (DocumentReport): the open document printed through the report component
// in one of three built-in layouts. Each build runs the initialise event (the layout chosen by
// [商品单据设置] 分页方式 loaded through grf\bb.grf, the parameters set) and then the fetch event
// (one record per line of 物流高级表). The parts that read the window are apart from the parts
// that fill a report, so the report can be built from plain texts and a grid (benchmark, tests).
#include <optional>
#include <string>
#include <string_view>

#include "core/report_template.h"
#include "documents/printing/document_report_texts.h"
#include "runtime/grid/grid.h"
#include "runtime/report/report.h"

namespace tarvin {

class DocumentWindow;
class DocumentsModule;

// The texts a build sets as parameters, read from the window and the mode folder's zovo.ini.
struct DocumentReportParameters {
  std::string title;         // 标题: the company name and the window's caption
  std::string axis1, axis2;  // 参数1, 参数2: the axis captions
  std::string party, warehouse, maker, number, date, staff, audit, phone;
  FooterTexts footer;     // 送货车, 收货人, 运费
  std::string hint;       // 对账信息
  std::string user_info;  // 单位信息
};

// Reads what the report prints of the document the window shows, each field from that document's
// own cell or box (the deposit as booked, the customer's points, not their cash value); `hint` is
// the document's reconciliation hint, which its print names.
DocumentReportParameters ReadDocumentReportParameters(DocumentsModule& module, DocumentWindow& window,
                                                      std::string_view hint);

// The initialise event: loads the layout `paging` chooses through grf\bb.grf of the program
// folder and sets the parameters. When the layout cannot be loaded the report keeps the layout it
// had and still gets this document's texts (every build starts from the template's values, so
// leaving them unset would print empty boxes) and the failure says why.
TemplateLoad InitializeDocumentReport(rt::report::Report& report, std::string_view program_folder,
                                      std::string_view paging, const DocumentReportParameters& parameters);
// The fetch event: one record per body row of a line grid (columns 2 to 9).
void FetchDocumentRecords(rt::report::Report& report, rt::GridHandle lines);

// The document window's report object, bound to the module's open window.
class DocumentReport {
 public:
  explicit DocumentReport(DocumentsModule& module);

  // Window creation: the events bound and the 每页3单 layout loaded (a failure says why).
  void Load();
  // Shows the print preview, not modal, on a new build of the window's document with `hint` as its
  // 对账信息. A layout that did not load shows no preview and says why over the window: 0 then.
  rt::HWND ShowPreview(std::string_view hint);
  // One build as pages, as the preview makes it.
  rt::print::Document Generate() { return report_.Generate(); }
  rt::report::Report& Report() { return report_; }

  void DocumentReportInitialize();
  void DocumentReportFetchRecord();

 private:
  void Tell(const TemplateLoad& load);
  DocumentsModule& module_;
  rt::report::Report report_;
  // The hint of the print under way; a build outside a print takes the hint the window shows.
  std::optional<std::string> print_hint_;
  TemplateLoad load_ = TemplateLoad::Loaded();  // of the last build's initialise event
};

// Seeds the print-layout keys of [商品单据设置] once, when 表格宽度 is empty. (The window locks its
// bottom grid and colours the editable cells itself, just before.)
void InitDocumentPrintLayout(DocumentsModule& module);

}  // namespace tarvin
