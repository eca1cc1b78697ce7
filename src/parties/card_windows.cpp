/*
 * Manages the stored value cards kept in the customer table: lists them, opens a card, changes its
 * password, adds to its balance, and prints receipts and the list. Customer records fill the grid,
 * the grid's current row fills the boxes, and the top-up window copies that same row when it is
 * created. CardOpen, CardPasswordChange and CardTopUp do the writing, and their outcomes are
 * turned into messages here. 组合框1 holds customer names and the hidden 列表框1 their numbers, so the
 * two are filled and cleared together and one index serves both.
 */
#include "parties/card_windows.h"

#include <tuple>

#include "core/entry_fields.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/rights.h"
#include "core/typed_figure.h"
#include "dialogs/window_routines.h"
#include "goods/goods_grid_helpers.h"
#include "parties/party_tables.h"
#include "parties/party_windows.h"
#include "parties/stored_value_cards.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace cf = customer_field;

namespace {

constexpr int kCardColumns = 5;
// Counted from 0, so this is the fourth column. It must match the position of 密码 in the titles
// that Create writes.
constexpr int kPasswordColumn = 3;
constexpr int kBoxHeight = 22;

// A receipt roll: 80 mm wide, in tenths of a millimetre.
constexpr double kReceiptWidth = 800;
// With margins of 4 mm on each side, the 80 by 120 mm paper leaves 72 by 112 mm for text.
constexpr double kReceiptHeight = 1200;
constexpr double kReceiptMargin = 40;

// The mask is the same for whatever is stored, so neither the hash nor its length shows. An empty
// cell means that no password is set.
std::string ShownPassword(const std::string& stored) {
  return stored.empty() ? std::string() : std::string(kMaskedPassword);
}

// Starts from the general message of the outcome and replaces it where the result carries more
// detail. For a bad amount or when no number is left, result.error already is the whole message.
// An empty text shows no box.
void ShowOutcome(const CardResult& result, rt::HWND owner) {
  std::string text = CardMessageOf(result.outcome);
  if (result.outcome == CardOutcome::kTooLong) text = TooLongMessage(result.too_long);
  if (result.outcome == CardOutcome::kWriteFailed) text = FailureText(result.error, "保存失败");
  if (result.outcome == CardOutcome::kBadAmount || result.outcome == CardOutcome::kNoNumberLeft)
    text = result.error;
  if (!text.empty()) rt::StandardMessageBox(text, rt::kBoxOk, {}, owner);
}

}  // namespace

// The first line is the heading: PrintReceipt sets it larger and bold and also names the print job
// after it. Keep it first when adding lines.
std::vector<std::string> CardOpeningReceipt(const rt::DateTime& when, std::string_view holder,
                                            std::string_view card_number, std::string_view balance,
                                            std::string_view operator_name, std::string_view unit) {
  return {"储值卡开户收据",
          "开户日期：" + when.ToText(),
          "开户人：" + std::string(holder),
          "卡号：" + std::string(card_number),
          "当前余额：" + std::string(balance),
          "收款人：" + std::string(operator_name),
          "收款单位：" + std::string(unit)};
}

// The day is the one picked in the top-up window, whereas the opening receipt carries the moment
// of printing.
std::vector<std::string> CardTopUpReceipt(const rt::DateTime& day, std::string_view holder,
                                          std::string_view card_number, std::string_view amount,
                                          std::string_view balance, std::string_view operator_name,
                                          std::string_view unit) {
  return {"储值卡充值收据",
          "充值日期：" + day.ToText(),
          "持卡人：" + std::string(holder),
          "卡号：" + std::string(card_number),
          "充值金额：" + std::string(amount) + "元",
          "当前余额：" + std::string(balance) + "元",
          "收款人：" + std::string(operator_name),
          "收款单位：" + std::string(unit)};
}

bool PrintReceipt(rt::print::Printer& printer, const std::vector<std::string>& lines, rt::HWND owner) {
  printer.SetJobName(lines.empty() ? std::string() : lines.front());
  // The paper has to be defined before StartJob asks for it, and the two names must agree.
  printer.DefineCustomPaper("收据", kReceiptWidth, kReceiptHeight, kReceiptMargin, kReceiptMargin,
                            kReceiptMargin, kReceiptMargin);
  printer.StartJob(false, "收据", 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    printer.SetFont("宋体", i == 0 ? 12 : 9);
    // Set on each pass, so the heading's bold is switched off again for the second line.
    printer.SetBold(i == 0);
    printer.WriteLine(lines[i]);
  }
  const bool printed = printer.EndJob();
  return dialogs::SayIfUnprinted(printed, printer.LastError(), owner);
}

CardWindow::CardWindow(CustomerModule& module, rt::HWND owner) : module_(module), owner_(owner) {}

CardWindow::~CardWindow() { form.Destroy(); }

bool CardWindow::Create() {
  // The handlers are attached before form.Create, whose created event builds the controls. That is
  // why the grid can be set up as soon as Create returns true.
  form.On(rt::Event::kCreated, [this] { CreateControls(); });
  组合框1.On(rt::Event::kChosen, [this] { HolderPick(); });
  组合框2.On(rt::Event::kChosen, [this] { FilterValues(); });
  列表框2.On(rt::Event::kChosen, [this] { ListFilter(); });
  储值卡表.On(rt::GridEvent(rt::kGridCursorMoved), [this] { RowToBoxes(); });
  按钮1.On(rt::Event::kClick, [this] { NewEntry(); });
  按钮3.On(rt::Event::kClick, [this] { Open(); });
  按钮2.On(rt::Event::kClick, [this] { TopUpOpen(); });
  按钮4.On(rt::Event::kClick, [this] { PasswordChange(); });
  按钮5.On(rt::Event::kClick, [this] { ListPrint(); });
  if (!form.Create("储值卡管理", "储值卡管理", FixedDialogOptions(kWidth, kHeight, owner_))) return false;
  const rt::GridHandle grid = Grid();
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, kCardColumns);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, false);
  // This column order is relied on by position in AppendCardRow, RowToBoxes, PasswordChange and
  // the top-up window. Moving a column means changing all of them.
  const char* titles[] = {"编号", "卡号", "持卡人", "密码", "当前余额"};
  for (int c = 0; c < kCardColumns; ++c) rt::GridSetCellText(grid, 0, c, titles[c]);
  FormatGridHeader(grid, 1);
  const int width = 储值卡表.Width();
  // The shares add up to 97 percent: for a width of 777 the holder column gets 194 and the other
  // four 139 each, 750 in all.
  for (int c = 0; c < kCardColumns; ++c) rt::GridSetColumnWidth(grid, c, width * (c == 2 ? 25 : 18) / 100);
  // An unread khsz.edb is said once, by the card list.
  rt::TableFile customers;
  if (CardListFill() && OpenListed(module_.CustomerTable(), customers, "客户不能列出")) {
    // Each customer is offered as a holder, with or without a card, while the grid takes only
    // those who have a card number.
    for (bool more = customers.First(); more; more = customers.Next()) {
      组合框1.AddItem(customers.ReadText(cf::k单位名称));
      列表框1.AddItem(customers.ReadText(cf::k单位编号));
    }
  }
  return true;
}

void CardWindow::CreateControls() {
  const rt::HWND window = form.Handle();
  储值卡表.Create(window, "储值卡表", 11, 8, 777, 432);
  外形框1.Create(window, "外形框1", 11, 446, 777, 128, "");
  const rt::HWND frame = 外形框1.Handle();
  组合框2.Create(frame, "组合框2", 8, 16, 150, kBoxHeight);
  组合框2.AddItem("级别");
  组合框2.AddItem("区域");
  列表框2.Create(frame, "列表框2", 8, 42, 150, 80);
  图片框1.Create(frame, "图片框1", 170, 12, 600, 110);
  const rt::HWND panel = 图片框1.Handle();
  const char* captions[] = {"*持卡人", "*编号", "*卡号", "*密码", "当前余额"};
  rt::EditBox* boxes[] = {&储值卡人框, &储值编号框, &储值卡号框, &密码框, &储值当前余额框};
  const char* names[] = {"储值卡人框", "储值编号框", "储值卡号框", "密码框", "储值当前余额框"};
  // The three arrays above run in parallel, laid out three to a row. Box 4, the balance, has
  // column 1 and row 1, so its label starts at x = 4 + 196 = 200 and y = 6 + 32 = 38.
  for (int i = 0; i < 5; ++i) {
    const int x = 4 + (i % 3) * 196;
    const int y = 6 + (i / 3) * 32;
    labels_[i].Create(panel, captions[i], x, y + 3, 56, 18, captions[i]);
    rt::EditOptions options;
    if (i == 3) options.kind = rt::EditKind::kPassword;
    if (i == 4) options.kind = rt::EditKind::kDecimal;
    boxes[i]->Create(panel, names[i], x + 58, y, 130, kBoxHeight, {}, options);
    // The boxes stay locked until NewEntry opens them all or PasswordChange opens the password
    // box.
    boxes[i]->SetEnabled(false);
  }
  // A card is the customer's record: its holder, number and card number are that record's.
  const std::vector<rt::FieldDesc>& customers = CustomerFields();
  LimitToFields(储值卡人框, {{"khk\\khsz", customers, "单位名称"}});
  LimitToFields(储值编号框, {{"khk\\khsz", customers, "单位编号"}});
  LimitToFields(储值卡号框, {{"khk\\khsz", customers, "储值卡号"}});
  MarkFieldless(密码框, "a password, stored as its hash");
  MarkFieldless(储值当前余额框, kFigureBox);
  // The customer list drops down beside the holder box.
  组合框1.Create(panel, "组合框1", 4 + 58 + 130 - 18, 6, 18, kBoxHeight);
  组合框1.SetEnabled(false);
  int x = 4;
  for (auto [button, name, caption] :
       {std::tuple{&按钮1, "按钮1", "开户"}, std::tuple{&按钮3, "按钮3", "保存"},
        std::tuple{&按钮2, "按钮2", "充值"}, std::tuple{&按钮4, "按钮4", "修改密码"},
        std::tuple{&按钮5, "按钮5", "打印"}}) {
    button->Create(panel, name, x, 74, 80, 26, caption);
    // Buttons 80 wide at steps of 90 leave gaps of 10. The order in the list above is the order on
    // screen, which is not that of the button numbers.
    x += 90;
  }
  // Never shown: it only keeps the customer numbers at the same indexes as the names in 组合框1.
  列表框1.Create(panel, "列表框1", 0, 0, 10, 10);
  列表框1.SetVisible(false);
}

// The texts must hold at least kCardColumns entries in the order of the titles, because the loop
// reads that many without checking the size.
void CardWindow::AppendCardRow(const std::vector<std::string>& texts) {
  const rt::GridHandle grid = Grid();
  const int row = rt::GridAppendRow(grid);
  for (int c = 0; c < kCardColumns; ++c)
    rt::GridSetCellText(grid, row, c, texts[static_cast<std::size_t>(c)]);
}

// A customer without a card number has no card and gets no row, so callers can pass each record
// they read.
void CardWindow::AppendCardRow(const rt::TableFile& customers) {
  if (customers.ReadText(cf::k储值卡号).empty()) return;
  AppendCardRow({customers.ReadText(cf::k单位编号), customers.ReadText(cf::k储值卡号),
                 customers.ReadText(cf::k单位名称), ShownPassword(customers.ReadText(cf::k储值密码)),
                 CentsTextOf(customers.ReadText(cf::k储值金额))});
}

// On failure the user has already been told when this returns false, so callers just stop. The
// words name what could not be listed.
bool CardWindow::OpenListed(const std::string& path, rt::TableFile& table, std::string_view words) {
  if (module_.OpenTable(path, table)) return true;
  Message(UnreadText(TableUnread(path), words), rt::kBoxCritical);
  return false;
}

// Rebuilds the list from the table, which also lifts a filter set by ListFilter. If the table
// cannot be opened, the grid is left with its header alone.
bool CardWindow::CardListFill() {
  rt::GridSetRowCount(Grid(), 1);
  rt::TableFile customers;
  if (!OpenListed(module_.CustomerTable(), customers, "储值卡不能列出")) return false;
  for (bool more = customers.First(); more; more = customers.Next()) {
    AppendCardRow(customers);
  }
  return true;
}

// Kind 0 is 级别 and kind 1 is 区域, from the order in which CreateControls adds them; ListFilter
// reads the index the same way. The old values are cleared first, so a table that fails to open
// leaves no values of the other kind.
void CardWindow::FilterValues() {
  const int kind = 组合框2.ListIndex();
  if (kind < 0) return;
  列表框2.Clear();
  rt::TableFile table;
  if (!OpenListed(kind == 1 ? module_.RegionTable() : module_.LevelTable(), table,
                  kind == 1 ? "销售区域不能列出" : "客户级别不能列出"))
    return;
  for (bool more = table.First(); more; more = table.Next())
    列表框2.AddItem(table.ReadText(kind == 1 ? "区域名称" : "级别名称"));
}

// Narrows both the grid and the holder choice to customers with the chosen level or region.
// Matching customers without a card still become holders to pick, though they get no row.
void CardWindow::ListFilter() {
  const int kind = 组合框2.ListIndex();
  const int chosen = 列表框2.ListIndex();
  if (kind < 0 || chosen < 0) return;
  const std::string value = 列表框2.ItemText(chosen);
  rt::GridSetRowCount(Grid(), 1);
  组合框1.Clear();
  列表框1.Clear();
  rt::TableFile customers;
  if (!OpenListed(module_.CustomerTable(), customers, "客户不能列出")) return;
  rt::TableFilter filter;
  filter.Equals(kind == 1 ? cf::k所属区域 : cf::k级别, value);
  // Next steps off the record just handled before Find searches again; without it the same match
  // would come back. When Next reaches the end, the && stops the loop without another search.
  for (bool found = customers.First() && customers.Find(filter); found;
       found = customers.Next() && customers.Find(filter)) {
    组合框1.AddItem(customers.ReadText(cf::k单位名称));
    列表框1.AddItem(customers.ReadText(cf::k单位编号));
    AppendCardRow(customers);
  }
}

// Fills only the name and the number of the customer. The card number, password and balance are
// left for the user to type.
void CardWindow::HolderPick() {
  const int i = 组合框1.ListIndex();
  if (i < 0) return;
  储值卡人框.SetText(组合框1.ItemText(i));
  储值编号框.SetText(列表框1.ItemText(i));
}

void CardWindow::RowToBoxes() {
  const rt::GridHandle grid = Grid();
  const int row = rt::GridCursorRow(grid);
  // Row 0 is the header, and it must not be copied into the boxes as if it were a card.
  if (row < 1) return;
  储值编号框.SetText(rt::GridCellText(grid, row, 0));
  储值卡号框.SetText(rt::GridCellText(grid, row, 1));
  储值卡人框.SetText(rt::GridCellText(grid, row, 2));
  // The password box is for a new password only: what is stored never comes back.
  密码框.SetText("");
  储值当前余额框.SetText(rt::GridCellText(grid, row, 4));
}

// Nothing is stored here: the boxes are emptied and unlocked, and 保存 later writes what they hold
// through Open.
void CardWindow::NewEntry() {
  for (rt::EditBox* box : {&储值卡人框, &储值编号框, &储值卡号框, &密码框, &储值当前余额框}) {
    box->SetText("");
    box->SetEnabled(true);
  }
  组合框1.SetEnabled(true);
}

// Takes one copy of the box texts and uses it for the write, the new row and the receipt, so all
// three agree. A refused card leaves the boxes as typed for correction.
void CardWindow::Open() {
  // The list shows the card number as it is stored: without blanks at its ends.
  const CardOpening card{储值编号框.Text(), rt::Trim(储值卡号框.Text()), 储值卡人框.Text(), 密码框.Text(),
                         储值当前余额框.Text()};
  const CardResult result = CardOpen(module_, card, rt::Today());
  if (result.outcome != CardOutcome::kDone) {
    ShowOutcome(result, form.Handle());
    if (result.outcome == CardOutcome::kBadAmount) 储值当前余额框.SetFocus();
    return;
  }
  AppendCardRow({card.customer_number, card.card_number, card.holder, std::string(kMaskedPassword),
                 rt::NumberToText(result.balance)});
  密码框.SetText("");
  // The card is already stored at this point, so declining only skips the receipt.
  if (rt::StandardMessageBox("是否打印收据", rt::kBoxConfirmCancel, {}, form.Handle()) != rt::kAnswerOk)
    return;
  PrintReceipt(打印机1,
               CardOpeningReceipt(rt::Now(), card.holder, card.card_number, rt::NumberToText(result.balance),
                                  module_.OperatorName(), module_.ReceivingUnitName()),
               form.Handle());
}

void CardWindow::TopUpOpen() {
  // The top-up window reads the current row without checking it, so a missing row has to be
  // stopped here.
  if (rt::GridCursorRow(Grid()) < 1) {
    Message("请选择充值对象");
    return;
  }
  CardTopUpWindow top_up(*this);
  if (top_up.Create()) top_up.form.ShowModal();
}

// One button does two steps, and its caption is the state. While it reads 修改密码 a press unlocks the
// password box and changes the caption to 保存密码; the next press saves. The right is checked on both
// presses.
void CardWindow::PasswordChange() {
  if (!module_.HasCustomerRight(kLevelRight))
    return Message(MissingRightRefusal(CustomerRightName(kLevelRight)));
  if (按钮4.Caption() == "修改密码") {
    密码框.SetEnabled(true);
    按钮4.SetCaption("保存密码");
    return;
  }
  const std::string number = 储值编号框.Text();
  std::string failure;
  const CardOutcome outcome = CardPasswordChange(module_, number, 密码框.Text(), &failure);
  // Returns before the button is reset, so the box stays open and the user can type a password and
  // press again. The other outcomes, failures included, end the edit and empty the box.
  if (outcome == CardOutcome::kEmptyBox) return Message("*号内容不能空");
  按钮4.SetCaption("修改密码");
  密码框.SetEnabled(false);
  密码框.SetText("");
  if (const std::string refusal = CardMessageOf(outcome); !refusal.empty()) return Message(refusal);
  if (outcome != CardOutcome::kDone) return Message(FailureText(failure, "密码保存失败"), rt::kBoxCritical);
  const rt::GridHandle grid = Grid();
  // Only the mask is written to the row, which matters for a card whose password cell was empty
  // until now.
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    if (rt::GridCellText(grid, row, 0) == number)
      rt::GridSetCellText(grid, row, kPasswordColumn, kMaskedPassword);
  }
}

void CardWindow::ListPrint() {
  // The list prints without its password column.
  const rt::GridHandle grid = Grid();
  // The width is kept so that the column returns as it was, even if the user had resized it.
  const int width = rt::GridColumnWidth(grid, kPasswordColumn);
  rt::GridSetColumnWidth(grid, kPasswordColumn, 0);
  module_.Print().table_print.TablePrintOpen("客户储值一览表", "", "", "", "", 2, form.Handle(), grid, 1,
                                             module_.CustomerSettingsFile(), "储值卡管理");
  rt::GridSetColumnWidth(grid, kPasswordColumn, width);
}

void CardWindow::Message(std::string_view text, int flags) {
  rt::StandardMessageBox(text, rt::kBoxOk | flags, {}, form.Handle());
}

CardTopUpWindow::CardTopUpWindow(CardWindow& cards) : cards_(cards) {}

CardTopUpWindow::~CardTopUpWindow() { form.Destroy(); }

bool CardTopUpWindow::Create() {
  form.On(rt::Event::kCreated, [this] {
    const rt::HWND window = form.Handle();
    const char* captions[] = {"充值时间", "编    号", "卡    号", "持 卡 人",
                              "当前余额", "充值金额", "余    额"};
    // The null entry holds the place of the date picker, so that captions, boxes and names share
    // one index. Only box 5, the amount, can be typed in.
    rt::EditBox* boxes[] = {nullptr, &充值编号, &充值卡号, &充值卡人, &充值当前余额, &编辑框5, &充值后金额};
    const char* names[] = {"日期框1",      "充值编号", "充值卡号",  "充值卡人",
                           "充值当前余额", "编辑框5",  "充值后金额"};
    for (int i = 0; i < 7; ++i) {
      const int y = 14 + i * 32;
      labels_[i].Create(window, captions[i], 20, y + 3, 64, 18, captions[i]);
      if (boxes[i] == nullptr) {
        日期框1.Create(window, names[i], 92, y, 180, kBoxHeight);
        continue;
      }
      rt::EditOptions options;
      if (i == 5) options.kind = rt::EditKind::kDecimal;
      boxes[i]->Create(window, names[i], 92, y, 180, kBoxHeight, {}, options);
      boxes[i]->SetEnabled(i == 5);
      MarkFieldless(*boxes[i], i == 5 ? kFigureBox : kShownOnly);
    }
    按钮1.Create(window, "按钮1", 112, 250, 80, 28, "确定");
  });
  // A click on the bare form moves the focus away from the amount box, which raises its lost-focus
  // event and so refreshes the preview.
  form.On(rt::Event::kMouseDown, [this] { 按钮1.SetFocus(); });
  // Reloads the card list however the window is closed. cards_ is still alive then, since
  // TopUpOpen holds this window as a local.
  form.On(rt::Event::kDestroyed, [this] { cards_.CardListFill(); });
  编辑框5.On(rt::Event::kLostFocus, [this] { Preview(); });
  按钮1.On(rt::Event::kClick, [this] { TopUp(); });
  if (!form.Create("储值卡充值", "储值卡充值", FixedDialogOptions(kWidth, kHeight, cards_.form.Handle())))
    return false;
  日期框1.SetValue(rt::Today());
  const rt::GridHandle grid = cards_.Grid();
  const int row = rt::GridCursorRow(grid);
  充值编号.SetText(rt::GridCellText(grid, row, 0));
  充值卡号.SetText(rt::GridCellText(grid, row, 1));
  充值卡人.SetText(rt::GridCellText(grid, row, 2));
  充值当前余额.SetText(rt::GridCellText(grid, row, 4));
  return true;
}

// Shows the sum without storing it: a balance of 100 and an amount of 50 preview as 150. After a
// top-up the box shows the balance returned by CardTopUp instead.
void CardTopUpWindow::Preview() {
  // Nothing to add up while the amount does not read.
  const TypedFigure amount = ReadTypedFigure(编辑框5.Text(), FigureKind::kAmount, 0.0);
  充值后金额.SetText(amount ? MoneyText(rt::TextToNumber(充值当前余额.Text()) + *amount) : std::string());
}

void CardTopUpWindow::TopUp() {
  Preview();
  // Read again because Preview keeps no result; a figure that does not read is refused before
  // anything is written.
  const TypedFigure typed = ReadTypedFigure(编辑框5.Text(), FigureKind::kAmount, 0.0);
  if (!typed) {
    rt::StandardMessageBox(TypedFigureRefusal("充值金额", typed), rt::kBoxOk | rt::kBoxExclamation, {},
                           form.Handle());
    编辑框5.SetFocus();
    return;
  }
  const double amount = *typed;
  // Read once, so the booking and the receipt carry the same day.
  const rt::DateTime day = 日期框1.Value();
  CustomerModule& module = cards_.Module();
  const CardResult result = CardTopUp(module, 充值编号.Text(), 充值卡人.Text(), amount, day);
  if (result.outcome != CardOutcome::kDone) return ShowOutcome(result, form.Handle());
  // The boxes show what is stored, so a second 确定 adds to it; the holder is named as booked.
  const std::string balance = rt::NumberToText(result.balance);
  充值卡人.SetText(result.holder);
  充值当前余额.SetText(balance);
  充值后金额.SetText(balance);
  rt::StandardMessageBox("充值成功", rt::kBoxOk, {}, form.Handle());
  if (rt::StandardMessageBox("是否打印收据", rt::kBoxYesNo, {}, form.Handle()) != rt::kAnswerYes) return;
  PrintReceipt(打印机1,
               CardTopUpReceipt(day, 充值卡人.Text(), 充值卡号.Text(), 编辑框5.Text(), balance,
                                module.OperatorName(), module.ReceivingUnitName()),
               form.Handle());
}

}  // namespace tarvin
