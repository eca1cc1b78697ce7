#include "personnel/setting_windows/card_designer_window.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "dialogs/window_routines.h"
#include "personnel/card_layout.h"
#include "personnel/card_remake.h"
#include "personnel/setting_windows/setting_windows.h"
#include "runtime/controls/busy.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_print.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/win/window.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr const char* kButtonCaptions[CardDesignerWindow::kButtonCount] = {
    "上插入行", "下插入行", "删除行", "前插入列", "后插入列", "删除列",
    "合并行列", "分开合并", "保存",   "预览",     "窗口调整"};
constexpr const char* kMenuItems[] = {"上插入行", "下插入行", "删除行",   "前插入列", "后插入列",
                                      "删除列",   "合并行列", "分开行列", "保存"};
constexpr int kGridLeft = 16;
constexpr int kGridTop = 64;
constexpr int kLabelRole = 1;
constexpr int kValueRole = 2;
constexpr int kDesignPictureMode = 1;  // stretched over the photo block while designing
// 53: the left and right edges and the lines between columns and rows; a new row is one row high,
// so the rows beside it keep the lines above and below it.
constexpr int kNewRowBorders =
    rt::kGridBorderLeft | rt::kGridBorderRight | rt::kGridBorderInnerColumns | rt::kGridBorderInnerRows;

}  // namespace

CardDesignerWindow::CardDesignerWindow(ui::UiInstance& personnel_ui, PersonnelModule& module)
    : host(personnel_ui.Ui()), personnel_ui_(personnel_ui), module_(module) {
  for (int n = 0; n < kButtonCount; ++n) buttons.push_back(std::make_unique<ui::UiButton>(personnel_ui.Ui()));
}

CardDesignerWindow::~CardDesignerWindow() {
  size_dialog.reset();
  // The host and the buttons must outlive the window's attachment.
  form.Destroy();
}

bool CardDesignerWindow::Create(rt::HWND owner) {
  const StoredWindowSize stored = ReadWindowSize(module_.SettingsFile(), kCaption);
  const int width = rt::TextToInt(stored.width);
  const int height = rt::TextToInt(stored.height);
  rt::FormOptions options{
      .width = width, .height = height, .min_button = false, .max_button = false, .owner = owner};
  // The designer opens at the roster's top, against its right edge.
  if (rt::RECT roster; owner != 0 && rt::GetWindowRect(owner, &roster)) {
    options.x = roster.right - roster.left - width;
    options.y = roster.top;
  }
  if (!form.Create("CardDesignerWindow", kCaption, options)) return false;
  const std::string skin =
      dialogs::ReadWindowSkin(module_.Context().program_folder, "子窗", "skin\\bk\\3.jpg");
  // Stretched over the window, as the other personnel windows draw their skin.
  host.Attach(form.Handle(), {.skin = skin,
                              .frame_bits = ui::kFrameIcon | ui::kFrameCaptionText | ui::kFrameCloseButton,
                              .skin_stretch = 1});
  host.OnClick([this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) {
    if (kind != 2) return;
    const rt::BusyCursor busy;
    for (std::size_t n = 0; n < buttons.size(); ++n)
      if (buttons[n]->Key() == key) RunDesignerCommand(static_cast<int>(n) + 1);
  });
  host.OnResized([this] { OnDesignerResized(); });
  CreateControls();

  LoadCards();
  file_scale_ = rt::GridDisplayScale(Card());
  rt::GridSetDisplayScale(Card(), rt::TextToInt(stored.scale));
  ApplyDesignAttributes();
  LoadFields();
  OnDesignerResized();
  rt::GridMoveCursor(Card(), 1, 1);
  host.RedrawElement();
  if (!unloaded_.empty()) OfferRemake();
  return true;
}

void CardDesignerWindow::LoadCards() {
  unloaded_.clear();
  const std::string& folder = module_.Context().personnel_folder;
  for (const auto& [grid, name] :
       {std::pair{Card(), kCardFile}, std::pair{Reference(), kReferenceCardFile}}) {
    const std::string path = rt::JoinPath(folder, name);
    if (unloaded_.empty() && !rt::GridLoadFile(grid, path))
      unloaded_ = FileUnread(path, rt::GridFileLastError()).Reason();
  }
}

// A pair that does not load strands the card editor and 人事栏目设计: the designer writes it again,
// from the stored card when that loads, else the default, once the owner agrees.
void CardDesignerWindow::OfferRemake() {
  if (!OfferCardRemake(personnel_ui_, form.Handle(), module_, unloaded_, "登记卡没有载入")) return;
  const int shown_scale = rt::GridDisplayScale(Card());
  LoadCards();
  file_scale_ = rt::GridDisplayScale(Card());
  rt::GridSetDisplayScale(Card(), shown_scale);
  ApplyDesignAttributes();
}

void CardDesignerWindow::CreateControls() {
  const rt::HWND window = form.Handle();
  const int width = form.ClientWidth();
  const ui::UiButtonOptions look{.text_colour = ui::ColorToArgb(0), .font_size = 12.0f, .text_effect = 1};
  for (int n = 0; n < kButtonCount; ++n)
    buttons[static_cast<std::size_t>(n)]->Create(window, kButtonCaptions[n], width - 680 + n * 60, 32, 60, 28,
                                                 look);
  卡片表.Create(window, "卡片表", kGridLeft, kGridTop, width - 2 * kGridLeft,
                form.ClientHeight() - kGridTop - 32);
  参照表格.Create(window, "参照表格", kGridLeft, kGridTop, 100, 100);
  参照表格.SetVisible(false);
  // It only chooses a field for the cell: a typed text would be kept nowhere.
  组合框1.Create(window, "组合框1", 0, 0, 120, 24, rt::ComboStyle::kDropDownList);
  组合框1.SetVisible(false);
  MarkFieldless(组合框1, "card layout text kept in its grid files");
  组合框2.Create(window, "组合框2", 0, 0, 120, 24);
  组合框2.SetVisible(false);

  rt::FormMenu& menu = form.Menu();
  menu.Add("", "表格操作", "表格操作");
  for (int n = 0; n < static_cast<int>(std::size(kMenuItems)); ++n) {
    menu.Add("表格操作", kMenuItems[n], kMenuItems[n]);
    // 分开行列 is the button 分开合并; 保存 the ninth.
    menu.On(kMenuItems[n], [this, n] { RunDesignerCommand(n + 1); });
  }
  menu.SetVisible("表格操作", false);

  卡片表.On(rt::GridEvent(rt::kGridEditStarted), [this](rt::ControlEvent& event) { ShowChooser(event); });
  卡片表.On(rt::GridEvent(rt::kGridTextChanging), [this](rt::ControlEvent& event) {
    // Labels come from the chooser, whose cell the grid's own editor must not write over; any
    // other text typed into the card (the title) goes to the reference too.
    if (event.item == chooser_row_ && event.column == chooser_column_) {
      event.cancel = true;
      return;
    }
    rt::GridSetCellText(Reference(), event.item, event.column, event.text);
  });
  卡片表.On(rt::GridEvent(rt::kGridCursorMoved), [this](rt::ControlEvent& event) {
    if (event.item != chooser_row_ || event.column != chooser_column_) {
      HideChooser();
      chooser_row_ = chooser_column_ = -1;
    }
    if (event.item <= 0 || event.column < 0) return HideChooser();
    组合框1.SetText(rt::GridCellText(Card(), event.item, event.column));
  });
  卡片表.On(rt::GridEvent(rt::kGridWheel), [this] { HideChooser(); });
  卡片表.On(rt::Event::kMouseDown, [this](rt::ControlEvent& event) {
    HideChooser();
    if (event.key & rt::kRightButton) form.Menu().PopUpAt("表格操作", 卡片表.Handle(), event.x, event.y);
  });
  组合框1.On(rt::Event::kChosen, [this] { ChooseField(组合框1.ListIndex()); });
}

void CardDesignerWindow::LoadFields() {
  rt::TableFile roster;
  std::string error;
  if (module_.OpenPersonnelTable(module_.RosterPath(), roster, &error)) {
    for (const rt::FieldDesc& field : roster.Fields()) {
      组合框1.AddItem(field.name);
      组合框2.AddItem(std::to_string(static_cast<int>(field.type)));
    }
  } else {
    ShowPersonnelMessage(personnel_ui_, form.Handle(), error + "，栏目不能列出", ui::kIconError);
  }
  组合框1.AddItem("");
}

void CardDesignerWindow::ApplyDesignAttributes() {
  const rt::GridHandle card = Card();
  // What is typed into the card (its title) is layout, kept in the grid files, as is the hidden
  // reference; a column a command has just inserted is declared with the rest.
  for (const rt::GridControl* grid : {&卡片表, &参照表格})
    for (int c = 0; c < rt::GridColumnCount(grid->Grid()); ++c)
      MarkColumnFieldless(*grid, c, "card layout text kept in its grid files");
  for (int r = 0; r < rt::GridRowCount(card); ++r) {
    for (int c = 0; c < rt::GridColumnCount(card); ++c) {
      rt::GridSetReadOnly(card, r, c, r, c, false);
      if (rt::GridCellText(card, r, c).empty()) {
        rt::GridSetCellRole(card, r, c, r, c, kValueRole);
      } else if (rt::GridCellText(Reference(), r, c) == kPhotoLabel) {
        rt::GridSetCellRole(card, r, c, r, c, 0);
        rt::GridSetCellPictureMode(card, r, c, r, c, kDesignPictureMode);
      } else {
        rt::GridSetCellRole(card, r, c, r, c, kLabelRole);
      }
    }
  }
}

void CardDesignerWindow::CopyCardGeometry() {
  for (int r = 0; r < rt::GridRowCount(Card()); ++r)
    rt::GridSetRowHeight(Reference(), r, rt::GridRowHeight(Card(), r));
  for (int c = 0; c < rt::GridColumnCount(Card()); ++c)
    rt::GridSetColumnWidth(Reference(), c, rt::GridColumnWidth(Card(), c));
}

void CardDesignerWindow::RunDesignerCommand(int n) {
  int row = rt::GridCursorRow(Card());
  const int column = rt::GridCursorColumn(Card());
  // The cursor stands on a joined block's first row: a row inserted below goes below the whole
  // block, never into it (on the last row the block would only grow).
  if (n == 2 && row >= 0 && column >= 0) row = rt::GridMergedRange(Card(), row, column).bottom;
  const bool on_row = row >= 0 && n <= 3;
  const bool on_column = column >= 0 && n >= 4 && n <= 6;
  // A click on a joined block selects its first cell only, so the block being split counts as
  // selected whole: every cell it gave back gets its lines.
  rt::GridBlock split = rt::GridSelection(Card());
  if (n == 8 && row >= 0 && column >= 0) {
    const rt::GridBlock joined = rt::GridMergedRange(Card(), row, column);
    split = {std::min(split.top, joined.top), std::min(split.left, joined.left),
             std::max(split.bottom, joined.bottom), std::max(split.right, joined.right)};
  }
  HideChooser();
  for (const rt::GridHandle grid : {Card(), Reference()}) {
    if (on_row && n == 1) rt::GridInsertRow(grid, row);
    if (on_row && n == 2) rt::GridInsertRow(grid, row + 1);
    if (on_row && n == 3) rt::GridDeleteRow(grid, row);
    if (on_column && n == 4) rt::GridInsertColumn(grid, column);
    if (on_column && n == 5) rt::GridInsertColumn(grid, column + 1);
    if (on_column && n == 6) rt::GridDeleteColumn(grid, column);
    if (n == 7) {
      const rt::GridBlock block = rt::GridSelection(Card());
      rt::GridMerge(grid, block.top, block.left, block.bottom, block.right);
    }
    if (n == 8 && row >= 0 && column >= 0) rt::GridSplit(grid, row, column);
  }
  // The card's new lines (the reference is never shown): a new row across the card, a new column
  // below the title row and a split block.
  const rt::GridHandle card = Card();
  const int last_row = rt::GridRowCount(card) - 1;
  const int last_column = rt::GridColumnCount(card) - 1;
  if (on_row && (n == 1 || n == 2)) {
    // A new first or last row closes the card's frame itself.
    const int new_row = row + n - 1;
    const int frame =
        (new_row == 0 ? rt::kGridBorderTop : 0) | (new_row == last_row ? rt::kGridBorderBottom : 0);
    rt::GridSetBorders(card, new_row, 0, new_row, last_column, kNewRowBorders | frame);
  }
  if (on_column && (n == 4 || n == 5)) {
    // Below the title, whose joined block draws its own frame over the new column; a column
    // beside the title's block gets its title cell's lines too.
    const int new_column = column + n - 4;
    const int first_row = rt::GridMergedRange(card, 0, new_column).left == new_column ? 0 : 1;
    rt::GridSetBorders(card, first_row, new_column, last_row, new_column, rt::kGridBorderAll);
  }
  if (n == 8 && split.top >= 0)
    rt::GridSetBorders(card, split.top, split.left, split.bottom, split.right, rt::kGridBorderAll);
  if (n <= 8) ApplyDesignAttributes();
  if (n == 9) SaveCardLayout();
  if (n == 10) {
    // A card laid out before cards had a page set-up gets it here, and keeps it at the next 保存.
    ApplyCardPrintSetup(Card());
    rt::GridPrintPreview(Card());
  }
  if (n == 11) OpenSizeDialog();
}

void CardDesignerWindow::SaveCardLayout() {
  // A card that did not load is still in its files: what shows is not it.
  if (!unloaded_.empty()) {
    ShowPersonnelMessage(personnel_ui_, form.Handle(), unloaded_ + "，不能保存", ui::kIconError);
    return;
  }
  ApplySavedCardAttributes(Card(), Reference());
  CopyCardGeometry();
  // The zoom the designer shows at is the window's setting, not the design's.
  const int shown_scale = rt::GridDisplayScale(Card());
  rt::GridSetDisplayScale(Card(), file_scale_);
  std::string failure;
  const bool saved = SaveCardLayouts(Card(), Reference(), module_.Context().personnel_folder,
                                     module_.Context().program_folder, {}, &failure);
  rt::GridSetDisplayScale(Card(), shown_scale);
  ApplyDesignAttributes();
  ShowPersonnelMessage(personnel_ui_, form.Handle(),
                       saved ? "保存完成！" : FailureText(failure, "保存失败！"), saved ? 0 : ui::kIconError);
}

void CardDesignerWindow::ShowChooser(const rt::ControlEvent& event) {
  if (event.item <= 0 || event.column < 0) return;
  chooser_row_ = event.item;
  chooser_column_ = event.column;
  组合框1.Move(卡片表.Left() + event.x, 卡片表.Top() + event.y, event.width, 组合框1.Height());
  组合框1.SetText(rt::GridCellText(Card(), event.item, event.column));
  组合框1.SetVisible(true);
  组合框1.BringToFront();
}

void CardDesignerWindow::HideChooser() {
  if (!组合框1.Visible()) return;
  组合框1.SendToBack();
  组合框1.SetVisible(false);
}

void CardDesignerWindow::ChooseField(int index) {
  const int row = rt::GridCursorRow(Card());
  const int column = rt::GridCursorColumn(Card());
  if (row < 0 || column < 0 || index < 0 || index >= 组合框1.Count()) return;
  const std::string name = 组合框1.ItemText(index);
  const std::string code = index < 组合框2.Count() ? 组合框2.ItemText(index) : std::string();
  HideChooser();
  rt::GridSetCellText(Card(), row, column, name);
  rt::GridSetCellText(Reference(), row, column, name);
  const int value = rt::GridMergedRange(Card(), row, column).right + 1;
  if (value < rt::GridColumnCount(Reference())) rt::GridSetCellText(Reference(), row, value, code);
  rt::GridSetCellRole(Card(), row, column, row, column, name.empty() ? kValueRole : kLabelRole);
}

void CardDesignerWindow::OnDesignerResized() {
  const int width = form.ClientWidth();
  const int height = form.ClientHeight();
  if (size_dialog) size_dialog->ShowTargetSize(width, height);
  const std::string file = module_.SettingsFile();
  const std::string section(kCaption);
  // A window at the size it was opened with has nothing to keep: opening it writes nothing.
  const StoredWindowSize stored = ReadWindowSize(file, section);
  if (stored.width != std::to_string(width) || stored.height != std::to_string(height))
    rt::WriteIniItems(file, {{section, std::string(kWindowWidthKey), std::to_string(width)},
                             {section, std::string(kWindowHeightKey), std::to_string(height)}});
  卡片表.Move(kGridLeft, kGridTop, width - 2 * kGridLeft, height - kGridTop - 32);
}

void CardDesignerWindow::OpenSizeDialog() {
  size_dialog = std::make_unique<WindowSizeDialog>(personnel_ui_, module_, form, 卡片表, kCaption);
  if (size_dialog->Create()) size_dialog->ShowModal();
  size_dialog.reset();
}

}  // namespace tarvin
