/*
 * Prints the open document by copying the window's texts and line grid into a report template.
 * Load connects two report events and loads a first layout; ShowPreview then starts a build, in
 * which the initialize event reloads the layout and sets the parameters, and the fetch event
 * appends the line records. The handlers take no arguments, so the hint goes in and the load
 * result comes out through print_hint_ and load_. Both handlers do nothing when the module has no
 * document window.
 */
#include "documents/printing/document_report.h"

#include <array>

#include "core/report_template.h"
#include "documents/doc_texts.h"
#include "documents/documents_entry.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/ini/ini.h"
#include "runtime/win/window.h"

namespace tarvin {
namespace {

// The record fields the system fills, from columns 2 to 9 of the line grid.
constexpr std::array<std::string_view, 8> kLineFields = {"商品名称", "一级参数", "二级参数", "数量",
                                                         "单位",     "单价",     "折扣",     "金额"};

}  // namespace

// Takes the texts from the window as it stands and the settings from the mode's ini file at each
// call, so an edit to either shows in the next build.
DocumentReportParameters ReadDocumentReportParameters(DocumentsModule& module, DocumentWindow& w,
                                                      std::string_view hint) {
  const DocumentState& s = module.State();
  const std::string zovo = module.ModeSettingsPath();
  DocumentReportParameters p;
  p.title = module.Context().shop_name + w.Caption();
  p.axis1 = module.Context().axis_captions.vertical;
  p.axis2 = module.Context().axis_captions.horizontal;
  // The party line as the window shows it: a reprinted walk-in return keeps its 客户名称： label.
  p.party = w.HeaderCell(1, 0) + w.HeaderCell(1, 1);
  p.warehouse = w.HeaderCell(2, 0) + w.HeaderCell(2, 1);
  p.maker = "制单：" + w.BottomCell(1, 5);
  p.number = "编号：" + w.HeaderCell(0, 3);
  const DocDateBoxes date = w.DocumentDateBoxes();
  p.date = "开单日期：" + date.year + "年" + date.month + "月" + date.day + "日";
  p.staff = "经手人：" + w.HeaderCell(1, 3);
  const int type = s.identity.Type();
  // The number comes from the customer query row in sales mode and from the supplier text
  // otherwise. A type outside 1 to 9 leaves the whole text empty, label included.
  if (type >= 1 && type <= 9)
    p.phone = "电话：" + (s.setup.Mode() == DocumentMode::kSales ? w.QueryCell(1, 3) : w.SupplierPhoneText());
  // The deposit as the order books it: 窗底表 (1,1) holds one only for a stored document, and a
  // deposit typed on a new order is in 定金金额框 alone. The points are the customer's own (0,9);
  // (1,9) is what they are worth in cash.
  const std::string deposit = w.DepositText();
  const AuditSources sources{w.HeaderCell(2, 3), deposit,           w.QueryCell(0, 7),
                             w.QueryCell(0, 3),  w.QueryCell(1, 5), w.QueryCell(0, 9)};
  p.audit = AuditBoxText(rt::ReadIniItem(zovo, "审核栏", "编号", ""),
                         rt::ReadIniItem(zovo, "审核栏", "名称", ""), sources);
  p.footer = FooterTextsForType(type, w.BottomCell(0, 5), deposit);
  p.hint = std::string(hint);
  p.user_info = UserInfoText(s.setup.Mode(), rt::ReadIniItem(zovo, "用户信息", "用户有", kDefaultUserFlags),
                             rt::ReadIniItem(zovo, "用户信息", "用户名", kDefaultUserNames));
  return p;
}

TemplateLoad InitializeDocumentReport(rt::report::Report& report, std::string_view program_folder,
                                      std::string_view paging, const DocumentReportParameters& p) {
  // The layout is loaded before the parameters are looked up, so the texts land in the layout that
  // will print. A failed load doesn't stop the filling; the result goes back for the caller to
  // judge.
  TemplateLoad loaded =
      LoadReportTemplate(program_folder, report, DocumentLayoutText(LayoutForPaging(paging)));
  const std::pair<std::string_view, const std::string&> values[] = {{"标题", p.title},
                                                                    {"参数1", p.axis1},
                                                                    {"参数2", p.axis2},
                                                                    {"客户名", p.party},
                                                                    {"仓库名", p.warehouse},
                                                                    {"制单名", p.maker},
                                                                    {"编号", p.number},
                                                                    {"日期", p.date},
                                                                    {"经手人", p.staff},
                                                                    {"审核人", p.audit},
                                                                    {"电话", p.phone},
                                                                    {"送货车", p.footer.vehicle},
                                                                    {"收货人", p.footer.receiver},
                                                                    {"运费", p.footer.charge},
                                                                    {"对账信息", p.hint},
                                                                    {"单位信息", p.user_info}};
  for (const auto& [name, value] : values) report.ParameterByName(name).SetText(value);
  return loaded;
}

// A report without a detail grid gets no records.
void FetchDocumentRecords(rt::report::Report& report, rt::GridHandle lines) {
  rt::report::DetailGrid* grid = report.Grid();
  if (!grid) return;
  std::array<rt::report::FieldHandle, kLineFields.size()> fields;
  // The field handles are looked up once, ahead of the loop, and serve for each record appended
  // after it.
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = report.FieldByName(kLineFields[i]);
  const int rows = rt::GridRowCount(lines);
  // Row 0 is skipped as the heading: a grid of 4 rows gives 3 records, from rows 1 to 3. Blank
  // rows are not filtered out.
  for (int row = 1; row < rows; ++row) {
    grid->Recordset.Append();
    // The order of kLineFields must follow the grid's columns, since the index is the offset from
    // kName: 数量 at index 3 is read from column 5, and 金额 at index 7 from column 9.
    for (std::size_t i = 0; i < fields.size(); ++i)
      fields[i].SetText(rt::GridCellText(lines, row, line_col::kName + static_cast<int>(i)));
    grid->Recordset.Post();
  }
}

DocumentReport::DocumentReport(DocumentsModule& module) : module_(module) {}

void DocumentReport::Load() {
  // The three-per-sheet layout loaded here is only a starting one; the initialize event replaces
  // it with the layout the paging setting names.
  report_.ConnectEvents({[this] { DocumentReportInitialize(); }, [this] { DocumentReportFetchRecord(); }});
  Tell(LoadReportTemplate(module_.Context().program_folder, report_,
                          DocumentLayoutText(DocumentLayout::kThreePerSheet)));
}

rt::HWND DocumentReport::ShowPreview(std::string_view hint) {
  // Reset first, so that a failure left by an earlier build, or a handler that returns early,
  // can't be taken for this build's result.
  load_ = TemplateLoad::Loaded();
  // Set only while PrintPreview runs. An empty hint still counts as given and prints as empty,
  // because the handler tests whether the optional holds a value.
  print_hint_ = std::string(hint);
  const rt::HWND preview = report_.PrintPreview();
  print_hint_.reset();
  if (load_) return preview;
  // The build went on with the layout it had; this document's is what was asked for.
  if (preview != 0) rt::DestroyWindow(preview);
  Tell(load_);
  return 0;
}

// Silent on success. Without a document window the box has no owner.
void DocumentReport::Tell(const TemplateLoad& load) {
  if (load) return;
  DocumentWindow* window = module_.Window();
  rt::StandardMessageBox(load.Reason(), rt::kBoxOk | rt::kBoxExclamation, {}, window ? window->Handle() : 0);
}

void DocumentReport::DocumentReportInitialize() {
  DocumentWindow* window = module_.Window();
  if (!window) return;
  const std::string paging = rt::ReadIniItem(module_.ModeSettingsPath(), "商品单据设置", "分页方式", "2");
  // A build started outside ShowPreview has no hint handed over and takes the one in the window's
  // bottom grid.
  const std::string hint = print_hint_ ? *print_hint_ : window->BottomCell(2, 1);
  load_ = InitializeDocumentReport(report_, module_.Context().program_folder, paging,
                                   ReadDocumentReportParameters(module_, *window, hint));
}

void DocumentReport::DocumentReportFetchRecord() {
  if (DocumentWindow* window = module_.Window()) FetchDocumentRecords(report_, window->LineGrid());
}

void InitDocumentPrintLayout(DocumentsModule& module) {
  const std::string zovo = module.ModeSettingsPath();
  constexpr std::string_view kSection = "商品单据设置";
  // A non-empty 表格宽度 marks the section as already set up, so a saved layout stays untouched. If
  // that one key is empty, all six are written again, over whatever the other five hold.
  if (!rt::ReadIniItem(zovo, kSection, "表格宽度", "").empty()) return;
  const bool sales = module.State().setup.Mode() == DocumentMode::kSales;
  const MatrixAxisCaptions& axes = module.Context().axis_captions;
  const std::string titles = "序&商品名称&" + axes.vertical + "&" + axes.horizontal +
                             (sales ? "&数量&单位&单价&折扣&金额&备注" : "&数量&单位&单价&金额&备注");
  // The lists must stay in step. Sales has 10 titles with 金额 ninth; purchases drop 折扣, leaving 9
  // with 金额 eighth, and 表格列号 skips 7 to match. Its numbers count kLineFields from 1, with -1 for 序
  // and 备注, which have no field there. 表格宽度 keeps 11 entries in both modes, the purchase one
  // holding 0 in the ninth place.
  const std::pair<std::string, std::string> keys[] = {
      {"表眉留空", "8"},
      {"表脚留空", "16"},
      {"表格宽度", sales ? "0.05&0&0.19&0.11&0.12&0.08&0.07&0.1&0.06&0.11&0.08"
                         : "0.05&0&0.25&0.12&0.12&0.08&0.07&0.1&0&0.12&0.08"},
      {"表格列标题", titles},
      {"表格金额列号", sales ? "9" : "8"},
      {"表格列号", sales ? "-1&1&2&3&4&5&6&7&8&-1" : "-1&1&2&3&4&5&6&8&-1"}};
  // One change: a layout is never left half seeded for the next print to read.
  std::vector<rt::IniItem> items;
  for (const auto& [key, value] : keys) items.push_back({std::string(kSection), key, value});
  rt::WriteIniItems(zovo, items);
}

}  // namespace tarvin
