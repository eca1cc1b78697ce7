/*
 * Runs the voucher entry window: lists a month's vouchers, shows one in the grid, totals it and
 * prepares a new one. Data narrows step by step, as BuildYearCopy, BuildMonthCopy and
 * BuildShownVoucher each make the table the next stage reads, and paths_ remembers which year and
 * month the copies hold. Choosing a month or voucher first forgets the one on screen, so
 * shown_key_, shown_maker_ and system_made_ never outlive it. The date and number boxes are
 * read-only; the shared 编辑框1 is laid over the clicked one and passes its text on. Create must make
 * the elements and controls before it binds events and loads.
 */
#include "accounting/vouchers/voucher_window.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "accounting/chart/accounting_tables.h"
#include "accounting/vouchers/event_pacer.h"
#include "accounting/vouchers/voucher_constants.h"
#include "core/entry_fields.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/step_number.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/form_menu.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/ini/ini.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/win/system.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr int kBoxHeight = 22;
// The grid's place at creation, from which the controls around it are positioned.
// LayOutVoucherWindow later works from the grid's actual place instead.
constexpr int kGridLeft = 16;
constexpr int kGridTop = 150;
constexpr int kGridWidth = 792;
constexpr int kGridHeight = 380;
constexpr int kTileWidth = 60;
constexpr int kTileHeight = 60;
// 150 + 380 + 74 = 604, which leaves room under the grid for the totals row and the signature
// boxes.
constexpr int kLineButtonTop = kGridTop + kGridHeight + 74;
constexpr int kHeaderBlue = 0xFF8800;  // (0, 136, 255) as 0xBBGGRR
constexpr int kDarkGrey = 0x191919;

// Cuts the fraction off, so 0.13 of 792, or 102.96, becomes 102.
int Whole(double value) { return static_cast<int>(value); }

}  // namespace

TypedFigure ReadVoucherAmount(std::string_view text) {
  return ReadTypedFigure(text, FigureKind::kAmount, 0.0);
}

// Text that does not read as an amount counts as 0, so the totals can run over such cells. The
// refusal is lost here; ReadVoucherAmount keeps it.
double VoucherAmountOfCell(std::string_view text) {
  const TypedFigure amount = ReadVoucherAmount(text);
  return amount ? *amount : 0;
}

// The elements only receive the Ui here. Their places, texts and handlers come with Create.
VoucherEntryWindow::VoucherEntryWindow(ui::UiInstance& accounting_ui, AccountingModule& module)
    : host(accounting_ui.Ui()),
      header_picture(accounting_ui.Ui()),
      title(accounting_ui.Ui()),
      年标签(accounting_ui.Ui()),
      月标签(accounting_ui.Ui()),
      日标签(accounting_ui.Ui()),
      号标签(accounting_ui.Ui()),
      附件标签(accounting_ui.Ui()),
      张标签(accounting_ui.Ui()),
      年框(accounting_ui.Ui()),
      月框(accounting_ui.Ui()),
      日框(accounting_ui.Ui()),
      号框(accounting_ui.Ui()),
      附件框(accounting_ui.Ui()),
      保存(accounting_ui.Ui()),
      修改(accounting_ui.Ui()),
      删除(accounting_ui.Ui()),
      打印(accounting_ui.Ui()),
      连打(accounting_ui.Ui()),
      设置(accounting_ui.Ui()),
      新建(accounting_ui.Ui()),
      插入行(accounting_ui.Ui()),
      删除行(accounting_ui.Ui()),
      合计(accounting_ui.Ui()),
      凭证号查询(accounting_ui.Ui()),
      主管标签(accounting_ui.Ui()),
      出纳标签(accounting_ui.Ui()),
      审核标签(accounting_ui.Ui()),
      制单标签(accounting_ui.Ui()),
      月份列表(accounting_ui.Ui()),
      凭证号列表(accounting_ui.Ui()),
      ui_(accounting_ui),
      module_(module),
      paths_(module) {}

VoucherEntryWindow::~VoucherEntryWindow() {
  // The host and the elements must outlive the window's attachment.
  form.Destroy();
}

std::string VoucherEntryWindow::ProgramFolder() const { return module_.Context().program_folder; }

bool VoucherEntryWindow::Create() {
  if (!form.Create(kVoucherWindowTitle, kVoucherWindowTitle,
                   {.width = kWidth, .height = kHeight, .min_button = true, .max_button = false})) {
    return false;
  }
  const std::string skin = dialogs::ReadWindowSkin(ProgramFolder(), kVoucherWindowTitle, "skin\\bk\\3.jpg");
  host.Attach(form.Handle(),
              {.skin = skin,
               .theme_colour = 0xFFFFFF,
               .frame_bits = ui::kFrameCloseButton | ui::kFrameMinimiseButton | dialogs::kSkinCaptionButton,
               .skin_stretch = 1});
  host.OnClick(
      [this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) { OnClick(key, kind); });
  // Connected before the controls are made, so LayOutVoucherWindow must cope with being called
  // early; it returns while 凭证表 does not exist.
  host.OnResized([this] { LayOutVoucherWindow(); });
  CreateElements();
  CreateControls();
  BindEvents();
  Load();
  // The first size message may come before the elements exist; the layout runs once more here.
  LayOutVoucherWindow();
  host.RedrawElement();
  return true;
}

void VoucherEntryWindow::CreateElements() {
  const rt::HWND w = form.Handle();
  const std::string skin = dialogs::ReadWindowSkin(ProgramFolder(), kVoucherWindowTitle, "skin\\bk\\3.jpg");
  header_picture.Create(w, 0, 0, kWidth, 100, skin);
  title.Create(w, "  Tarvin软件电子凭证", 16, 30, 400, 40,
               {.text_colour = ui::ColorToArgb(0xFFFFFF, 200), .font_name = "黑体", .font_size = 22.0f});
  const ui::UiLabelOptions caption{.text_colour = ui::ColorToArgb(0x000000, 230), .alignment = 4};
  const int top = 112;
  // Made where the layout puts them for the window's first size: an edit box draws its text from
  // where it was made.
  int x = (kGridLeft + kGridWidth - (52 + 30 + 30 + 3 * 20)) / 2;
  // x starts at (16 + 792 - 172) / 2 = 318, and each call adds the width of the element before it:
  // the year label lands at 370, the month box at 390, the day box at 440.
  年框.Create(w, "", x, top, 52, kBoxHeight);
  年标签.Create(w, "年", x += 52, top, 20, kBoxHeight, caption);
  月框.Create(w, "", x += 20, top, 30, kBoxHeight);
  月标签.Create(w, "月", x += 30, top, 20, kBoxHeight, caption);
  日框.Create(w, "", x += 20, top, 30, kBoxHeight);
  日标签.Create(w, "日", x += 30, top, 20, kBoxHeight, caption);
  号框.Create(w, "", kGridLeft + kGridWidth - 50, top, 50, kBoxHeight);
  号标签.Create(w, "第号：", kGridLeft + kGridWidth - 94, top, 44, kBoxHeight, caption);
  附件框.Create(w, "", kGridLeft + kGridWidth + 6, kGridTop + 40, 30, kBoxHeight);
  // A place of 0, 0 is temporary here and for the elements below; LayOutVoucherWindow sets them
  // beside the grid.
  附件标签.Create(w, "附件", 0, 0, 34, 18, caption);
  张标签.Create(w, "张", 0, 0, 34, 18, caption);
  // Nothing is typed into these five directly. A click puts 编辑框1 over the box, and its changes are
  // copied in.
  for (ui::UiEditBox* box : {&年框, &月框, &日框, &号框, &附件框}) {
    box->InputMode(ui::kEditReadOnly);
    MarkFieldless(*box, kShownOnly);
  }

  const char* tiles[] = {"保存", "修改", "删除", "打印", "连打", "设置"};
  // Must stay in the order of the captions above, as the position also chooses the icon: 保存 takes
  // 1.png and 设置 takes 6.png.
  ui::IconTile* tile_elements[] = {&保存, &修改, &删除, &打印, &连打, &设置};
  for (int i = 0; i < 6; ++i) {
    std::string icon;
    rt::ReadFileBytes(rt::JoinPath(ProgramFolder(), "skin\\rs\\" + std::to_string(i + 1) + ".png"), icon);
    tile_elements[i]->Create(
        w, tiles[i], 0, 24, kTileWidth, kTileHeight,
        {.icon_bytes = icon, .icon_above = true, .text_colour = ui::ColorToArgb(0xFFFFFF, 230)});
  }
  const char* buttons[] = {"新建", "插入行", "删除行", "合计"};
  ui::UiButton* button_elements[] = {&新建, &插入行, &删除行, &合计};
  for (int i = 0; i < 4; ++i) button_elements[i]->Create(w, buttons[i], 16, kLineButtonTop, 72, 26);
  凭证号查询.Create(w, "凭证号查询", 0, 0, 131, kBoxHeight);
  const char* signatures[] = {"会计主管：", "出纳：", "审核：", "制单："};
  ui::UiLabel* signature_labels[] = {&主管标签, &出纳标签, &审核标签, &制单标签};
  for (int i = 0; i < 4; ++i)
    signature_labels[i]->Create(w, signatures[i], 0, 0, i == 0 ? 70 : 44, kBoxHeight, caption);

  月份列表.Create(w, 0, kGridTop, 53, kGridHeight);
  月份列表.InsertColumn("月份", {.width = 49});
  凭证号列表.Create(w, 0, kGridTop, 78, kGridHeight);
  凭证号列表.InsertColumn(" 凭证号 ", {.width = 74});
}

void VoucherEntryWindow::CreateControls() {
  const rt::HWND w = form.Handle();
  凭证表.Create(w, "凭证表", kGridLeft, kGridTop, kGridWidth, kGridHeight);
  合计表.Create(w, "合计表", kGridLeft, kGridTop + kGridHeight, kGridWidth, 26);
  const int signature_top = kGridTop + kGridHeight + 34;
  rt::EditBox* signature_boxes[] = {&电子主管框, &电子出纳框, &电子审核框, &电子制单框};
  const char* names[] = {"电子主管框", "电子出纳框", "电子审核框", "电子制单框"};
  // The boxes start at 100, 290, 480 and 670. Their captions are placed later against each box's
  // left edge.
  for (int i = 0; i < 4; ++i) {
    signature_boxes[i]->Create(w, names[i], 100 + i * 190, signature_top, 110, kBoxHeight);
  }
  查询编辑框.Create(w, "查询编辑框", 0, 0, 131, kBoxHeight);
  编辑框1.Create(w, "编辑框1", 0, 0, 52, kBoxHeight);
  编辑框1.SetVisible(false);
  跟随框.Create(w, "跟随框", 0, 0, 100, kBoxHeight);
  跟随框.SetVisible(false);
  科目列表框.Create(w, "科目列表框", 0, 0, 120, 200);
  科目列表框.SetVisible(false);
  方向列表框.Create(w, "方向列表框", 0, 0, 10, 10);
  方向列表框.SetVisible(false);
  时钟1.Create(w, "时钟1", 0);
  // These three appear over the grid and the date boxes, so they must lie above them.
  for (rt::Control* over : std::initializer_list<rt::Control*>{&编辑框1, &跟随框, &科目列表框})
    over->BringToFront();
}

// Ties each entry control to the stored fields its text goes into, and marks the boxes that store
// nothing of their own. It runs at the end of SetUpVoucherGrid, when the columns are set.
void VoucherEntryWindow::DeclareEntryFields() {
  // A voucher's lines go into pz, and its summary into the journal when it is posted.
  const std::string pz = "hsk\\pz";
  const std::vector<rt::FieldDesc>& lines = VoucherLineFields();
  const char* people[] = {"会计主管", "出纳", "审核", "制单"};
  rt::EditBox* signature_boxes[] = {&电子主管框, &电子出纳框, &电子审核框, &电子制单框};
  for (int i = 0; i < 4; ++i) LimitToFields(*signature_boxes[i], {{pz, lines, people[i]}});
  LimitColumnToFields(凭证表, kSummary, {{pz, lines, "摘要"}, {"hsk\\zzk", SummaryJournalFields(), "摘要"}});
  LimitColumnToFields(凭证表, kAccount, {{pz, lines, "总账科目"}});
  LimitColumnToFields(凭证表, kDetail, {{pz, lines, "明细科目"}});
  MarkFieldless(查询编辑框, kSearchBox);
  MarkFieldless(跟随框, kSearchBox);
  MarkFieldless(编辑框1, kFigureBox);  // the year, over its box
}

void VoucherEntryWindow::Load() {
  // Row n holds month n. ChosenMonth and the list's select handler use the row number as the
  // month, so no other row may be put in between.
  for (int month = 1; month <= 12; ++month) 月份列表.InsertRow(std::to_string(month));
  电子制单框.SetText(module_.Context().operator_name);
  const rt::DateTime today = rt::Today();
  // The year must be in its box before SelectVoucherMonth runs below, since that takes the year
  // from there.
  SetBoxText(1, std::to_string(today.Year()));
  SetBoxText(2, std::to_string(today.Month()));
  SetBoxText(3, std::to_string(today.Day()));
  rt::CreateFolder(paths_.ftk);
  rt::CreateFolder(paths_.lsk);
  {
    const rt::BusyCursor busy;
    // SelectVoucherMonth builds the year again only if paths_.copies_year differs from the year in
    // the box, so after this the month can be cut from the copy already made.
    BuildYearCopy(module_, paths_, today.Year());
  }
  SetUpVoucherGrid();
  月份列表.CurrentRow(today.Month());
  SelectVoucherMonth(today.Month());
  // Opens the last voucher listed. An empty month leaves the grid with its title rows alone.
  if (凭证号列表.RowCount() > 0) ShowVoucher(凭证号列表.RowCount());
  const rt::GridHandle totals = 合计表.Grid();
  rt::GridSetCellText(totals, 0, 0, "合         计");
  rt::GridSetAlignment(totals, 0, 0, 0, 2, 2);
}

void VoucherEntryWindow::SetUpVoucherGrid() {
  const rt::GridHandle grid = 凭证表.Grid();
  rt::GridSetColumnCount(grid, kColumns);
  rt::GridSetRowCount(grid, kFirstRow);
  // Rows count from 0, so kFirstRow is both the number of fixed title rows and the row of the
  // first voucher line.
  rt::GridSetFixedRows(grid, kFirstRow);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetCellText(grid, 0, kSummary, "摘        要");
  // A caption without a second level spans both title rows. 会计科目 instead spans columns in the
  // upper row, with 总账科目 and 明细科目 below it.
  rt::GridMerge(grid, 0, kSummary, 1, kSummary);
  rt::GridSetCellText(grid, 0, kAccount, "会 计 科 目");
  rt::GridMerge(grid, 0, kAccount, 0, kDetail);
  rt::GridSetCellText(grid, 1, kAccount, "总账科目");
  rt::GridSetCellText(grid, 1, kPostingAccount, "总账科目");
  rt::GridSetCellText(grid, 1, kDetail, "明细科目");
  rt::GridSetCellText(grid, 0, kDebit, "借方金额");
  rt::GridMerge(grid, 0, kDebit, 1, kDebit);
  rt::GridSetCellText(grid, 0, kCredit, "贷方金额");
  rt::GridMerge(grid, 0, kCredit, 1, kCredit);
  rt::GridSetCellText(grid, 0, kAllocation, "分摊");
  rt::GridMerge(grid, 0, kAllocation, 1, kAllocation);
  rt::GridSetAlignment(grid, 0, 0, 1, kColumns - 1, 2);
  rt::GridSetTextColour(grid, 0, 0, 1, kColumns - 1, 0xFFFFFF);
  rt::GridSetColumnKind(grid, kSystemMade, rt::kGridColumnCheckBox);
  rt::GridSetColumnKind(grid, kAllocation, rt::kGridColumnPicture);
  rt::GridSetColumnWidth(grid, kAllocation, 32);
  rt::GridSetColumnCount(合计表.Grid(), 4);
  rt::GridSetRowCount(合计表.Grid(), 1);
  rt::GridSetFixedRows(合计表.Grid(), 0);
  rt::GridSetFixedColumns(合计表.Grid(), 0);
  rt::GridSetEditable(合计表.Grid(), false);
  // Must come before the next line, which uses the general_list_width_ worked out here.
  SizeVoucherColumns();
  跟随框.Move(跟随框.Left(), 跟随框.Top(), general_list_width_, kBoxHeight);
  DeclareEntryFields();
}

void VoucherEntryWindow::SizeVoucherColumns() {
  const rt::GridHandle grid = 凭证表.Grid();
  const double width = 凭证表.Width();
  // Hides every column before kAllocation, then the five visible ones get their widths back. The
  // hidden ones still hold fields of the line, such as the colour text that ComputeVoucherTotals
  // reads.
  for (int column = 0; column < kAllocation; ++column) rt::GridSetColumnWidth(grid, column, 0);
  // The shares add up to 0.93 of the grid. At a width of 792 they give 205, 118, 205, 102 and 102,
  // together 732, which leaves 60 for the 32 of the allocation column and a margin.
  rt::GridSetColumnWidth(grid, kSummary, Whole(0.26 * width));
  rt::GridSetColumnWidth(grid, kAccount, Whole(0.15 * width));
  rt::GridSetColumnWidth(grid, kDetail, Whole(0.26 * width));
  rt::GridSetColumnWidth(grid, kDebit, Whole(0.13 * width));
  rt::GridSetColumnWidth(grid, kCredit, Whole(0.13 * width));
  for (int column : {kSummary, kAccount}) rt::GridSetColumnKind(grid, column, rt::kGridColumnText);
  for (int column : {kDebit, kCredit}) {
    rt::GridSetColumnKind(grid, column, rt::kGridColumnNumber);
    rt::GridSetColumnDecimals(grid, column, 2);
  }
  const rt::GridHandle totals = 合计表.Grid();
  // 0.67 is the summary, account and detail shares together, so the two totals stand under the
  // amount columns, give or take a pixel or two from rounding.
  rt::GridSetColumnWidth(totals, 0, Whole(0.67 * width));
  rt::GridSetColumnWidth(totals, 1, Whole(0.13 * width));
  rt::GridSetColumnWidth(totals, 2, Whole(0.13 * width));
  rt::GridSetColumnWidth(totals, 3, 0);
  general_list_width_ = Whole(0.15 * width);
  // 0.41 of the width is the right edge of the account column; taking off the list's width gives
  // its left edge. With the grid at 16 and 792 wide, 340 - 118 = 222.
  account_column_left_ = Whole(凭证表.Left() + 0.41 * width) - general_list_width_;
  detail_list_width_ = Whole(0.26 * width);
  跟随框.Move(跟随框.Left(), 跟随框.Top(), general_list_width_, 跟随框.Height());
}

void VoucherEntryWindow::LayOutVoucherWindow() {
  // A size message can arrive before the controls are made, and everything below measures the
  // grid.
  if (!凭证表.Exists()) return;
  SizeVoucherColumns();
  const int window_width = form.ClientWidth();
  const int left = 凭证表.Left();
  const int top = 凭证表.Top();
  const int width = 凭证表.Width();
  const int height = 凭证表.Height();
  header_picture.Move(std::nullopt, std::nullopt, static_cast<float>(window_width));
  合计表.Move(left, top + height, width, 合计表.Height());
  ui::IconTile* tiles[] = {&保存, &修改, &删除, &打印, &连打, &设置};
  // Tiles are 60 wide and 62 apart, counted from the right edge: the last starts at the window
  // width less 80 and ends 20 short of the edge.
  for (int i = 0; i < 6; ++i) tiles[i]->Move(static_cast<float>(window_width - 390 + i * 62));
  ui::UiButton* buttons[] = {&新建, &插入行, &删除行, &合计};
  for (int i = 0; i < 4; ++i) buttons[i]->Move(static_cast<float>(16 + i * 80));
  ui::UiElement* date_group[] = {&年框, &年标签, &月框, &月标签, &日框, &日标签};
  int group_width = 0;
  for (ui::UiElement* element : date_group) group_width += element->Width();
  // The same formula as in CreateElements, with the real widths, so at the first size the boxes
  // stay where they were made.
  int x = (left + width - group_width) / 2;
  for (ui::UiElement* element : date_group) {
    element->Move(static_cast<float>(x));
    x += element->Width();
  }
  号框.Move(static_cast<float>(left + width - 号框.Width()));
  // The positions chain from here on: this label needs 号框 already moved, 张标签 needs 附件标签, and the
  // number list needs the month list. Keep the order.
  号标签.Move(static_cast<float>(号框.Left() - 号标签.Width()));
  附件标签.Move(static_cast<float>(附件框.Left() - 2), static_cast<float>(附件框.Top() - 附件标签.Height()),
                static_cast<float>(附件框.Width() + 4));
  张标签.Move(static_cast<float>(附件标签.Left()), static_cast<float>(附件框.Top() + 附件框.Height()),
              static_cast<float>(附件标签.Width()));
  月份列表.Move(static_cast<float>(附件框.Left() + 附件框.Width() + 12), static_cast<float>(top), 53.0f,
                static_cast<float>(height));
  凭证号列表.Move(static_cast<float>(月份列表.Left() + 月份列表.Width()), static_cast<float>(top), 78.0f,
                  static_cast<float>(height));
  查询编辑框.Move(月份列表.Left(), 合计表.Top(), 月份列表.Width() + 凭证号列表.Width(), 22);
  凭证号查询.Move(static_cast<float>(查询编辑框.Left()), static_cast<float>(查询编辑框.Top() + 22),
                  static_cast<float>(查询编辑框.Width()), 22.0f);
  编辑框1.Move(编辑框1.Left(), 年框.Top(), 年框.Width(), 年框.Height());
  rt::EditBox* boxes[] = {&电子主管框, &电子出纳框, &电子审核框, &电子制单框};
  ui::UiLabel* labels[] = {&主管标签, &出纳标签, &审核标签, &制单标签};
  for (int i = 0; i < 4; ++i)
    labels[i]->Move(static_cast<float>(boxes[i]->Left() - labels[i]->Width()),
                    static_cast<float>(boxes[i]->Top()));
  const rt::GridHandle grid = 凭证表.Grid();
  // Replaces the white that SetUpVoucherGrid gave the titles.
  rt::GridSetTextColour(grid, 0, 0, 1, kColumns - 1, kHeaderBlue);
  rt::GridSetColour(grid, rt::GridColour::kLines, kHeaderBlue);
  rt::GridSetColour(grid, rt::GridColour::kText, kDarkGrey);
}

void VoucherEntryWindow::BindEvents() {
  凭证表.On(rt::GridEvent(rt::kGridDoubleClick),
            [this](rt::ControlEvent& event) { OnVoucherGridDoubleClick(event.x, event.y); });
  凭证表.On(rt::GridEvent(rt::kGridCharacter), [this](rt::ControlEvent& event) {
    if (event.key != 13) return;
    const rt::GridHandle grid = 凭证表.Grid();
    // ActOnVoucherCell is given a vertical position, as from the mouse, so the cursor row is
    // turned into one. With rows 20 high, row 3 gives 60; this takes the rows above as being as
    // high as row 0.
    ActOnVoucherCell(rt::GridRowHeight(grid, 0) * rt::GridCursorRow(grid));
  });
  凭证表.On(rt::GridEvent(rt::kGridCursorMoved), [this] { OnVoucherCursorMoved(); });
  凭证表.On(rt::GridEvent(rt::kGridEditEnded), [this] { OnVoucherAmountEdited(); });
  跟随框.On(rt::Event::kChanged, [this] { FilterAccountsByQuickCode(); });
  跟随框.On(rt::Event::kDoubleClick, [this] { OpenGeneralAccountList(); });
  跟随框.On(rt::Event::kKeyDown, [this](rt::ControlEvent& event) { OnFollowBoxKey(event.key); });
  跟随框.On(rt::Event::kChar, [this](rt::ControlEvent& event) {
    if (event.key != 13) return;
    event.key = 0;
    // With the list already open, Enter moves to its first entry and hides the box. Otherwise it
    // opens the general account list.
    if (科目列表框.Visible()) {
      科目列表框.SetFocus();
      科目列表框.SetListIndex(0);
      跟随框.SetVisible(false);
    } else {
      OpenGeneralAccountList();
    }
  });
  科目列表框.On(rt::Event::kDoubleClick, [this] { TakePickedAccount(); });
  科目列表框.On(rt::Event::kChar, [this](rt::ControlEvent& event) {
    if (event.key != 13) return;
    event.key = 0;
    TakePickedAccount();
  });
  // 功能键 carries the commands' shortcut keys; it never shows. "&保存" has none of its own.
  rt::FormMenu& menu = form.Menu();
  menu.Add("", "功能键", "功能键");
  menu.SetVisible("功能键", false);
  menu.Add("功能键", "新建", "&新建", "Ctrl+N");
  menu.Add("功能键", "插入", "&插入", "Ctrl+I");
  menu.Add("功能键", "删除", "&删除", "Ctrl+D");
  menu.Add("功能键", "保存", "&保存", "Ctrl+S");
  menu.Add("功能键", "修改", "&修改", "Ctrl+M");
  menu.Add("功能键", "打印", "&打印", "Ctrl+P");
  menu.On("新建", [this] { NewVoucher(); });
  menu.On("插入", [this] { AppendVoucherLine(); });
  menu.On("删除", [this] { DeleteVoucherLine(); });
  menu.On("修改", [this] { ModifyVoucher(); });
  menu.On("打印", [this] { PrintCurrentVoucher(); });
  // A click on a list item chooses it: the month's vouchers, or the voucher of that number.
  月份列表.OnSelect([this](std::int32_t row) {
    // Row 0 or less is no item. A choice made while another load holds the form busy is dropped,
    // so that two loads do not mix in one list or grid.
    if (row <= 0 || rt::IsFormBusy(form.Handle())) return;
    编辑框1.SetVisible(false);
    SelectVoucherMonth(row);
  });
  凭证号列表.OnSelect([this](std::int32_t row) {
    if (row <= 0 || rt::IsFormBusy(form.Handle())) return;
    编辑框1.SetVisible(false);
    ShowVoucher(row);
  });
  // Typed text goes into the box below at each change, so no separate confirming step exists and
  // BoxText is current. Before a first click edited_box_ may name no box, which the range check
  // covers.
  编辑框1.On(rt::Event::kChanged, [this] {
    if (edited_box_ >= 1 && edited_box_ <= 5) SetBoxText(edited_box_, 编辑框1.Text());
  });
  编辑框1.On(rt::Event::kWheel, [this](rt::ControlEvent& event) { StepEditedBox(event.value); });
}

void VoucherEntryWindow::OnClick(std::int32_t key, std::int32_t kind) {
  // Caption buttons have a kind of their own and return early. They are handled before the busy
  // check, so the skin can be changed during a load.
  if (kind == 1) {
    if (host.CaptionButtonCode(key) == dialogs::kSkinCaptionButton) {
      const std::string skin = dialogs::PickWindowSkin(ProgramFolder(), kVoucherWindowTitle);
      host.SetBackground({.skin = skin});
      header_picture.SetImage(skin);
    }
    return;
  }
  if (rt::IsFormBusy(form.Handle())) return;
  if (key == 保存.Key()) SaveNewVoucher();
  if (key == 修改.Key()) ModifyVoucher();
  if (key == 删除.Key()) DeleteVoucher();
  if (key == 打印.Key()) PrintCurrentVoucher();
  if (key == 连打.Key()) OpenVoucherPrintWindow();
  if (key == 设置.Key()) OpenVoucherPrintSettings();
  if (key == 新建.Key()) NewVoucher();
  if (key == 插入行.Key()) AppendVoucherLine();
  if (key == 删除行.Key()) DeleteVoucherLine();
  if (key == 合计.Key()) ComputeVoucherTotals();
  if (key == 凭证号查询.Key()) FindVoucherNumber();
  // The position plus 1 is the box's index, so this order must match the arrays in BoxText,
  // SetBoxText and EditBox.
  const ui::UiEditBox* boxes[] = {&年框, &月框, &日框, &号框, &附件框};
  for (int i = 0; i < 5; ++i) {
    if (key == boxes[i]->Key()) EditBox(i + 1);
  }
}

void VoucherEntryWindow::Say(std::string_view text, int icon) {
  ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = ui::kBoxConfirm, .icon = icon});
}

void VoucherEntryWindow::Report(const VoucherWriteResult& result) {
  if (!result.message.empty()) Say(result.message, result.icon);
}

// Boxes are numbered 1 to 5: year, month, day, voucher number and attachments. Another index reads
// as empty text here and is ignored by SetBoxText.
std::string VoucherEntryWindow::BoxText(int index) {
  ui::UiEditBox* boxes[] = {&年框, &月框, &日框, &号框, &附件框};
  return index >= 1 && index <= 5 ? boxes[index - 1]->Content() : std::string();
}

void VoucherEntryWindow::SetBoxText(int index, std::string_view text) {
  ui::UiEditBox* boxes[] = {&年框, &月框, &日框, &号框, &附件框};
  if (index >= 1 && index <= 5) boxes[index - 1]->Content(std::string(text));
}

// Returns 0 when no month is chosen, which NewVoucher tests for.
int VoucherEntryWindow::ChosenMonth() { return 月份列表.CurrentRow(); }

std::vector<std::string> VoucherEntryWindow::Numbers() {
  std::vector<std::string> numbers;
  for (int row = 1; row <= 凭证号列表.RowCount(); ++row) numbers.push_back(凭证号列表.CellText(row, 1));
  return numbers;
}

void VoucherEntryWindow::EditBox(int index) {
  ui::UiEditBox* boxes[] = {&年框, &月框, &日框, &号框, &附件框};
  // Must be set before the text: the change handler of 编辑框1 writes to the box with this index, and
  // a stale one would send this text into the box edited before.
  edited_box_ = index;
  ui::UiEditBox& box = *boxes[index - 1];
  covered_box_.Cover(box);
  编辑框1.Move(box.Left(), box.Top(), box.Width(), box.Height());
  编辑框1.SetText(box.Content());
  编辑框1.SetVisible(true);
  编辑框1.SetFocus();
  编辑框1.SelectAll();
}

// Changes the text of 编辑框1 and not the box itself, so a turn of the wheel takes the same path as
// typing.
void VoucherEntryWindow::StepEditedBox(int notches) {
  // No cap on the year; 31 on the others.
  编辑框1.SetText(StepNumberText(编辑框1.Text(), notches, edited_box_ == 1 ? 0 : 31));
}

void VoucherEntryWindow::ClearGrid() {
  // Cutting the count back to the title rows drops the voucher's lines at once. The follow box is
  // hidden too, as the line it stood on is gone.
  rt::GridSetRowCount(凭证表.Grid(), kFirstRow);
  跟随框.SetVisible(false);
}

// Afterwards no stored voucher stands behind the window. It is called before another voucher,
// month or new voucher takes over, so that the old key, maker or allocations cannot be carried
// into it.
void VoucherEntryWindow::ForgetShown() {
  shown_key_.reset();
  shown_maker_.clear();
  system_made_ = false;
  DiscardAllocations();
}

void VoucherEntryWindow::DiscardAllocations() {
  // Deletes the folder with whatever is in it, then makes it again empty, as Load does at the
  // start, so that it exists for the next voucher.
  rt::RemoveFolderTree(paths_.ftk);
  rt::CreateFolder(paths_.ftk);
}

// The amount colour is data as well as looks: ComputeVoucherTotals knows a header line by it. "真"
// is a header, "真假" a line to be allocated, anything else a plain line, so a wrong colour changes
// the totals.
void VoucherEntryWindow::ColourRow(int row, std::string_view colour) {
  const rt::GridHandle grid = 凭证表.Grid();
  std::uint32_t rgb = kPlainLineColour;
  if (colour == "真") rgb = kHeaderLineColour;
  if (colour == "真假") rgb = kMultiColumnLineColour;
  rt::GridSetTextColour(grid, row, kDebit, row, kCredit, rgb);
  rt::GridSetCellText(grid, row, kAllocation, colour == "真假" ? "分摊" : "");
  rt::GridSetTextColour(grid, row, kAllocation, row, kAllocation, kMultiColumnLineColour);
}

void VoucherEntryWindow::SelectVoucherMonth(int month) {
  // The year comes from a box the user can edit, so it is checked before anything on screen is
  // touched.
  const TypedFigure typed_year = ReadTypedFigure(BoxText(1), FigureKind::kYear);
  if (!typed_year) {
    // The lists keep the period they were built for.
    if (paths_.copies_month >= 1) 月份列表.CurrentRow(paths_.copies_month);
    RefuseBox(1, "年", typed_year);
    return;
  }
  // Held until the function returns, on the failure paths too. The list handlers and OnClick check
  // this state before starting anything.
  const rt::BusyGuard busy(form.Handle());
  const int year = typed_year.Int();
  if (year != paths_.copies_year) {
    // Cleared before the rebuild, so a year that cannot be read does not leave the previous year's
    // numbers to be picked.
    凭证号列表.Clear();
    if (!BuildYearCopy(module_, paths_, year)) {
      ClearGrid();
      ForgetShown();
      Say(UnreadText(TableUnread(paths_.vouchers), "凭证不能列出"), 16);
      return;
    }
  }
  ClearGrid();
  ForgetShown();
  // The month box changes only after the year copy is in place, so a refused or unreadable year
  // leaves the old month there.
  SetBoxText(2, std::to_string(month));
  编辑框1.SetVisible(false);
  凭证号列表.Clear();
  // A copy that cannot be made or read is said: an empty list would read as a month without
  // vouchers, and 新建 would propose a number the month holds.
  if (!BuildMonthCopy(module_, paths_, month)) {
    Say(FailureText(module_.TablesFailure({paths_.year_copy}, paths_.month_copy), "凭证不能列出"), 16);
    return;
  }
  // No value means the copy could not be read; an empty list means the month has no vouchers. The
  // two must stay apart, as the first is reported and the second is not.
  const std::optional<std::vector<int>> numbers = MonthVoucherNumbers(module_, paths_);
  if (!numbers) {
    Say(UnreadText(TableUnread(paths_.month_copy), "凭证不能列出"), 16);
    return;
  }
  EventPacer pacer;
  for (const int number : *numbers) {
    凭证号列表.InsertRow(std::to_string(number));
    pacer.Step();
  }
}

void VoucherEntryWindow::ShowVoucher(int number_row) {
  const rt::BusyGuard busy(form.Handle());
  跟随框.SetVisible(false);
  ClearGrid();
  ForgetShown();
  // Tested after the clearing, so a row outside the list leaves an empty grid and no shown
  // voucher.
  if (number_row < 1 || number_row > 凭证号列表.RowCount()) return;
  凭证号列表.CurrentRow(number_row);
  const std::string number_text = 凭证号列表.CellText(number_row, 1);
  const int number = rt::TextToInt(number_text);
  if (!BuildShownVoucher(module_, paths_, number)) {
    Say(FailureText(module_.TablesFailure({paths_.month_copy}, paths_.shown), "凭证不能显示"), 16);
    return;
  }
  rt::TableFile shown;
  if (!module_.OpenAccountingTable(paths_.shown, shown)) {
    Say(UnreadText(TableUnread(paths_.shown), "凭证不能显示"), 16);
    return;
  }
  if (!shown.First()) return;
  const rt::GridHandle grid = 凭证表.Grid();
  rt::GridSetRowCount(grid, kFirstRow + shown.RecordCount());
  // Date, number, attachments and signatures are taken from the first line and stand for the whole
  // voucher.
  const VoucherLineRecord first = ReadVoucherLine(shown);
  SetBoxText(1, std::to_string(first.年));
  SetBoxText(2, std::to_string(first.月));
  SetBoxText(3, std::to_string(first.日));
  SetBoxText(4, std::to_string(first.号));
  SetBoxText(5, std::to_string(first.附件));
  电子主管框.SetText(first.会计主管);
  电子出纳框.SetText(first.出纳);
  电子审核框.SetText(first.审核);
  电子制单框.SetText(first.制单);
  EventPacer pacer;
  int row = kFirstRow;
  // First has already placed the table on a line, so the body runs before Next is asked. Row and
  // record advance together.
  for (bool more = true; more; more = shown.Next(), ++row) {
    // Field n goes into column n - 1, so the grid's column order must follow the table's field
    // order. The last two columns are not filled from the table.
    for (int field = 1; field <= shown.FieldCount() && field <= kColumns - 2; ++field) {
      const rt::Value value = shown.Read(field);
      // Stored as a logical and not as text, for columns such as kSystemMade that are shown as
      // check boxes.
      if (value.kind() == rt::Value::Kind::Logical) {
        rt::GridSetCellLogical(grid, row, field - 1, value.ToLogical());
      } else if (field - 1 == kDebit || field - 1 == kCredit) {
        // A line an older build stored below the cent shows, and is saved again, as its cent.
        rt::GridSetCellText(grid, row, field - 1, MoneyText(value.ToNumber()));
      } else {
        rt::GridSetCellText(grid, row, field - 1, value.ToText());
      }
    }
    // Sets the allocation cell and the colours the totals rely on, so every row must pass through
    // here before ComputeVoucherTotals is called below.
    ColourRow(row, shown.ReadText("颜色"));
    pacer.Step();
  }
  // The loop leaves row one past the last line, hence row - 1.
  rt::GridSetAlignment(grid, kFirstRow, kSummary, row - 1, kDetail, 1);
  rt::GridSetAlignment(grid, kFirstRow, kDebit, row - 1, kCredit, 3);
  // The state comes from the stored lines, never from boxes or cells the user can change.
  shown_key_ = VoucherKey{first.年, ChosenMonth(), number};
  shown_maker_ = first.制单;
  // A detail line is ticked by its pick, not by a posting: one an older build numbered first does not
  // make the operator's own voucher read as system-made for good.
  system_made_ = first.系统生成 && !first.总账科目.empty();
  ComputeVoucherTotals();
  SetBoxText(4, number_text);
}

// Totals the voucher, rewrites the header lines and returns true when debit and credit agree. It
// works on the cells as they stand, so amounts typed but not yet saved count too.
bool VoucherEntryWindow::ComputeVoucherTotals() {
  const rt::GridHandle grid = 凭证表.Grid();
  const int rows = rt::GridRowCount(grid);
  double debit = 0;
  double credit = 0;
  EventPacer pacer;
  for (int row = kFirstRow; row < rows; ++row) {
    // Header lines repeat the amounts of their details and are left out. A header of 100 over
    // details of 60 and 40 adds 100 to the total, not 200.
    const bool header = rt::GridCellTextColour(grid, row, kDebit) == kHeaderLineColour &&
                        rt::GridCellTextColour(grid, row, kCredit) == kHeaderLineColour;
    if (!header) {
      debit += VoucherAmountOfCell(rt::GridCellText(grid, row, kDebit));
      credit += VoucherAmountOfCell(rt::GridCellText(grid, row, kCredit));
    }
    pacer.Step();
  }
  const rt::GridHandle totals = 合计表.Grid();
  rt::GridSetCellText(totals, 0, 1, MoneyText(debit));
  rt::GridSetCellText(totals, 0, 2, MoneyText(credit));
  // A header line shows the sums of the detail lines under it.
  int header = -1;
  double header_debit = 0;
  double header_credit = 0;
  for (int row = kFirstRow; row < rows; ++row) {
    // A new header starts its own sums from 0 and has its cells blanked, so one without detail
    // lines stays blank.
    if (rt::GridCellText(grid, row, kColour) == "真") {
      header = row;
      header_debit = header_credit = 0;
      rt::GridSetCellText(grid, row, kDebit, "");
      rt::GridSetCellText(grid, row, kCredit, "");
    } else if (header >= 0 && rt::GridCellText(grid, row, kAccount).empty()) {
      // A line with an empty account cell belongs to the header above it. The header is rewritten
      // after each one: details of 60 and 40 show 60 first, then 100.
      header_debit += VoucherAmountOfCell(rt::GridCellText(grid, row, kDebit));
      header_credit += VoucherAmountOfCell(rt::GridCellText(grid, row, kCredit));
      rt::GridSetCellText(grid, header, kDebit, MoneyText(header_debit));
      rt::GridSetCellText(grid, header, kCredit, MoneyText(header_credit));
    }
  }
  // Every cell holds a cent, so the difference is one too (100.01 - 100 is 0.0100000000000051).
  const double difference = Cents(debit - credit);
  if (std::fabs(difference) <= kVoucherTolerance) return true;
  // The sign is kept: debit 100 against credit 90 gives 10, and the reverse gives -10.
  const std::string text = rt::NumberToText(difference);
  rt::SetClipboardText(text);
  rt::MessageBeep(0);
  Say("借贷相差" + text + ",已复制到剪贴板");
  return false;
}

void VoucherEntryWindow::NewVoucher() {
  if (ChosenMonth() == 0) {
    Say("请选择月份");
    return;
  }
  const rt::BusyCursor busy;
  // From here the window holds a voucher with no stored key, and the working allocations of the
  // one shown before are gone.
  ForgetShown();
  for (rt::EditBox* box : {&电子主管框, &电子出纳框, &电子审核框}) box->SetText("");
  SetBoxText(5, "");
  rt::GridSetCellText(合计表.Grid(), 0, 1, "");
  rt::GridSetCellText(合计表.Grid(), 0, 2, "");
  电子制单框.SetText(module_.Context().operator_name);
  // After the month's highest, not its last row: a number typed lower is listed after the others.
  double highest = 0;
  // With 1, 5 and 3 in the list the highest is 5, where the last row would give 3. An empty list
  // leaves 0.
  for (int row = 1; row <= 凭证号列表.RowCount(); ++row)
    highest = std::max(highest, rt::TextToNumber(凭证号列表.CellText(row, 1)));
  const int next = VoucherNumberAfter(highest);
  // A next number of 0 means the month has none left: the box stays empty and the message follows
  // once the grid is cleared.
  SetBoxText(4, next > 0 ? std::to_string(next) : std::string());
  ClearGrid();
  rt::GridMoveCursor(凭证表.Grid(), 1, 0);
  // A day already in the box is kept, so several vouchers of one day can be entered in a row;
  // today's day fills an empty box.
  if (BoxText(3).empty()) SetBoxText(3, std::to_string(rt::Today().Day()));
  if (next == 0) Say(kVoucherNumbersFull);
  const std::string settings = rt::JoinPath(paths_.unit, "zovo.ini");
  // Fixed names go into the three boxes emptied above. 制单 is not among them and stays the current
  // operator.
  if (rt::ReadIniItem(settings, "记帐凭证", "固定", "否") == "是") {
    电子主管框.SetText(rt::ReadIniItem(settings, "记帐凭证", "主管", ""));
    电子出纳框.SetText(rt::ReadIniItem(settings, "记帐凭证", "出纳", ""));
    电子审核框.SetText(rt::ReadIniItem(settings, "记帐凭证", "审核", ""));
  }
}

void VoucherEntryWindow::FindVoucherNumber() {
  // The list holds each number as its plain text: " 2", "02" or a full-width ２ name voucher 2.
  const TypedFigure wanted = ReadTypedFigure(查询编辑框.Text(), FigureKind::kWholeNumber);
  // Text that is not a whole number, or a month with nothing listed, ends the search without a
  // message.
  if (凭证号列表.RowCount() == 0 || !wanted) return;
  const int row = 凭证号列表.FindRowByText(std::to_string(wanted.Int()));
  // The search covers the chosen month's list alone; a number not found there leaves the shown
  // voucher as it is.
  if (row <= 0) return;
  凭证号列表.CurrentRow(row);
  ShowVoucher(row);
}

}  // namespace tarvin
