/*
 * Builds and runs a window of three tabs: opening balances of general accounts, those of detail
 * accounts, and the details of counterparties. Create makes the controls, binds their events and
 * then loads the lists and grid titles. On the first two tabs a pair of radio buttons sets a
 * period kind together with the path of its table, and StoreFigures turns kind and page into the
 * form in which figures are stored. Choosing a period also empties the figures on show, because
 * they belong to the earlier choice.
 */
#include "accounting/ledgers/opening_balances_window.h"

#include "accounting/chart/accounting_units.h"
#include "accounting/ledgers/counterparty_info.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "dialogs/print_settings.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/win/win_types.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// The entry boxes at the foot of the first two pages are all placed from this height, so changing
// it moves both sets.
constexpr int kEntryTop = 470;

}  // namespace

OpeningBalancesWindow::OpeningBalancesWindow(ui::UiInstance& accounting_ui, AccountingModule& module)
    : ui_(accounting_ui), module_(module) {}

// The form is destroyed while its controls are still live members; their handlers hold a pointer
// to this object.
OpeningBalancesWindow::~OpeningBalancesWindow() { form.Destroy(); }

bool OpeningBalancesWindow::Create() {
  // Every page and control hangs on the form's handle, so a failure here ends before any of them
  // is made.
  if (!form.Create(kCaption, kCaption, {.width = kWidth, .height = kHeight})) return false;
  CreateControls();
  BindEvents();
  Load();
  return true;
}

void OpeningBalancesWindow::CreateControls() {
  会计设置选择夹.Create(form.Handle(), "会计设置选择夹", 4, 4, kWidth - 8, kHeight - 8);
  // The tabs must exist before the page builders ask for page handles 0 to 2, and their order
  // fixes which page gets which number. DeclareEntryFields comes last because it works on boxes
  // that the builders make.
  会计设置选择夹.AddTab("一级科目余额初始化");
  会计设置选择夹.AddTab("明细科目余额初始化");
  会计设置选择夹.AddTab("往来单位信息设置");
  CreateGlPage();
  CreateDetailPage();
  CreateCounterpartyPage();
  DeclareEntryFields();
}

void OpeningBalancesWindow::DeclareEntryFields() {
  for (rt::EditBox* box : {&编辑框4, &编辑框5, &编辑框31, &编辑框32, &编辑框6, &编辑框34, &编辑框35, &编辑框7,
                           &编辑框11, &编辑框12, &编辑框51, &编辑框52, &编辑框53})
    MarkFieldless(*box, kFigureBox);
  MarkFieldless(合计编辑框, kShownOnly);
  // The info boxes hold dwxx's fields 2 and 4 to 12, as SaveCounterpartyInfo writes them.
  const std::vector<rt::FieldDesc>& fields = CounterpartyInfoFields();
  // The index jumps by one after the first box: box 0 takes fields[1], box 1 takes fields[3] and
  // box 9 takes fields[11]. fields[2] has no box among these ten.
  for (int i = 0; i < 10; ++i)
    LimitToFields(*InfoBox(i), {{"hsk\\dwxx", fields, fields[i == 0 ? 1 : i + 2].name}});
  MarkFieldless(编辑框26, kSearchBox);
  MarkFieldless(编辑框27, kSearchBox);
  for (rt::ComboBox* box : {&组合框1, &组合框2}) MarkFieldless(*box, kSearchBox);
}

// Lays out the period row that the first two pages share. The names must come in the order prior
// button, year-to-date button, year box, its label, month box, its label, as they are matched by
// position alone.
void OpeningBalancesWindow::CreatePeriodRow(rt::HWND page, const PeriodRow& row,
                                            const std::array<const char*, 6>& names) {
  row.prior->Create(page, names[0], 8, 8, 96, 22, "上年结转数");
  row.this_year->Create(page, names[1], 106, 8, 200, 22, "本年元月-上月累计(不含上年)");
  row.year->Create(page, names[2], 312, 8, 56, 22);
  row.year_label->Create(page, names[3], 370, 10, 18, 20, "年");
  row.month->Create(page, names[4], 390, 8, 36, 22);
  row.month_label->Create(page, names[5], 428, 10, 18, 20, "月");
}

void OpeningBalancesWindow::CreateGlPage() {
  const rt::HWND page = 会计设置选择夹.PageHandle(0);
  CreatePeriodRow(page, {&上总单选框, &本总单选框, &编辑框4, &年标签4, &编辑框5, &月标签5},
                  {"上总单选框", "本总单选框", "编辑框4", "年标签4", "编辑框5", "月标签5"});
  按钮12.Create(page, "按钮12", 456, 6, 76, 26, "重新设置");
  按钮9.Create(page, "按钮9", 536, 6, 64, 26, "打开");
  按钮21.Create(page, "按钮21", 604, 6, 76, 26, "打印设置");
  按钮20.Create(page, "按钮20", 684, 6, 64, 26, "打印");
  上年借方表.Create(page, "上年借方表", 8, 40, 744, 420);
  // The arrows come in two pairs, one beside the top of the grid and one beside the bottom;
  // BindEvents gives both pairs the same two handlers.
  按钮23.Create(page, "按钮23", 758, 40, 16, 16, "↑");
  按钮24.Create(page, "按钮24", 758, 58, 16, 16, "↓");
  按钮25.Create(page, "按钮25", 758, 424, 16, 16, "↑");
  按钮26.Create(page, "按钮26", 758, 442, 16, 16, "↓");
  // The left set of boxes, closed by 按钮6, enters the asset side, and the right set, closed by 按钮7,
  // the liability side. Each set is debit, credit, balance from left to right.
  标签1.Create(page, "标签1", 8, kEntryTop + 2, 66, 20, "科目名称：");
  标签6.Create(page, "标签6", 74, kEntryTop + 2, 84, 20, "");
  编辑框31.Create(page, "编辑框31", 160, kEntryTop, 62, 22);
  编辑框32.Create(page, "编辑框32", 224, kEntryTop, 62, 22);
  编辑框6.Create(page, "编辑框6", 288, kEntryTop, 62, 22);
  按钮6.Create(page, "按钮6", 352, kEntryTop - 1, 40, 24, "添加");
  标签8.Create(page, "标签8", 398, kEntryTop + 2, 66, 20, "科目名称：");
  标签7.Create(page, "标签7", 464, kEntryTop + 2, 84, 20, "");
  编辑框34.Create(page, "编辑框34", 550, kEntryTop, 62, 22);
  编辑框35.Create(page, "编辑框35", 614, kEntryTop, 62, 22);
  编辑框7.Create(page, "编辑框7", 678, kEntryTop, 62, 22);
  按钮7.Create(page, "按钮7", 742, kEntryTop - 1, 40, 24, "添加");
  const int under = kEntryTop + 26;
  借方说明1.Create(page, "借方说明1", 160, under, 62, 36, "↑填写借方累计");
  贷方说明1.Create(page, "贷方说明1", 224, under, 62, 36, "↑填写贷方累计");
  余额说明1.Create(page, "余额说明1", 288, under, 62, 36, "↑自动计算余额");
  借方说明2.Create(page, "借方说明2", 550, under, 62, 36, "↑填写借方累计");
  贷方说明2.Create(page, "贷方说明2", 614, under, 62, 36, "↑填写贷方累计");
  余额说明2.Create(page, "余额说明2", 678, under, 62, 36, "↑自动计算余额");
}

void OpeningBalancesWindow::CreateDetailPage() {
  const rt::HWND page = 会计设置选择夹.PageHandle(1);
  CreatePeriodRow(page, {&上明单选框, &本明单选框, &编辑框11, &年标签11, &编辑框12, &月标签12},
                  {"上明单选框", "本明单选框", "编辑框11", "年标签11", "编辑框12", "月标签12"});
  按钮15.Create(page, "按钮15", 456, 6, 64, 26, "打开");
  // The arrays run in parallel, one index for each column. The first list picks the general
  // account; the other four show its details side by side, so one line across them is one detail
  // account.
  rt::Label* captions[] = {&一级标签, &二级标签, &借方标签, &贷方标签, &余额标签};
  rt::ListBox* lists[] = {&总账列表框, &明细列表框, &借方列表框, &贷方列表框, &余额列表框};
  const char* caption_names[] = {"一级标签", "二级标签", "借方标签", "贷方标签", "余额标签"};
  const char* list_names[] = {"总账列表框", "明细列表框", "借方列表框", "贷方列表框", "余额列表框"};
  const char* words[] = {"一级科目", "二级科目", "借方金额", "贷方金额", "余额"};
  const int lefts[] = {8, 162, 316, 440, 564};
  const int widths[] = {150, 150, 120, 120, 120};
  for (int i = 0; i < 5; ++i) {
    captions[i]->Create(page, caption_names[i], lefts[i], 40, widths[i], 20, words[i]);
    lists[i]->Create(page, list_names[i], lefts[i], 60, widths[i], 390);
  }
  按钮13.Create(page, "按钮13", 692, 60, 80, 26, "合计");
  合计编辑框.Create(page, "合计编辑框", 692, 90, 80, 22);
  标签35.Create(page, "标签35", 8, kEntryTop + 2, 150, 20, "填写借贷方数");
  编辑框51.Create(page, "编辑框51", 162, kEntryTop, 100, 22);
  编辑框52.Create(page, "编辑框52", 270, kEntryTop, 100, 22);
  编辑框53.Create(page, "编辑框53", 378, kEntryTop, 100, 22);
  分组框4.Create(page, "分组框4", 490, kEntryTop - 16, 190, 50, "");
  // These two buttons are children of the group box and not of the page, which makes them a set of
  // their own: ticking one leaves the period buttons at the top of the page alone. Their positions
  // count from the box's corner.
  单选框3.Create(分组框4.Handle(), "单选框3", 8, 20, 70, 22, "资产类");
  单选框4.Create(分组框4.Handle(), "单选框4", 82, 20, 100, 22, "负债权益类");
  按钮19.Create(page, "按钮19", 688, kEntryTop - 2, 84, 26, "添加修改");
}

void OpeningBalancesWindow::CreateCounterpartyPage() {
  const rt::HWND page = 会计设置选择夹.PageHandle(2);
  标签19.Create(page, "标签19", 8, 8, 150, 20, "一级科目：");
  往来列表.Create(page, "往来列表", 8, 30, 150, 330);
  组合框3.Create(page, "组合框3", 8, 368, 150, 22);
  按钮28.Create(page, "按钮28", 8, 396, 70, 26, "添加");
  按钮29.Create(page, "按钮29", 88, 396, 70, 26, "删除");
  标签30.Create(page, "标签30", 166, 8, 150, 20, "单位名称：");
  往来明细表框.Create(page, "往来明细表框", 166, 30, 150, 392);
  分组框10.Create(page, "分组框10", 326, 8, 452, 414, "");
  const rt::HWND group = 分组框10.Handle();
  const char* names[] = {"单位编码：",   "单位地址：",  "单位电话：",  "联系人：",    "联系人电话：",
                         "联系人手机：", "开户银行1：", "开户账号1：", "开户银行2：", "开户账号2："};
  const char* box_names[] = {"编辑框15", "编辑框17", "编辑框18", "编辑框19", "编辑框20",
                             "编辑框21", "编辑框22", "编辑框23", "编辑框24", "编辑框25"};
  // Caption, box name and InfoBox(i) are matched by index. The rows are 34 apart, so the tenth
  // starts at 20 + 34 * 9 = 326, above the buttons at 376.
  for (int i = 0; i < 10; ++i) {
    const int top = 20 + 34 * i;
    信息标签[i].Create(group, "信息标签" + std::to_string(i + 1), 10, top + 2, 90, 20, names[i]);
    InfoBox(i)->Create(group, box_names[i], 104, top, 336, 22);
  }
  按钮16.Create(group, "按钮16", 260, 376, 80, 28, "保存");
  按钮30.Create(group, "按钮30", 356, 376, 80, 28, "删除");
  // Editable, so the second term can be left out by emptying 组合框2.
  组合框1.Create(page, "组合框1", 326, 436, 110, 22, rt::ComboStyle::kEditable);
  编辑框26.Create(page, "编辑框26", 440, 436, 110, 22);
  组合框2.Create(page, "组合框2", 556, 436, 110, 22, rt::ComboStyle::kEditable);
  编辑框27.Create(page, "编辑框27", 670, 436, 108, 22);
  按钮17.Create(page, "按钮17", 326, 468, 80, 28, "查询");
  // Both combo boxes offer the same fields, so the two search terms can be combined freely.
  for (const std::string_view field : kCounterpartyLookupFields) {
    组合框1.AddItem(field);
    组合框2.AddItem(field);
  }
}

// Gives the ten info boxes a running index, which their names cannot do because the numbers go
// from 15 to 17. The order is the one the captions and DeclareEntryFields count on, and i must be
// 0 to 9.
rt::EditBox* OpeningBalancesWindow::InfoBox(int i) {
  rt::EditBox* boxes[] = {&编辑框15, &编辑框17, &编辑框18, &编辑框19, &编辑框20,
                          &编辑框21, &编辑框22, &编辑框23, &编辑框24, &编辑框25};
  return boxes[i];
}

void OpeningBalancesWindow::BindEvents() {
  for (rt::RadioButton* radio : {&上总单选框, &本总单选框})
    radio->On(rt::Event::kClick, [this] { ChooseGlPeriod(); });
  for (rt::RadioButton* radio : {&上明单选框, &本明单选框})
    radio->On(rt::Event::kClick, [this] { ChooseDetailPeriod(); });
  按钮9.On(rt::Event::kClick, [this] { OpenOpeningGrid(); });
  按钮12.On(rt::Event::kClick, [this] { ResetOpeningBalances(); });
  // The entry boxes follow the grid's cursor, however it was moved.
  上年借方表.On(rt::GridEvent(rt::kGridCursorMoved), [this] { ShowOpeningGridRow(); });
  for (rt::Button* up : {&按钮23, &按钮25}) up->On(rt::Event::kClick, [this] { RowUp(); });
  for (rt::Button* down : {&按钮24, &按钮26}) down->On(rt::Event::kClick, [this] { RowDown(); });
  // The balance is worked out when the focus reaches its box, because debit and credit stand
  // before it and have been passed by then.
  编辑框6.On(rt::Event::kGotFocus, [this] { AutoBalance(Side::kAsset); });
  编辑框7.On(rt::Event::kGotFocus, [this] { AutoBalance(Side::kLiability); });
  按钮6.On(rt::Event::kClick, [this] { AddGlOpening(Side::kAsset); });
  按钮7.On(rt::Event::kClick, [this] { AddGlOpening(Side::kLiability); });
  按钮21.On(rt::Event::kClick, [this] { OpeningPrintSettings(); });
  按钮20.On(rt::Event::kClick, [this] { PrintOpeningGrid(); });

  按钮15.On(rt::Event::kClick, [this] { ListOpeningGlAccounts(); });
  // While syncing_ is set, a change of selection does not start a new listing; the two
  // counterparty lists below keep the same rule.
  总账列表框.On(rt::Event::kChosen, [this] {
    if (!syncing_) ListDetailOpenings();
  });
  // The list pointer is captured by value because the loop variable is gone when the event comes.
  // It tells SyncDetailLists which of the four lists was clicked.
  for (rt::ListBox* list : {&明细列表框, &借方列表框, &贷方列表框, &余额列表框})
    list->On(rt::Event::kChosen, [this, list] { SyncDetailLists(*list); });
  编辑框53.On(rt::Event::kGotFocus, [this] { AutoBalanceDetail(); });
  按钮13.On(rt::Event::kClick, [this] { SumDetailBalances(); });
  按钮19.On(rt::Event::kClick, [this] { AddDetailOpening(); });

  往来列表.On(rt::Event::kChosen, [this] {
    if (!syncing_) ListCounterparties();
  });
  往来明细表框.On(rt::Event::kChosen, [this] {
    if (!syncing_) ShowCounterparty();
  });
  按钮28.On(rt::Event::kClick, [this] { AddCounterpartyAccount(); });
  按钮16.On(rt::Event::kClick, [this] { SaveCounterpartyInfo(); });
  按钮30.On(rt::Event::kClick, [this] { DeleteCounterpartyInfo(); });
  按钮29.On(rt::Event::kClick, [this] { DeleteCounterpartyAccount(); });
  按钮17.On(rt::Event::kClick, [this] { LookUpCounterpartyInfo(); });
  会计设置选择夹.On(rt::Event::kChosen, [this] {
    if (会计设置选择夹.CurrentTab() == 2) 按钮13.SetCaption("合计");
  });
  // Other keys pass through untouched; F1 is taken out of the event before help is asked for.
  form.On(rt::Event::kKeyDown, [this](rt::ControlEvent& event) {
    if (event.key != rt::VK_F1) return;
    event.key = 0;
    RequestHelp();
  });
}

void OpeningBalancesWindow::Load() {
  // Kind and table are cleared together, the same state ChoosePeriod leaves when neither button is
  // ticked.
  gl_kind_ = detail_kind_ = OpeningPeriodKind::kNone;
  gl_table_.clear();
  detail_table_.clear();
  const rt::GridHandle grid = 上年借方表.Grid();
  rt::GridSetColumnCount(grid, kGridColumns);
  // The single row holds the titles, and CutGridToTitles goes back to this same count.
  rt::GridSetRowCount(grid, 1);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, false);
  // Columns 0 to 3 are the asset side and 5 to 8 the liability side, with the blank column 4 as a
  // narrow strip between them. The titles on the right end in a space, so they differ as texts
  // from those on the left.
  const char* titles[kGridColumns] = {"资产类科目",      "借方额",  "贷方额",  "余额", "",
                                      "负债权益类科目 ", "借方额 ", "贷方额 ", "余额 "};
  // The shares add up to 0.97, which keeps the columns within the grid's width. Fractions are cut
  // off: at a width of 744 the first column gets 133, from 133.92.
  const double shares[kGridColumns] = {0.18, 0.10, 0.10, 0.10, 0.01, 0.18, 0.10, 0.10, 0.10};
  const int width = 上年借方表.Width();
  for (int c = 0; c < kGridColumns; ++c) {
    rt::GridSetCellText(grid, 0, c, titles[c]);
    rt::GridSetColumnWidth(grid, c, static_cast<int>(width * shares[c]));
  }
  rt::GridSetAlignment(grid, 0, 0, 0, kGridColumns - 1, 2);
  // Page 2's lists: the accounts that keep counterparties, and those that have data.
  // A table that cannot be read is said, not listed as one without accounts.
  const struct {
    const char* table;
    // Each entry sets either the combo box or the list box and leaves the other null, which lets
    // one loop fill both kinds.
    rt::ComboBox* combo;
    rt::ListBox* list;
    std::string_view unread;
  } lists[] = {{"slkm.edb", &组合框3, nullptr, kChartUnread},
               {"dwxx.edb", nullptr, &往来列表, kCounterpartiesUnread}};
  for (const auto& list : lists) {
    const std::string path = module_.UnitTable(list.table);
    const auto accounts = DistinctGeneralAccounts(module_, path);
    if (!accounts) {
      Say(UnreadText(TableUnread(path), list.unread), ui::kIconError);
      // The loop goes on, so one unreadable table does not keep the other list from being filled.
      continue;
    }
    for (const std::string& account : *accounts) {
      if (list.combo != nullptr) list.combo->AddItem(account);
      if (list.list != nullptr) list.list->AddItem(account);
    }
  }
  会计设置选择夹.SetCurrentTab(0);
}

void OpeningBalancesWindow::Say(std::string_view text, int icon) {
  ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = ui::kBoxConfirm, .icon = icon});
}

// Anything but the confirming answer counts as no.
bool OpeningBalancesWindow::Ask(std::string_view text) {
  return ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = ui::kBoxCancelConfirm}) ==
         ui::kAnswerConfirm;
}

void OpeningBalancesWindow::RequestHelp() { module_.Context().help.Request({"Tarvin软件说明书", 75}); }

// Leaves the title row alone. grid_period_ is dropped with the figures it described, so
// PrintOpeningGrid no longer compares it with the boxes.
void OpeningBalancesWindow::CutGridToTitles() {
  rt::GridSetRowCount(上年借方表.Grid(), 1);
  grid_period_.reset();
}

// Empties the page from the general accounts down. The directions go with the accounts they were
// read for, whereas ClearDetailEntry by itself leaves both in place.
void OpeningBalancesWindow::ClearDetailLists() {
  总账列表框.Clear();
  ClearDetailEntry();
  gl_account_directions_.clear();
}

void OpeningBalancesWindow::ClearDetailEntry() {
  for (rt::ListBox* list : {&明细列表框, &借方列表框, &贷方列表框, &余额列表框}) list->Clear();
  标签35.SetCaption("");
  for (rt::EditBox* box : {&编辑框51, &编辑框52, &编辑框53}) box->SetText("");
  detail_period_.reset();
}

// An empty result means the user has already been told and the focus is back in the box, so a
// caller only has to return. A figure of 0 is a value and must not be taken for a failure.
std::optional<double> OpeningBalancesWindow::ReadBox(rt::EditBox& box, FigureKind kind,
                                                     std::string_view label, std::optional<double> if_blank) {
  const TypedFigure figure = ReadTypedFigure(box.Text(), kind, if_blank);
  if (figure) return *figure;
  Say(TypedFigureRefusal(label, figure));
  box.SetFocus();
  return std::nullopt;
}

std::optional<std::pair<double, double>> OpeningBalancesWindow::ReadPeriod(rt::EditBox& year,
                                                                           rt::EditBox& month) {
  // The month is read only after the year has passed, so two bad entries give one message at a
  // time.
  const std::optional<double> y = ReadBox(year, FigureKind::kYear, "年度");
  if (!y) return std::nullopt;
  const std::optional<double> m = ReadBox(month, FigureKind::kMonth, "月份");
  if (!m) return std::nullopt;
  return std::pair{*y, *m};
}

// Y and M are today's year and month; this year to date ends with the month before, which in
// January is December of last year. The handler looks at both buttons of the pair, so the tick of
// one and the untick of the other may come in either order.
void OpeningBalancesWindow::ChoosePeriod(const rt::RadioButton& prior_button,
                                         const rt::RadioButton& this_year_button, rt::EditBox& year_box,
                                         rt::EditBox& month_box, std::string_view prior_table,
                                         OpeningPeriodKind& kind, std::string& table) {
  const rt::DateTime today = rt::Today();
  const bool prior = prior_button.Value();
  // Should both buttons read as ticked, the prior year decides for the moment; the event from the
  // other button then runs this again with the final state.
  if (prior || this_year_button.Value()) {
    // In March of year Y, this year to date gives Y and 2; in January it gives Y - 1 and 12. The
    // prior year gives Y - 1 and 12 in every month.
    const bool january = today.Month() == 1;
    kind = prior ? OpeningPeriodKind::kPriorYear : OpeningPeriodKind::kThisYear;
    // Prior-year figures have a balance table of their own, while this year's go among the
    // vouchers. Kind and table are therefore set together and must not drift apart.
    table = prior ? module_.UnitTable(prior_table) : module_.VoucherTablePath();
    year_box.SetText(std::to_string(prior || january ? today.Year() - 1 : today.Year()));
    month_box.SetText(prior || january ? "12" : std::to_string(today.Month() - 1));
  } else {
    kind = OpeningPeriodKind::kNone;
    table.clear();
    year_box.SetText("");
    month_box.SetText("");
  }
}

void OpeningBalancesWindow::ChooseGlPeriod() {
  ChoosePeriod(上总单选框, 本总单选框, 编辑框4, 编辑框5, "bb.edb", gl_kind_, gl_table_);
  // The rows still show the earlier choice's figures, so they go as soon as another period is
  // chosen.
  CutGridToTitles();
}

void OpeningBalancesWindow::ChooseDetailPeriod() {
  // The lists are emptied for the same reason as the grid on the first page: they were read from
  // the table of the earlier choice.
  ClearDetailLists();
  ChoosePeriod(上明单选框, 本明单选框, 编辑框11, 编辑框12, "mxbb.edb", detail_kind_, detail_table_);
}

// Page and kind together pick one of four forms: a balance for the prior year or a line for this
// year, each general or detail. Any kind but kPriorYear is stored as this year, so callers must
// rule out kNone first.
bool OpeningBalancesWindow::StoreFigures(OpeningPeriodKind kind, const std::string& table, bool detail_page,
                                         const OpeningFigures& figures, const OpeningStoreProbe& probe) {
  const bool prior = kind == OpeningPeriodKind::kPriorYear;
  const OpeningForm form_kind = detail_page ? (prior ? OpeningForm::kDetailBalance : OpeningForm::kDetailLine)
                                            : (prior ? OpeningForm::kGlBalance : OpeningForm::kGlLine);
  // A detail line has its own routine, which is not handed a table; the other three forms share
  // one and are written to the table given.
  const bool stored = form_kind == OpeningForm::kDetailLine
                          ? StoreDetailOpeningLine(module_, figures, probe)
                          : StoreOpeningFigures(module_, table, form_kind, figures, probe);
  if (stored) return true;
  // The failure is asked of the table that was meant to be written. For a detail line that is the
  // voucher table, whatever path the caller passed.
  const std::string written = form_kind == OpeningForm::kDetailLine ? module_.VoucherTablePath() : table;
  Say(FailureText(module_.TablesFailure({written}), "保存失败"), ui::kIconError);
  return false;
}

void OpeningBalancesWindow::OpeningPrintSettings() {
  // The section name 上年总账余额 ties three places together: these settings, the print below and the
  // options registered at the end. A change to one must be made in all of them.
  module_.Print().print_settings.PrintSettingsOpen(module_.UnitTable("zovo.ini"), "上年总账余额", " ", {},
                                                   print_widths_, {form.Handle(), 上年借方表.Grid()}, 1);
}

void OpeningBalancesWindow::PrintOpeningGrid() {
  // A page names the period of its figures: boxes retyped since 打开 open the grid again first.
  if (grid_period_) {
    // This check is skipped when grid_period_ is empty, as after CutGridToTitles. An unreadable
    // year or month stops the print, since ReadBox has already said why.
    const std::optional<std::pair<double, double>> typed = ReadPeriod(编辑框4, 编辑框5);
    if (!typed) return;
    if (*typed != *grid_period_) OpenOpeningGrid();
  }
  std::string title;
  std::string left;
  // The texts are taken after a possible reopening, so heading and figures name the same period.
  // Boxes holding 2023 and 12 give 结转年度：2023年12月 when the prior-year button is ticked.
  const std::string period = 编辑框4.Text() + "年" + 编辑框5.Text() + "月";
  // With neither button ticked, title and left-hand text both stay empty.
  if (上总单选框.Value()) {
    title = "上年总账科目余额结转表--上年初始化";
    left = "结转年度：" + period;
  } else if (本总单选框.Value()) {
    title = "本年上月总账科目实际发生额累计表";
    left = "结转月份：" + period;
  }
  module_.Print().table_print.TablePrintOpen(title, "", left, "", "核算单位：" + module_.Context().shop_name,
                                             2, form.Handle(), 上年借方表.Grid(), 1,
                                             module_.UnitTable("zovo.ini"), "上年总账余额");
}

void RegisterOpeningBalancesPrintOptions(SettingsOptionRegistry& registry) {
  // File, section and caption must match what the print settings window and the print use, or the
  // registered options would describe a different entry.
  dialogs::DeclarePrintSettingsOptions(registry, OpeningBalancesWindow::kCaption, "zovo.ini", "上年总账余额",
                                       std::string(OpeningBalancesWindow::kCaption) + " 打印");
}

}  // namespace tarvin
