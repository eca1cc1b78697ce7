/*
 * Builds and drives the finance document window. Create makes the form, attaches the drawn UI host
 * to it, then builds the controls, binds the events, declares the entry fields and loads lists and
 * defaults, each step resting on the ones before. After that events do the work: choosing a type
 * or party, searching, changing the date, and the three buttons. Read gathers the boxes into one
 * FinanceDocument. The chosen date sets year_table_, the year's table against which a made number
 * is checked.
 */
#include "finance_docs/finance_doc_window.h"

#include "accounting/chart/accounting_tables.h"
#include "core/entry_fields.h"
#include "core/settings_file.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_docs_entry.h"
#include "finance_docs/finance_figures.h"
#include "finance_docs/finance_report.h"
#include "finance_docs/finance_tables.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr int kBoxHeight = 22;
constexpr int kPanelTop = 129;
// The captions of the numbering check box by its state.
constexpr std::string_view kTypedNumbers = "手工编号";
constexpr std::string_view kMadeNumbers = "自动编号";

}  // namespace

// The menu hosts are dereferenced here, so finance_ui must have them before this window is
// constructed.
FinanceDocWindow::FinanceDocWindow(ui::UiInstance& finance_ui, FinanceDocumentsModule& module)
    : host(finance_ui.Ui(), *finance_ui.MenuHosts()),
      标签40(finance_ui.Ui()),
      numbering_check(finance_ui.Ui()),
      ui_(finance_ui),
      module_(module) {}

FinanceDocWindow::~FinanceDocWindow() {
  // The host and the elements must outlive the window's attachment.
  form.Destroy();
}

bool FinanceDocWindow::Create(rt::HWND owner) {
  // Nothing else is made when the form fails; everything below needs its handle.
  if (!form.Create("财务单据", "财务单据",
                   {.x = 50,
                    .y = 50,
                    .width = kWidth,
                    .height = kHeight,
                    .border = rt::FormBorder::kFixed,
                    .max_button = false,
                    .owner = owner}))
    return false;
  std::string skin;
  rt::ReadFileBytes(FinanceSkinPath(module_.Context().program_folder), skin);
  host.Attach(
      form.Handle(),
      {.skin = skin, .theme_colour = 0xFFFFFF, .frame_bits = ui::kFrameCloseButton | 64, .skin_stretch = 1});
  // The click changes the caption alone. 单据编号框 becomes writable or read-only when it next gets the
  // focus, through ApplyNumberingMode. Numbered() true means that the user types the number.
  host.OnClick([this](std::int32_t, std::int32_t key) {
    if (key == numbering_check.Key())
      numbering_check.Caption(std::string(Numbered() ? kTypedNumbers : kMadeNumbers));
  });
  // The order matters: events and field limits are put on controls that must exist by then, and
  // Load fills those same controls.
  CreateControls();
  BindEvents();
  DeclareEntryFields();
  Load();
  host.RedrawElement();
  return true;
}

void FinanceDocWindow::CreateControls() {
  const rt::HWND w = form.Handle();
  标签40.Create(
      w, "财务管理单据", 362, 16, 300, 44,
      {.text_colour = ui::ColorToArgb(0x000000, 230), .font_size = 20.0f, .font_style = 1, .alignment = 4});
  标签1.Create(w, "标签1", 16, 84, 68, 18, "*单据类别", {.transparent = true});
  单据类型选择框.Create(w, "单据类型选择框", 84, 80, 140, kBoxHeight);
  单据类型选择框.SetItems(FinanceTypeItems());
  const rt::EditOptions fixed{.read_only = false};
  年编辑框.Create(w, "年编辑框", 236, 80, 48, kBoxHeight, "", fixed);
  year_label.Create(w, "年标签", 286, 84, 16, 18, "年", {.transparent = true});
  月编辑框.Create(w, "月编辑框", 304, 80, 30, kBoxHeight, "", fixed);
  month_label.Create(w, "月标签", 336, 84, 16, 18, "月", {.transparent = true});
  日编辑框.Create(w, "日编辑框", 354, 80, 30, kBoxHeight, "", fixed);
  day_label.Create(w, "日标签", 386, 84, 16, 18, "日", {.transparent = true});
  // The date parts take no typing; SetDocumentDate fills them from 日期框, which keeps them in step
  // with year_table_.
  for (rt::EditBox* box : {&年编辑框, &月编辑框, &日编辑框}) box->SetEnabled(false);
  日期框.Create(w, "日期框", 406, 80, 100, kBoxHeight);
  标签16.Create(w, "标签16", 512, 84, 30, 18, "NO：", {.transparent = true});
  单据编号框.Create(w, "单据编号框", 542, 80, 86, kBoxHeight);
  外形框1.Create(w, "外形框1", 16, 120, 984, 72, "");
  CreatePanels();
  // The search list is a child of the form, not of 图片框4, so it can reach below that panel's 56
  // pixels. Its left edge, 94, is the panel's 24 plus the name box's 70, which lines the two up.
  列表框1.Create(w, "列表框1", 94, 168, 220, 184);
  列表框1.SetVisible(false);
  对账信息框.Create(w, "对账信息框", 16, 192, 768, 240, "", {.kind = rt::EditKind::kMultiLine});
  查询显示器1.Create(w, "查询显示器1", 16, 192, 984, 240);
  // The viewer shows the document as it prints; the reconciliation text it carries lies under it.
  查询显示器1.BringToFront();
  列表框1.BringToFront();
  CreateFooter();
  for (rt::EditBox* hidden : {&单位编号框, &上次单据框, &上次金额框, &累计对账框}) hidden->SetVisible(false);
}

void FinanceDocWindow::CreatePanels() {
  const rt::HWND w = form.Handle();
  const rt::LabelOptions caption{.transparent = true};
  // Controls made on a panel are placed relative to it: 单位名称框 at 70, 28 stands at 94, 157 on the
  // form. Moving a panel therefore moves its contents, but not 列表框1.
  图片框4.Create(w, "图片框4", 24, kPanelTop, 300, 56);
  const rt::HWND p4 = 图片框4.Handle();
  标签10.Create(p4, "标签10", 0, 4, 70, 18, "金额", caption);
  实际发生金额.Create(p4, "实际发生金额", 70, 0, 100, kBoxHeight);
  标签14.Create(p4, "标签14", 174, 4, 60, 18, "元", caption);
  标签2.Create(p4, "标签2", 0, 32, 70, 18, "*单位名称", caption);
  单位名称框.Create(p4, "单位名称框", 70, 28, 220, kBoxHeight, rt::ComboStyle::kEditable);
  // The search box has the same place and size as 单位名称框, and the two take turns: a double click on
  // the name box hides it and shows this one.
  编辑框1.Create(p4, "编辑框1", 70, 28, 220, kBoxHeight);
  编辑框1.SetVisible(false);

  图片框2.Create(w, "图片框2", 332, kPanelTop, 90, 56);
  标签12.Create(图片框2.Handle(), "标签12", 0, 4, 88, 18, "资金类型", caption);
  // Lies in the same spot as 组合框6 and stays hidden; it holds the fund account, which Read takes
  // from here.
  资金科目框.Create(图片框2.Handle(), "资金科目框", 0, 26, 88, kBoxHeight);
  组合框6.Create(图片框2.Handle(), "组合框6", 0, 26, 88, kBoxHeight);
  组合框6.SetItems({"现金", "银行存款", "支票", "其他"});
  资金科目框.SetVisible(false);
  // Shares its rectangle with 图片框2, so the two must not be shown together. No entry of the type
  // table sets both fund_type_panel and expense_panels; a new type has to keep to that.
  图片框1.Create(w, "图片框1", 332, kPanelTop, 90, 56);
  标签4.Create(图片框1.Handle(), "标签4", 0, 4, 88, 18, "资金平衡", caption);
  资金平衡框.Create(图片框1.Handle(), "资金平衡框", 0, 26, 88, kBoxHeight);
  资金平衡框.SetItems({"有应退回款", "还应付给"});
  图片框3.Create(w, "图片框3", 424, kPanelTop, 120, 56);
  标签13.Create(图片框3.Handle(), "标签13", 0, 4, 118, 18, "银行账号", caption);
  银行账号框.Create(图片框3.Handle(), "银行账号框", 0, 26, 118, kBoxHeight, rt::ComboStyle::kEditable);
  图片框5.Create(w, "图片框5", 546, kPanelTop, 450, 56);
  const rt::HWND p5 = 图片框5.Handle();
  标签5.Create(p5, "标签5", 0, 4, 90, 18, "抵作费用金额", caption);
  费用金额框.Create(p5, "费用金额框", 90, 0, 90, kBoxHeight);
  标签15.Create(p5, "标签15", 184, 4, 20, 18, "元", caption);
  标签3.Create(p5, "标签3", 0, 32, 90, 18, "*费用科目", caption);
  费用明细科目框.Create(p5, "费用明细科目框", 90, 28, 200, kBoxHeight, rt::ComboStyle::kEditable);
  // A new window has no type chosen yet, so the panels that depend on the type start out of sight.
  for (rt::Panel* hidden : {&图片框2, &图片框1, &图片框3, &图片框5}) hidden->SetVisible(false);
}

void FinanceDocWindow::CreateFooter() {
  const rt::HWND w = form.Handle();
  const rt::LabelOptions caption{.transparent = true};
  外形框4.Create(w, "外形框4", 16, 432, 984, 72, "");
  purpose_label.Create(w, "用途标签", 24, 448, 36, 18, "用途", caption);
  用途框.Create(w, "用途框", 60, 444, 220, kBoxHeight);
  remark_label.Create(w, "备注标签", 290, 448, 36, 18, "备注", caption);
  备注框.Create(w, "备注框", 326, 444, 220, kBoxHeight);
  department_label.Create(w, "部门标签", 556, 448, 36, 18, "部门", caption);
  部门框.Create(w, "部门框", 592, 444, 120, kBoxHeight);
  attachments_label.Create(w, "附件标签", 722, 448, 36, 18, "附件", caption);
  附件框.Create(w, "附件框", 758, 444, 60, kBoxHeight);
  accountant_label.Create(w, "会计标签", 24, 476, 80, 18, "会计（主管）", caption);
  会计框.Create(w, "会计框", 104, 472, 100, kBoxHeight, rt::ComboStyle::kEditable);
  cashier_label.Create(w, "出纳标签", 214, 476, 30, 18, "出纳", caption);
  出纳框.Create(w, "出纳框", 244, 472, 100, kBoxHeight, rt::ComboStyle::kEditable);
  auditor_label.Create(w, "审核标签", 354, 476, 70, 18, "审核(证明)", caption);
  审核框.Create(w, "审核框", 424, 472, 100, kBoxHeight, rt::ComboStyle::kEditable);
  handler_label.Create(w, "经手标签", 534, 476, 60, 18, "经手员工", caption);
  经手框.Create(w, "经手框", 594, 472, 100, kBoxHeight, rt::ComboStyle::kEditable);
  maker_label.Create(w, "制单人标签", 704, 476, 50, 18, "制单人", caption);
  制单人框.Create(w, "制单人框", 754, 472, 100, kBoxHeight);
  按钮2.Create(w, "按钮2", 640, 516, 100, 32, "开单");
  按钮5.Create(w, "按钮5", 760, 516, 100, 32, "打印");
  // This caption is provisional: Load sets it again by the module's mode.
  按钮4.Create(w, "按钮4", 880, 516, 100, 32, "保存");
  // The last four boxes are never laid out for the eye: they carry party values as text until Read
  // collects them, and CreateControls hides them once the footer is made.
  单位编号框.Create(w, "单位编号框", 0, 0, 10, 10);
  上次单据框.Create(w, "上次单据框", 0, 0, 10, 10);
  上次金额框.Create(w, "上次金额框", 0, 0, 10, 10);
  累计对账框.Create(w, "累计对账框", 0, 0, 10, 10);
}

void FinanceDocWindow::BindEvents() {
  using rt::Event;
  单据类型选择框.On(Event::kChosen, [this] { SelectFinanceDocType(单据类型选择框.ListIndex()); });
  单据类型选择框.On(Event::kDropDown, [this] { CloseSearch(); });
  单据类型选择框.On(Event::kEnter, [this] { 实际发生金额.SetFocus(); });
  // ChooseParty counts from 1: the first item, index 0, arrives as 1, and no selection, -1,
  // arrives as 0.
  单位名称框.On(Event::kChosen, [this] { ChooseParty(单位名称框.ListIndex() + 1); });
  单位名称框.On(Event::kEnter, [this] { OpenPartySearch(); });
  单位名称框.On(Event::kDoubleClick, [this] {
    // Emptying the search box cannot start a search, since its change handler ignores an empty
    // text.
    编辑框1.SetText("");
    编辑框1.SetVisible(true);
    编辑框1.SetFocus();
    单位名称框.SetVisible(false);
  });
  // The lists are read again as they drop down: a party or employee renamed or deleted elsewhere
  // since the window opened is offered as stored now.
  单位名称框.On(Event::kDropDown, [this] { RelistTypeNames(); });
  // A drop-down on any of the four reads the roster again for all of them, and with it the other
  // name lists of ReadNameLists.
  for (rt::ComboBox* box : {&经手框, &会计框, &出纳框, &审核框})
    box->On(Event::kDropDown, [this] { ReadNameLists(); });
  编辑框1.On(Event::kChanged, [this] {
    if (!编辑框1.Text().empty()) FilterPartySearch();
  });
  // Enter goes to the list and selects its first hit, so a second Enter takes that hit. With no
  // hits the list gets the focus without a selection.
  编辑框1.On(Event::kEnter, [this] {
    列表框1.SetFocus();
    if (列表框1.Count() > 0) 列表框1.SetListIndex(0);
  });
  编辑框1.On(Event::kDoubleClick, [this] { CloseSearch(); });
  // Shared by Enter and double click in the list. The name is copied out before CloseSearch, so it
  // does not depend on what closing does to the list; without a selection the search just closes.
  const auto pick = [this] {
    const int index = 列表框1.ListIndex();
    const std::string name = index < 0 ? std::string() : 列表框1.ItemText(index);
    CloseSearch();
    if (!name.empty()) PickSearchedParty(name);
  };
  列表框1.On(Event::kEnter, pick);
  列表框1.On(Event::kDoubleClick, pick);
  组合框6.On(Event::kChosen, [this] { ChooseFundType(组合框6.ListIndex()); });
  资金平衡框.On(Event::kChosen, [this] { ChooseFundBalance(资金平衡框.ListIndex()); });
  // The accounts are read at each drop-down, so one added meanwhile is offered. After a failed
  // read the message comes first, and the box then gets whatever the read put into the list.
  银行账号框.On(Event::kDropDown, [this] {
    const rt::ScopedSecret password = module_.TablePassword();
    std::vector<std::string> accounts;
    SayUnread(DetailAccounts(rt::JoinPath(module_.Context().accounting_folder, "slkm.edb"), password.View(),
                             "银行存款", accounts),
              "银行账户不能列出");
    银行账号框.SetItems(accounts);
    // Adds to the accounts offered earlier and removes none, so an account picked from a previous
    // list still counts as offered.
    offered_accounts_.insert(accounts.begin(), accounts.end());
  });
  日期框.On(Event::kChanged, [this] { SetDocumentDate(日期框.Value()); });
  // The check box may have been clicked since the last visit, so the mode is applied again on
  // entry.
  单据编号框.On(Event::kGotFocus, [this] { ApplyNumberingMode(); });
  按钮2.On(Event::kClick, [this] { FinanceReceiptText(); });
  按钮5.On(Event::kClick, [this] { PrintPreview(); });
  按钮4.On(Event::kClick, [this] { FinanceSaveDispatch(); });
  // The report asks the window for its data through these two calls, so they are connected before
  // Load starts the viewer.
  report_.ConnectEvents({[this] { ReportInit(); }, [this] { ReportFetch(); }});
}

// Sets the opening state in an order that counts: the numbering check box before
// ApplyNumberingMode, which depends on it, and the date before the test for the year's table. A
// missing table, list or template is reported, and the window opens all the same.
void FinanceDocWindow::Load() {
  const SharedContext& context = module_.Context();
  {
    // The settings password lives only in this block and is gone before the tables are opened with
    // their own.
    const rt::ScopedSecret settings = module_.SettingsPassword();
    // The settings window 商品单据综合设置 writes the numbering as [商品单据] 单据编号: "真" numbers
    // automatically, and is the default.
    const bool automatic =
        ReadIniValue(module_.SettingsFile(), settings.View(), "商品单据", "单据编号", "真") == "真";
    // State 0 is automatic and 1 is typed, the same pairing of captions as in the click handler.
    // Any stored value other than "真" gives typed numbers.
    numbering_check.Create(form.Handle(), automatic ? kMadeNumbers : kTypedNumbers, 632, 80, 152, 16,
                           automatic ? 0 : 1);
    标签14.SetCaption(CurrencyUnitLabel(
        ReadIniValue(module_.SettingsFile(), settings.View(), "金额控制", "货币名称", "元"),
        ReadIniValue(module_.SettingsFile(), settings.View(), "金额控制", "货币比例", "1")));
  }
  ApplyNumberingMode();
  制单人框.SetText(context.operator_name);
  const rt::DateTime today = rt::Today();
  日期框.SetValue(today);
  // Called directly, so the date boxes and year_table_ are set whether or not setting the value
  // raises the change event. The check on the next line needs year_table_.
  SetDocumentDate(today);
  if (!rt::FileExists(year_table_)) Say({"数据库尚未建立1"});
  if (!rt::FileExists(rt::JoinPath(context.accounting_folder, "pz.edb"))) Say({"数据库尚未建立2"});

  ReadNameLists();

  单据类型选择框.SetToolTip("这是操作的第一步，选择其中某一项");
  按钮2.SetToolTip("在选择和填列全部数据后进行操作");
  单据编号框.SetToolTip("系统自动填写不能手动填写");
  按钮4.SetCaption(module_.Mode() == FinanceDocMode::kVoucherMaking ? "制作凭证" : "保存");

  // No type is chosen yet, so the viewer starts on the payment form; the template is loaded before
  // the report is handed over.
  if (const TemplateLoad load = LoadFinanceForm(context.program_folder, report_, FinanceForm::kPaymentForm);
      !load)
    Say({load.Reason(), rt::kBoxExclamation});
  查询显示器1.SetReport(&report_);
  查询显示器1.Start();
}

// Reads the people and party lists afresh, at load and whenever one of the four people boxes drops
// down. Each list is reported on its own, so one unreadable table does not keep the others from
// being read.
void FinanceDocWindow::ReadNameLists() {
  const SharedContext& context = module_.Context();
  const rt::ScopedSecret password = module_.TablePassword();
  const std::string roster = rt::JoinPath(context.personnel_folder, "hmc.edb");
  std::vector<std::string> names;
  const ReadResult roster_read = RosterNames(roster, password.View(), names);
  SayUnread(roster_read, "经手人名单不能列出");
  // The items change under a box that may already hold a name, and that text has to survive the
  // refresh.
  for (rt::ComboBox* box : {&经手框, &会计框, &出纳框, &审核框}) SetItemsKeepingText(*box, names);
  // The set only grows: a name offered once stays in it even when a later read no longer finds it.
  offered_people_.insert(names.begin(), names.end());
  // Customers, suppliers and other receivables are read in business mode only; in another mode
  // these three members are left as they were.
  if (module_.Mode() == FinanceDocMode::kBusiness) {
    SayUnread(
        LoadPartyNameList(rt::JoinPath(module_.SupplierFolder(), "gysz.edb"), password.View(), suppliers_),
        "供应商名单不能列出");
    SayUnread(
        LoadPartyNameList(rt::JoinPath(context.customer_folder, "khsz.edb"), password.View(), customers_),
        "客户名单不能列出");
    SayUnread(
        LoadPartyNameList(rt::JoinPath(module_.SupplierFolder(), "yssz.edb"), password.View(), receivables_),
        "往来单位名单不能列出");
  }
  const ReadResult staff =
      LoadStaffList(roster, rt::JoinPath(module_.ProgramArea("lsk"), "cwlsk.edb"), password.View(), staff_);
  // A roster that cannot be read is said once, above.
  if (roster_read) SayUnread(staff, "职工名单不能列出");
}

// The number can be edited only in typed mode; in automatic mode the box is read-only.
void FinanceDocWindow::ApplyNumberingMode() { 单据编号框.SetReadOnly(!Numbered()); }

void FinanceDocWindow::SetDocumentDate(const rt::DateTime& date) {
  // The number 开单 made names its day: while it is on screen unsaved, it is made again for the new
  // date. A typed number, or one saved under the old date (in the old date's table), stays.
  bool renumber = !Numbered() && !made_number_.empty() && 单据编号框.Text() == made_number_;
  if (renumber) {
    const rt::ScopedSecret password = module_.TablePassword();
    // Must run before year_table_ changes below: the made number belongs to the old date, so the
    // old year's table is the one to ask. Moving from December to January would otherwise look in
    // the wrong year.
    renumber = !FinanceNumberStored(year_table_, password.View(), made_number_);
  }
  // The parts are written without leading zeros: 5 March 2008 gives 2008, 3 and 5, and
  // FinanceDocNumberText does the padding to 0305.
  年编辑框.SetText(std::to_string(date.Year()));
  月编辑框.SetText(std::to_string(date.Month()));
  日编辑框.SetText(std::to_string(date.Day()));
  year_table_ = FinanceYearTablePath(module_.FinanceFolder(), 年编辑框.Text());
  // Comes last, when the boxes and year_table_ already stand at the new date.
  if (renumber) MakeNumber(date);
}

// Silent after a good read, so callers can wrap a read in it without testing the result first.
void FinanceDocWindow::SayUnread(const ReadResult& read, std::string_view words) {
  if (!read) Say({UnreadText(read, words), rt::kBoxExclamation});
}

// Shows a message in one of two styles, chosen by finance_box; both belong to this form. Only the
// standard box adds the OK button flag to the icon.
void FinanceDocWindow::Say(const FinanceMessage& message) {
  if (message.finance_box) {
    ui::ShowMessageBox(ui_.Ui(), form.Handle(), message.text, {.kind = 0, .icon = message.icon});
    return;
  }
  rt::StandardMessageBox(message.text, rt::kBoxOk | message.icon, {}, form.Handle());
}

void FinanceDocWindow::DeclareEntryFields() {
  const std::string table = FinanceTableSchemaPath();
  const std::vector<rt::FieldDesc>& fields = FinanceDocumentFields();
  // The number is the voucher lines' 单据编号 too.
  const std::vector<rt::FieldDesc>& lines = VoucherLineFields();
  // The number is stored in two tables, so both fields are named as limits for what can be typed.
  LimitToFields(单据编号框, {{table, fields, "单据号"}, {"hsk\\pz", lines, "单据编号"}});
  // The people and notes are joined into 综合, the reconciliation into 内容.
  for (rt::EditBox* box : {&用途框, &备注框, &部门框, &制单人框})
    LimitToFields(*box, {{table, fields, "综合"}});
  LimitToFields(对账信息框, {{table, fields, "内容"}});
  for (rt::ComboBox* box : {&会计框, &出纳框, &审核框, &经手框})
    LimitToFields(*box, {{table, fields, "综合"}});
  // The party is the record's name and its voucher line's detail account; a bank account or an
  // expense item is a detail account alone.
  LimitToFields(单位名称框, {{table, fields, "单位名"}, {"hsk\\pz", lines, "明细科目"}});
  for (rt::ComboBox* box : {&银行账号框, &费用明细科目框})
    LimitToFields(*box, {{"hsk\\pz", lines, "明细科目"}});
  for (rt::EditBox* box : {&年编辑框, &月编辑框, &日编辑框, &实际发生金额, &费用金额框, &附件框})
    MarkFieldless(*box, kFigureBox);
  MarkFieldless(编辑框1, kSearchBox);
  // Hidden holders of what a choice of party or fund type brings.
  for (rt::EditBox* box : {&资金科目框, &单位编号框, &上次单据框, &上次金额框, &累计对账框})
    MarkFieldless(*box, kShownOnly);
}

// Takes a snapshot of the window without changing it. List positions are passed on raw, so
// type_index may be a separator or no selection, for which FinanceTypeAt gives null.
FinanceDocument FinanceDocWindow::Read() const {
  FinanceDocument d;
  d.type_index = 单据类型选择框.ListIndex();
  d.type_text = 单据类型选择框.Text();
  d.year = 年编辑框.Text();
  d.month = 月编辑框.Text();
  d.day = 日编辑框.Text();
  d.date = 日期框.Value();
  d.number = 单据编号框.Text();
  d.name = 单位名称框.Text();
  d.amount = 实际发生金额.Text();
  d.expense_amount = 费用金额框.Text();
  d.expense_account = 费用明细科目框.Text();
  d.fund_type = 组合框6.ListIndex();
  d.fund_account = 资金科目框.Text();
  d.bank_account = 银行账号框.Text();
  d.balance_choice = 资金平衡框.ListIndex();
  d.party_code = 单位编号框.Text();
  d.last_number = 上次单据框.Text();
  d.last_balance = 上次金额框.Text();
  d.new_balance = 累计对账框.Text();
  d.reconciliation = 对账信息框.Text();
  d.purpose = 用途框.Text();
  d.remark = 备注框.Text();
  d.department = 部门框.Text();
  d.attachments = 附件框.Text();
  d.accountant = 会计框.Text();
  d.cashier = 出纳框.Text();
  d.auditor = 审核框.Text();
  d.handler = 经手框.Text();
  d.maker = 制单人框.Text();
  // Needs the figures filled in above, and works on the copy: the boxes keep the text as it was
  // typed.
  PlainFinanceFigures(d);
  return d;
}

// Returns a reference to a member that ReadNameLists fills again, so the contents can change at
// the next drop-down; copy what must last.
const FinanceNameList& FinanceDocWindow::NameListOf(FinanceNameSource source) const {
  switch (source) {
    case FinanceNameSource::kCustomers:
      return customers_;
    case FinanceNameSource::kSuppliers:
      return suppliers_;
    case FinanceNameSource::kOtherReceivables:
      return receivables_;
    // Covers kStaff and also kBankAccounts and kExpenseAccounts, which get the staff list from
    // here.
    default:
      return staff_;
  }
}

}  // namespace tarvin
