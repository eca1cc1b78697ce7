// The settings window's controls, their places and events, and its entry from the main panel.
#include "documents/settings/document_settings.h"

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/settings_options.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

// The save buttons of all four pages share this position, so the button stays put when the user
// changes tabs.
constexpr int kSaveX = 560;
constexpr int kSaveY = 300;

// The items of each area's default-type list, in index order.
const std::vector<std::string> kSalesTypes = {"商品零售", "商品批发", "商品订货", "商品退货"};
// DefaultTypeIndex reads the saved default as a number, so reordering or inserting entries would
// make a number already saved select another type.
const std::vector<std::string> kPurchaseTypes = {"商品采购", "采购订货", "只能补货"};
const std::vector<std::string> kStockTypes = {"商品入库", "入库退货", "商品调拨", "商品报损", "商品报溢"};

// A fixed-warehouse box clicked, ticked or not: its pair of lists starts empty.
void EmptyPair(rt::ComboBox& names, rt::ComboBox& codes) {
  for (rt::ComboBox* box : {&names, &codes}) {
    // The boxes are editable and can hold typed text without a selection, so the text is cleared
    // as well as the index.
    box->SetListIndex(-1);
    box->SetText("");
  }
}

}  // namespace

void RegisterDocumentSettingsOptions(SettingsOptionRegistry& registry) {
  // The window and file names are the same for every option here, so the helper fills them in and
  // each call gives only what differs.
  const auto option = [&](const char* section, const char* key, const char* control, const char* save,
                          const char* value, const char* reader) {
    registry.Declare({"综合设置", "tzrb.ini", section, key, control, save, value, reader});
  };
  // A warehouse is chosen by its name: the code box follows it (a code typed beside another
  // warehouse's name is refused).
  for (const char* key : {"是否固定仓库", "仓库名称", "仓库编号"}) {
    // The switch key belongs to the check box, while the name and the code both go to the name
    // box. Three keys for two sections make six options.
    const bool fixed = std::string_view(key) == "是否固定仓库";
    option("零售用户", key, fixed ? "确定仓库选择框" : "仓库名称组合框", "零售设置按钮", "1",
           "商品单据 销售出货仓库");
    option("采购用户", key, fixed ? "确定仓库选择框1" : "仓库名称组合框1", "零售设置按钮", "1",
           "商品单据 采购入库仓库");
  }
  option("采购控制", "直接入库", "直接入库选择框", "其他设置按钮", "", "商品单据 采购直接入库");
  option("仓库控制", "直接开单", "仓库开单选择框", "其他设置按钮", "", "商品单据 仓储单据的执行");
  // The horizontal axis carries the size heading and the vertical one the colour heading; swapping
  // the two keys would exchange the column titles of the document lines.
  option("标题控制", "横向", "横向编辑框", "其他设置按钮", "尺寸", "商品单据 颜色尺码列名");
  option("标题控制", "纵向", "纵向编辑框", "其他设置按钮", "颜色", "商品单据 颜色尺码列名");
  option("金额控制", "抹尾限额", "抹尾框", "其他设置按钮", "50", "结账 赠送与抹尾限额");
  option("商品单据", "单据编号", "单据编号方式", "其他设置按钮", "", "商品单据 自动编号");
  option("默认形式", "销售", "选择列表框1", "其他设置按钮", "0", "商品单据 默认单据类型");
  option("默认形式", "采购", "选择列表框2", "其他设置按钮", "0,1", "商品单据 默认单据类型");
  option("默认形式", "仓储", "选择列表框3", "其他设置按钮", "0,2", "商品单据 默认单据类型");
  // One grid serves two keys, names in column 0 and ratios in column 1, and the same button saves
  // both.
  option("金额控制", "货币名称", "货币表格", "其他设置按钮1", "0=美元", "商品单据 货币");
  option("金额控制", "货币比例", "货币表格", "其他设置按钮1", "1=7", "商品单据 货币");
  option("价格控制", "价格策略", "单选框2", "其他设置按钮2", "", "商品单据 价格策略");
}

void DocumentsModule::OpenDocumentSettings() {
  ++settings_calls_;
  rt::Tables().CloseAll();
  // The window is a local object, so its controls and the handlers bound to them exist only until
  // the modal call returns. If creation fails, nothing is shown.
  DocumentSettingsWindow window(*this);
  if (window.Create()) window.综合设置.ShowModal();
}

bool DocumentSettingsWindow::Create() {
  // The handler is attached before Create is called, since one attached afterwards would miss the
  // event. Within it the controls come first, because binding and loading both work on them.
  综合设置.On(rt::Event::kCreated, [this] {
    CreateControls();
    BindEvents();
    LoadDocumentSettings();
  });
  rt::FormOptions options;
  options.width = 700;
  options.height = 420;
  options.border = rt::FormBorder::kFixed;
  options.min_button = false;
  options.max_button = false;
  return 综合设置.Create("综合设置", "综合设置", options);
}

void DocumentSettingsWindow::CreateControls() {
  const rt::HWND form = 综合设置.Handle();
  标题标签.Create(form, "标题标签", 16, 8, 400, 28, "商品单据综合设置");
  标题标签.SetFont({.name = "宋体", .size = 14, .bold = true});
  图片框3.Create(form, "图片框3", 650, 4, 36, 36);
  高级选择夹1.Create(form, "高级选择夹1", 8, 44, 684, 368);
  // The tabs must exist before the page functions run, as each asks for its page's handle as the
  // parent of its controls. Their order has to agree with the settings_page indexes, or controls
  // would appear under the wrong caption.
  for (const char* caption : {"出货仓库设置", "单据综合设置", "货币单位设置", "销售价格模式"})
    高级选择夹1.AddTab(caption);
  CreateWarehousePage();
  CreateDocumentPage();
  CreateCurrencyPage();
  CreatePricingPage();
  // Every box keeps its text in the settings file: none reaches a table field.
  for (rt::EditBox* box : {&横向编辑框, &纵向编辑框}) MarkFieldless(*box, kIniSetting);
  for (rt::ComboBox* box : {&仓库名称组合框, &仓库编号组合框, &仓库名称组合框1, &仓库编号组合框1})
    MarkFieldless(*box, kIniSetting);
  // The limit and the ratio column are marked as figures, unlike the names and headings, which are
  // plain settings text.
  MarkFieldless(抹尾框, kFigureBox);
  MarkColumnFieldless(货币表格, 0, kIniSetting);
  MarkColumnFieldless(货币表格, 1, kFigureBox);
}

// The sales group and the purchase group have the same layout, the second 94 pixels lower, and one
// save button serves both.
void DocumentSettingsWindow::CreateWarehousePage() {
  const rt::HWND page = 高级选择夹1.PageHandle(settings_page::kWarehouses);
  确定仓库选择框.Create(page, "确定仓库选择框", 16, 16, 300, 24, "销售时是否固定出货仓库");
  captions_.Add(page, 16, 50, 200, "确定销售出货仓库名");
  仓库名称组合框.Create(page, "仓库名称组合框", 220, 48, 180, 24, rt::ComboStyle::kEditable);
  仓库编号组合框.Create(page, "仓库编号组合框", 410, 48, 100, 24, rt::ComboStyle::kEditable);
  确定仓库选择框1.Create(page, "确定仓库选择框1", 16, 110, 300, 24, "采购时是否固定入货仓库");
  captions_.Add(page, 16, 144, 200, "确定采购入库仓库名");
  仓库名称组合框1.Create(page, "仓库名称组合框1", 220, 142, 180, 24, rt::ComboStyle::kEditable);
  仓库编号组合框1.Create(page, "仓库编号组合框1", 410, 142, 100, 24, rt::ComboStyle::kEditable);
  零售设置按钮.Create(page, "零售设置按钮", kSaveX, kSaveY, 100, 28, "保存设置");
}

void DocumentSettingsWindow::CreateDocumentPage() {
  const rt::HWND page = 高级选择夹1.PageHandle(settings_page::kDocuments);
  captions_.Add(page, 16, 16, 160, "采购是否可以直接入库");
  直接入库选择框.Create(page, "直接入库选择框", 180, 14, 100, 24, "可");
  captions_.Add(page, 16, 46, 160, "仓库是否可以直接开单");
  仓库开单选择框.Create(page, "仓库开单选择框", 180, 44, 100, 24, "可");
  captions_.Add(page, 16, 76, 160, "赠送与抹尾限额");
  抹尾框.Create(page, "抹尾框", 180, 74, 120, 24);
  captions_.Add(page, 306, 76, 30, "元");
  captions_.Add(page, 16, 106, 160, "编号方式——>");
  单据编号方式.Create(page, "单据编号方式", 180, 104, 160, 24, "单据自动编号");
  // Column 3 of the lines shows the vertical axis (颜色), column 4 the horizontal one (尺码).
  captions_.Add(page, 16, 136, 160, "单据第3列表头命名");
  纵向编辑框.Create(page, "纵向编辑框", 180, 134, 160, 24);
  captions_.Add(page, 16, 166, 160, "单据第4列表头命名");
  横向编辑框.Create(page, "横向编辑框", 180, 164, 160, 24);
  captions_.Add(page, 360, 16, 140, "销售默认开单类型");
  选择列表框1.Create(page, "选择列表框1", 360, 38, 140, 90);
  选择列表框1.SetItems(kSalesTypes);
  captions_.Add(page, 510, 16, 140, "采购默认开单类型");
  选择列表框2.Create(page, "选择列表框2", 510, 38, 140, 90);
  选择列表框2.SetItems(kPurchaseTypes);
  captions_.Add(page, 360, 140, 140, "仓储默认开单类型");
  选择列表框3.Create(page, "选择列表框3", 360, 162, 140, 110);
  选择列表框3.SetItems(kStockTypes);
  其他设置按钮.Create(page, "其他设置按钮", kSaveX, kSaveY, 100, 28, "保存设置");
}

void DocumentSettingsWindow::CreateCurrencyPage() {
  const rt::HWND page = 高级选择夹1.PageHandle(settings_page::kCurrencies);
  货币表格.Create(page, "货币表格", 16, 16, 400, 300);
  // The grid handle comes from the control, so the columns can be set up only after the control
  // has been created.
  SetUpPairGrid(货币表格.Grid(), 180, 180);
  按钮9.Create(page, "按钮9", 440, 16, 100, 28, "添加行");
  按钮11.Create(page, "按钮11", 440, 56, 100, 28, "删除行");
  其他设置按钮1.Create(page, "其他设置按钮1", kSaveX, kSaveY, 100, 28, "保存设置");
}

void DocumentSettingsWindow::CreatePricingPage() {
  const rt::HWND page = 高级选择夹1.PageHandle(settings_page::kPricing);
  // The captions mirror how ReadDocumentSettings treats the strategy: the discount left to
  // permission, neither field editable, or both price and discount editable.
  单选框1.Create(page, "单选框1", 16, 24, 500, 24, "默认定价（标签价格+客户级别折扣+收银员权限控制）");
  单选框2.Create(page, "单选框2", 16, 64, 500, 24, "简单定价（标签价格）");
  单选框3.Create(page, "单选框3", 16, 104, 500, 24, "手工输入（自定单价+自定折扣）");
  其他设置按钮2.Create(page, "其他设置按钮2", kSaveX, kSaveY, 100, 28, "保存设置");
}

void DocumentSettingsWindow::BindEvents() {
  // Clicking drops the chosen warehouse whichever way the box changes, so unticking and ticking
  // again does not bring the earlier choice back.
  确定仓库选择框.On(rt::Event::kClick, [this] { EmptyPair(仓库名称组合框, 仓库编号组合框); });
  确定仓库选择框1.On(rt::Event::kClick, [this] { EmptyPair(仓库名称组合框1, 仓库编号组合框1); });
  for (auto [names, codes] :
       {std::pair{&仓库名称组合框, &仓库编号组合框}, {&仓库名称组合框1, &仓库编号组合框1}}) {
    // The pointers are captured by value because the loop's own variables are gone when the event
    // arrives; the boxes themselves are members of the window.
    names->On(rt::Event::kChosen, [names, codes] {
      const int index = names->ListIndex();
      // The same index names the same warehouse in both boxes because FillWarehouseLists adds a
      // name and a code for each row. Without a selection the code is left as it is. The link runs
      // one way: choosing a code does not change the name.
      if (index >= 0) codes->SetText(codes->ItemText(index));
    });
  }
  // The caption spells out the state, so it has to change with each click. The numbering box below
  // does the same with longer texts.
  for (rt::CheckBox* box : {&直接入库选择框, &仓库开单选择框})
    box->On(rt::Event::kClick, [box] { box->SetCaption(box->Value() ? "可" : "否"); });
  单据编号方式.On(rt::Event::kClick, [this] {
    单据编号方式.SetCaption(单据编号方式.Value() ? "单据自动编号" : "单据手工编号");
  });
  按钮9.On(rt::Event::kClick, [this] { rt::GridAppendRow(货币表格.Grid()); });
  按钮11.On(rt::Event::kClick, [this] {
    const rt::GridHandle grid = 货币表格.Grid();
    const int row = rt::GridCursorRow(grid);
    // Row 0 holds the titles and must not be deleted. With two currencies the row count is 3, so
    // only cursor rows 1 and 2 pass.
    if (row < 1 || row >= rt::GridRowCount(grid)) return;
    rt::GridDeleteRow(grid, row);
    // The rows below have moved up by one, so the same index now means the row that followed the
    // deleted one, and repeated clicks remove successive rows.
    rt::GridMoveCursor(grid, row, 0);
  });
  图片框3.On(rt::Event::kClick, [this] {
    // The help hook is optional; when none is set, the click does nothing.
    if (module_.Hooks().help_request) module_.Hooks().help_request("Tarvin软件说明书", 51);
  });
  其他设置按钮.On(rt::Event::kClick, [this] { SaveDocumentOptions(); });
  零售设置按钮.On(rt::Event::kClick, [this] { SaveWarehouseSettings(); });
  其他设置按钮1.On(rt::Event::kClick, [this] { SaveCurrencies(); });
  其他设置按钮2.On(rt::Event::kClick, [this] { SavePriceStrategy(); });
}

std::optional<WarehouseTable> DocumentSettingsWindow::ReadWarehouses() {
  // The password is kept in a named object because the loader receives only a view of it.
  const rt::ScopedSecret password = module_.TablePassword();
  const std::string path = rt::JoinPath(module_.Context().goods_folder, "cksz.edb");
  std::optional<WarehouseTable> warehouses = LoadWarehouseTable(path, password.View());
  // The message is shown here, so callers need only stop on an empty result. A table that loads
  // but has no rows is not a failure and passes without a message.
  if (!warehouses)
    rt::StandardMessageBox(UnreadText(TableUnread(path), "仓库不能列出"), rt::kBoxOk | rt::kBoxCritical, {},
                           综合设置.Handle());
  return warehouses;
}

std::optional<WarehouseTable> DocumentSettingsWindow::FillWarehouseLists() {
  // The lists are cleared before the table is read, so a failed read leaves them empty and no
  // warehouses from an earlier fill remain to be chosen.
  for (rt::ComboBox* box : {&仓库名称组合框, &仓库编号组合框, &仓库名称组合框1, &仓库编号组合框1})
    box->Clear();
  const std::optional<WarehouseTable> warehouses = ReadWarehouses();
  if (!warehouses) return warehouses;
  // Column 0 is the code and column 1 the name. All four boxes must receive an entry for every
  // row, even an empty one, because skipping one would shift the codes against the names. For
  // example, the third row is index 2 in each box.
  for (const WarehouseRow& row : *warehouses) {
    仓库名称组合框.AddItem(row[1]);
    仓库名称组合框1.AddItem(row[1]);
    仓库编号组合框.AddItem(row[0]);
    仓库编号组合框1.AddItem(row[0]);
  }
  // The table is handed back so that the caller can use the same records that filled the lists
  // without reading the file again.
  return warehouses;
}

}  // namespace tarvin
