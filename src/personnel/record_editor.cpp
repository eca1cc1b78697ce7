/*
 * Builds the window that shows one employee's card and steers what is typed into each cell. The
 * hidden reference grid drives it: its codes, read at the same row and column as the card, choose
 * the overlay, the option list and the photo cell. Create reads the roster's fields before it
 * loads the card pair, because declaring the cells matches labels against those fields. After that
 * the grid's events show, fill and hide the overlays, and the overlays' change events write back
 * through one routine into the cursor cell. The filling_ flag parts the program's own filling of
 * an overlay from the user's typing.
 */
#include "personnel/record_editor.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "dialogs/tree_table.h"
#include "dialogs/window_routines.h"
#include "personnel/personnel_entry.h"
#include "personnel/roster_query.h"
#include "personnel/roster_scheme.h"
#include "personnel/roster_window.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_print.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// Distance from the client area's right edge to the first tile. Eight tiles of 62 take 496, so 26
// pixels stay free at the right: in a client width of 800 the tiles run from 278 to 774.
constexpr int kEditorTileStart = 522;
constexpr rt::ARGB kEditorTileWhite = 0xC8FFFFFF;  // white at alpha 200
constexpr std::string_view kDepartmentLabel = "部门";
// The roster as the schema registry names it.
constexpr std::string_view kRosterTable = "rsk\\hmc";

}  // namespace

// Only binds the elements to the personnel instance; no window exists until Create. The instance
// and the roster window are held by reference and must outlive this object.
RecordEditorWindow::RecordEditorWindow(ui::UiInstance& personnel_ui, RosterWindow& roster)
    : host(personnel_ui.Ui()),
      banner(personnel_ui.Ui()),
      新建(personnel_ui.Ui()),
      修改(personnel_ui.Ui()),
      删除(personnel_ui.Ui()),
      打印(personnel_ui.Ui()),
      保存(personnel_ui.Ui()),
      上一个(personnel_ui.Ui()),
      下一个(personnel_ui.Ui()),
      窗口调整(personnel_ui.Ui()),
      ui_(personnel_ui),
      roster_(roster) {}

// The body runs before the members are destroyed, so the form goes while the controls and the
// handlers that captured this still exist.
RecordEditorWindow::~RecordEditorWindow() { form.Destroy(); }

std::string RecordEditorWindow::ProgramFolder() const { return roster_.Module().Context().program_folder; }

// False means only that the form could not be made. A card file or department table that fails to
// load does not stop the window from opening.
bool RecordEditorWindow::Create() {
  const std::string settings = roster_.Module().SettingsFile();
  const int width = rt::TextToInt(rt::ReadIniItem(settings, kRecordEditorTitle, "宽度", "800"));
  const int height = rt::TextToInt(rt::ReadIniItem(settings, kRecordEditorTitle, "高度", "600"));
  // Puts the editor's right edge 20 pixels inside the roster's: with the roster at 100 and 1000
  // wide, an editor of 800 starts at 280 and ends at 1080.
  if (!form.Create(kRecordEditorTitle, kRecordEditorTitle,
                   {.x = roster_.form.Left() + roster_.form.Width() - width - 20,
                    .y = roster_.form.Top(),
                    .width = width,
                    .height = height,
                    .max_button = false,
                    .owner = roster_.Handle()}))
    return false;
  const std::string skin = dialogs::ReadWindowSkin(ProgramFolder(), kPersonnelSkinKey, kPersonnelDefaultSkin);
  host.Attach(form.Handle(), {.skin = skin,
                              .frame_bits = ui::kFrameIcon | ui::kFrameCaptionText | ui::kFrameCloseButton |
                                            ui::kFrameMinimiseButton,
                              .skin_stretch = 1});
  host.OnClick([this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) {
    if (kind != 7) return;
    const rt::BusyCursor busy;
    const ui::IconTile* tiles[] = {&新建, &修改, &删除, &打印, &保存, &上一个, &下一个, &窗口调整};
    // The position in this array plus one is the command number, so the order must match the
    // captions in CreateElements and the numbers the menu below uses.
    for (int i = 0; i < 8; ++i)
      if (key == tiles[i]->Key()) return RunEditorCommand(i + 1);
  });
  // Registered before the controls are made, which is why OnEditorResized asks whether 表格1 exists
  // before moving it.
  host.OnResized([this] { OnEditorResized(); });
  CreateElements(skin);
  CreateControls();
  BindOverlays();
  rt::FormMenu& menu = form.Menu();
  menu.Add("", "表格操作", "表格操作");
  // Each menu item runs the command of a tile, so menu and tile cannot drift apart; the number is
  // the tile's place counted from 1, not its picture.
  const std::pair<const char*, int> items[] = {
      {"上一个", 6}, {"下一个", 7}, {"打印编辑表", 4}, {"保存编辑表", 5}};
  for (const auto& [item, tile] : items) {
    menu.Add("表格操作", item, item);
    menu.On(item, [this, tile] {
      const rt::BusyCursor busy;
      RunEditorCommand(tile);
    });
  }

  // Has to come before ResetCard: DeclareCardCells looks every label up in this list, and with an
  // empty list no cell would get its field's limit.
  ReadRosterFields();
  // Set before ResetCard, which notes the grid's scale, loads the card file and puts the noted
  // scale back. Set later, the card would first be loaded around the grid's starting scale.
  rt::GridSetDisplayScale(表格1.Grid(),
                          rt::TextToInt(rt::ReadIniItem(settings, kRecordEditorTitle, "比例", "136")));
  ResetCard();
  LoadDepartments();
  // A new record keeps the empty card that ResetCard left; only an edit fills it from the roster's
  // current row.
  if (!roster_.EditsNewRecord()) LoadCardRecord();
  rt::GridMoveCursor(表格1.Grid(), 1, 1);
  OnEditorResized();
  form.Show();
  host.RedrawElement();
  return true;
}

void RecordEditorWindow::CreateElements(const std::string& skin) {
  const rt::HWND w = form.Handle();
  const int width = form.ClientWidth();
  banner.Create(w, 0, 32, width, 100, skin);
  const char* captions[] = {"新建", "修改", "删除", "打印", "保存", "上一个", "下一个", "窗口调整"};
  ui::IconTile* tiles[] = {&新建, &修改, &删除, &打印, &保存, &上一个, &下一个, &窗口调整};
  // Tiles 6, 7 and 8 show pictures 8, 9 and 6.
  const int pictures[] = {1, 2, 3, 4, 5, 8, 9, 6};
  for (int i = 0; i < 8; ++i) {
    std::string icon;
    // The result is not looked at: a tile is created whether or not its picture could be read.
    rt::ReadFileBytes(rt::JoinPath(ProgramFolder(), "skin\\rs\\" + std::to_string(pictures[i]) + ".png"),
                      icon);
    tiles[i]->Create(w, captions[i], width - kEditorTileStart + i * 62, 32, 62, 60,
                     {.icon_bytes = icon,
                      .icon_above = true,
                      .text_colour = kEditorTileWhite,
                      .font_size = 14.0f,
                      .text_effect = 1});
  }
}

void RecordEditorWindow::CreateControls() {
  const rt::HWND w = form.Handle();
  // Margins of 16 at the sides and 32 below. A client area of 800 by 600 gives a grid of 768 by
  // 430; OnEditorResized repeats the same sums, so change both together.
  表格1.Create(w, "表格1", 16, kGridTop, form.ClientWidth() - 32, form.ClientHeight() - kGridTop - 32);
  // Its size does not matter, since only its cell texts and merged ranges are read.
  表格2.Create(w, "表格2", 0, 0, 10, 10);
  表格2.SetVisible(false);
  日期框1.Create(w, "日期框1", 0, 0, 120, 22);
  组合框1.Create(w, "组合框1", 0, 0, 120, 22, rt::ComboStyle::kEditable);
  超级编辑框1.Create(w, "超级编辑框1", 0, 0, 200, 100, {}, {.kind = rt::EditKind::kMultiLine});
  颜色分类树型框.Create(w, "颜色分类树型框", 0, 0, 180, 220);
  constexpr std::string_view kOverlay = "laid over a card cell, taking that cell's declaration when shown";
  MarkFieldless(组合框1, kOverlay);
  MarkFieldless(超级编辑框1, kOverlay);
  HideCardEditors();
}

void RecordEditorWindow::BindOverlays() {
  // The event carries the cell's rectangle relative to the grid; OnCellEditorShown turns it into
  // form coordinates.
  表格1.On(rt::GridEvent(14),
           [this](rt::ControlEvent& e) { OnCellEditorShown(e.item, e.column, e.x, e.y, e.width, e.height); });
  表格1.On(rt::GridEvent(0), [this] { OnCardCursorMoved(); });
  表格1.On(rt::GridEvent(11), [this] { HideCardEditors(); });
  表格1.On(rt::Event::kMouseDown, [this] { HideCardEditors(); });
  // Only the date part is written, so the cell never receives a time of day from this box.
  日期框1.On(rt::Event::kChanged, [this] { PutInCell(日期框1.Value().DatePart().ToDateText()); });
  日期框1.On(rt::Event::kEnter, [this] {
    日期框1.SetVisible(false);
    表格1.SetFocus();
  });
  // Choosing from the list and typing into the box are separate events, and both must reach the
  // cell.
  组合框1.On(rt::Event::kChosen, [this] { PutInCell(组合框1.Text()); });
  组合框1.On(rt::Event::kChanged, [this] { PutInCell(组合框1.Text()); });
  组合框1.On(rt::Event::kEnter, [this] {
    组合框1.SetVisible(false);
    表格1.SetFocus();
  });
  超级编辑框1.On(rt::Event::kChanged, [this] { PutInCell(超级编辑框1.Text()); });
  // The multi-line box is closed by a double click and has no Enter handler, unlike the other
  // overlays.
  超级编辑框1.On(rt::Event::kDoubleClick, [this] {
    超级编辑框1.SetVisible(false);
    表格1.SetFocus();
  });
  // Moving through the tree writes nothing; a department is taken only by a double click or Enter.
  颜色分类树型框.On(rt::Event::kDoubleClick, [this] { TakeDepartment(); });
  颜色分类树型框.On(rt::Event::kEnter, [this] {
    TakeDepartment();
    表格1.SetFocus();
  });
}

// Brings the card back to its layout with no values chosen. It leaves loaded_number_ alone, so
// which record the card stands for is the caller's to settle.
void RecordEditorWindow::ResetCard() {
  const std::string folder = roster_.Module().Context().personnel_folder;
  // A missing layout gives an empty grid, as an empty file would; the card binds no cell then, and
  // 保存 and 修改 say which file is lost instead of storing a card of nothing.
  card_unread_.clear();
  // A card file brings the scale it was saved at; the card keeps the one 窗口显示调整 gave it.
  const int shown_scale = rt::GridDisplayScale(表格1.Grid());
  // Both files are tried even when the first fails, and card_unread_ keeps the reason of the first
  // failure only.
  for (const auto& [grid, name] :
       {std::pair{表格1.Grid(), kCardFile}, std::pair{表格2.Grid(), kReferenceCardFile}}) {
    const std::string path = rt::JoinPath(folder, name);
    if (rt::GridLoadFile(grid, path)) continue;
    if (card_unread_.empty()) card_unread_ = FileUnread(path, rt::GridFileLastError()).Reason();
    rt::GridClear(grid);
    rt::GridSetRowCount(grid, 0);
  }
  rt::GridSetDisplayScale(表格1.Grid(), shown_scale);
  rt::GridSetEditable(表格2.Grid(), false);  // hidden: read, never typed into
  HideCardEditors();
  // The photo cell and the clause rows as the pair now loaded has them: a pair written again by the
  // designer while the card is open is edited as laid out, never by the positions of the one before.
  FindCardPositions();
  DeclareCardCells();
  photo_path_.clear();
  department_path_.clear();
}

// When the table cannot be opened the list stays empty, and DeclareCardCells then treats each
// coded cell as one without a field.
void RecordEditorWindow::ReadRosterFields() {
  roster_fields_.clear();
  PersonnelModule& module = roster_.Module();
  rt::TableFile roster;
  if (module.OpenPersonnelTable(module.RosterPath(), roster)) roster_fields_ = roster.Fields();
  DeclareRosterFlows(roster_fields_);
}

// Works in two passes: first the cells that CardFields ties to a label, then the editable cells
// left over, which are locked. It needs roster_fields_ and both grids loaded.
void RecordEditorWindow::DeclareCardCells() {
  // Every value cell is another roster field, as the owner designed the roster: each cell declares
  // its own, with the width the table has now.
  static constexpr std::string_view kNoField = "a card cell no field is read from";
  const rt::GridHandle card = 表格1.Grid();
  // A cell the card writes into no field takes no typing: what it took would be stored nowhere
  // while 修改 says it is done. The photo is chosen, never typed.
  const auto takes_nothing = [&](int r, int c) {
    MarkCellFieldless(表格1, r, c, kNoField);
    // A negative top means the cell is not merged. For a merged cell the whole block is locked,
    // not just the corner that was passed in.
    const rt::GridBlock block = rt::GridMergedRange(card, r, c);
    if (block.top >= 0)
      rt::GridSetReadOnly(card, block.top, block.left, block.bottom, block.right, true);
    else
      rt::GridSetReadOnly(card, r, c, r, c, true);
  };
  // Remembers the cells handled here so that the second pass does not lock them again as
  // unlabelled.
  std::set<std::pair<int, int>> declared;
  for (const CardField& cell : CardFields(card, 表格2.Grid())) {
    declared.emplace(cell.row, cell.column);
    const auto field = std::find_if(roster_fields_.begin(), roster_fields_.end(),
                                    [&](const rt::FieldDesc& f) { return f.name == cell.name; });
    // The order of the tests matters: a code of 0 locks the cell whatever its label, and 部门 is
    // tested before the type because its text field holds a path, whose length the shown title
    // does not tell.
    if (cell.code == 0)
      takes_nothing(cell.row, cell.column);
    else if (field == roster_fields_.end())
      MarkCellFieldless(表格1, cell.row, cell.column, kNoField);  // refused at the save, naming the label
    else if (cell.name == kDepartmentLabel)
      MarkCellFieldless(表格1, cell.row, cell.column,
                        "the department chosen from the tree, stored as its path");
    else if (field->type == rt::FieldType::Text || field->type == rt::FieldType::Memo)
      LimitCellToFields(表格1, cell.row, cell.column, {{kRosterTable, roster_fields_, cell.name}});
    else if (field->type == rt::FieldType::DateTime)
      MarkCellFieldless(表格1, cell.row, cell.column, kDateBox);
    else
      MarkCellFieldless(表格1, cell.row, cell.column, kFigureBox);
  }
  // A cell the layout leaves open to typing that no label names keeps nothing typed there.
  for (int r = 0; r < rt::GridRowCount(card); ++r) {
    for (int c = 0; c < rt::GridColumnCount(card); ++c) {
      if (declared.contains({r, c}) || rt::GridCellReadOnly(card, r, c)) continue;
      const rt::GridBlock block = rt::GridMergedRange(card, r, c);
      // Only a block's top-left cell stands for it. Without this skip, the inner cells of a
      // declared block would reach takes_nothing and lock the whole block, its declared corner
      // included.
      if (block.top >= 0 && (block.top != r || block.left != c)) continue;
      takes_nothing(r, c);
    }
  }
}

// Finds the first row holding the code 12 that is not the cell right of 部门. If row 4 has 部门
// followed by 12 and row 9 has another 12, clause_row_ is 9.
void RecordEditorWindow::FindCardPositions() {
  const rt::GridHandle reference = 表格2.Grid();
  photo_cell_ = CardPhotoCell(reference);
  clause_row_ = -1;
  // The break below leaves only the column loop; the test on clause_row_ here ends the row loop.
  for (int r = 0; r < rt::GridRowCount(reference) && clause_row_ < 0; ++r) {
    for (int c = 0; c < rt::GridColumnCount(reference); ++c) {
      if (rt::GridCellText(reference, r, c) != "12") continue;
      if (c > 0 && rt::GridCellText(reference, r, c - 1) == kDepartmentLabel) continue;
      clause_row_ = r;
      break;
    }
  }
}

// On failure the error is shown and the tree is not filled; the card can still be used.
void RecordEditorWindow::LoadDepartments() {
  PersonnelModule& module = roster_.Module();
  rt::TableFile departments;
  std::string error;
  if (!module.OpenPersonnelTable(module.DepartmentsPath(), departments, &error)) {
    Say(error);
    return;
  }
  dialogs::LoadExpandedTree(颜色分类树型框, departments, rt::JoinPath(ProgramFolder(), "spk\\spfl.dat"));
}

// Hiding loses nothing typed, because the change events have already put it into the cell. A
// department merely highlighted in the tree is dropped.
void RecordEditorWindow::HideCardEditors() {
  for (rt::Control* overlay :
       std::initializer_list<rt::Control*>{&日期框1, &超级编辑框1, &组合框1, &颜色分类树型框}) {
    overlay->SendToBack();
    overlay->SetVisible(false);
  }
}

// Works the fields out again from both grids at each call, so it follows a reloaded layout. If a
// label occurs twice, the first cell wins.
CardField RecordEditorWindow::FieldCell(std::string_view name) const {
  for (const CardField& field : CardFields(表格1.Grid(), 表格2.Grid()))
    if (field.name == name) return field;
  return {};
}

// Resolves a merged cell to its top-left corner, where the code stands, and then tests photo,
// department and clause row in that order. With clause_row_ 9, code 8 in row 3 gives the date box,
// another code there the list, and row 9 or below the clause box.
CardOverlay RecordEditorWindow::OverlayFor(int row, int column) const {
  const rt::GridHandle reference = 表格2.Grid();
  const rt::GridBlock block = rt::GridMergedRange(reference, row, column);
  const int top = block.top >= 0 ? block.top : row;
  const int left = block.left >= 0 ? block.left : column;
  const std::string code = rt::GridCellText(reference, top, left);
  if (code == kPhotoLabel) return CardOverlay::kNone;
  if (left > 0 && rt::GridCellText(reference, top, left - 1) == kDepartmentLabel)
    return CardOverlay::kDepartment;
  // With clause_row_ at -1 this test fails for each row, so even a cell with code 8 gets the
  // clause box.
  if (clause_row_ >= 0 && top < clause_row_) return code == "8" ? CardOverlay::kDate : CardOverlay::kList;
  return CardOverlay::kClause;
}

// Reads the controls' own visibility instead of keeping a separate state that could fall out of
// step.
CardOverlay RecordEditorWindow::ShownOverlay() const {
  if (颜色分类树型框.Visible()) return CardOverlay::kDepartment;
  if (日期框1.Visible()) return CardOverlay::kDate;
  if (组合框1.Visible()) return CardOverlay::kList;
  if (超级编辑框1.Visible()) return CardOverlay::kClause;
  return CardOverlay::kNone;
}

void RecordEditorWindow::OnCellEditorShown(int row, int column, int x, int y, int width, int height) {
  // Kept for OnCardCursorMoved, which hides the overlays once the cursor stands on another cell.
  edited_row_ = row;
  edited_column_ = column;
  HideCardEditors();
  // Adds the grid's place in the form: a cell at 100, 50 in a grid at 16, 138 puts the overlay at
  // 116, 188.
  const int left = 表格1.Left() + x;
  const int top = 表格1.Top() + y;
  const std::string text = rt::GridCellText(表格1.Grid(), row, column);
  rt::Control* shown = nullptr;
  // Setting a value can raise the same change event as typing, and PutInCell would then write to
  // the cell; the flag must be up before the first set and down again before the user can type.
  filling_ = true;
  switch (OverlayFor(row, column)) {
    case CardOverlay::kNone:
      break;
    case CardOverlay::kDepartment:
      颜色分类树型框.Move(left, top, 颜色分类树型框.Width(), 颜色分类树型框.Height());
      shown = &颜色分类树型框;
      break;
    case CardOverlay::kDate: {
      rt::DateTime date;
      // Text that is no date leaves the box's value as it was, and the cell keeps its text until
      // the user changes the box.
      if (rt::ParseDateTime(text, date)) 日期框1.SetValue(date);
      日期框1.Move(left, top, width - 4, height - 2);
      shown = &日期框1;
      break;
    }
    case CardOverlay::kList:
      // The one list box serves many cells, so limit and binding are taken anew from the cell each
      // time it is shown.
      组合框1.SetMaxLength(rt::GridCellMaxLength(表格1.Grid(), row, column));
      组合框1.SetFieldBinding(rt::GridCellFieldBinding(表格1.Grid(), row, column));
      组合框1.Move(left, top, width - 4, 组合框1.Height());
      组合框1.SetText(text);
      shown = &组合框1;
      break;
    case CardOverlay::kClause:
      // The box puts its text into the cell: it takes the cell's declaration and limit.
      超级编辑框1.SetMaxLength(rt::GridCellMaxLength(表格1.Grid(), row, column));
      超级编辑框1.SetFieldBinding(rt::GridCellFieldBinding(表格1.Grid(), row, column));
      超级编辑框1.Move(left, top, width - 2, height - 2);
      超级编辑框1.SetText(text);
      shown = &超级编辑框1;
      break;
  }
  filling_ = false;
  // A photo cell gets no overlay; its picture is chosen in OnCardCursorMoved.
  if (shown == nullptr) return;
  shown->SetVisible(true);
  shown->BringToFront();
  shown->SetFocus();
}

// Prepares what the new cell needs: the file dialog for the photo, the items for a list cell.
// Placing and showing the list box is left to OnCellEditorShown.
void RecordEditorWindow::OnCardCursorMoved() {
  const rt::GridHandle card = 表格1.Grid();
  const int row = rt::GridCursorRow(card);
  const int column = rt::GridCursorColumn(card);
  日期框1.SetVisible(false);
  // Leaving the edited cell takes every overlay away, the department tree too.
  if (row != edited_row_ || column != edited_column_) HideCardEditors();
  if (row < 0) return;
  if (photo_cell_.row >= 0) {
    const rt::GridBlock block = rt::GridMergedRange(card, photo_cell_.row, photo_cell_.column);
    // If the photo cell is merged, the whole block counts, both edges included; otherwise only the
    // exact cell does.
    const bool in_photo = block.top >= 0 ? row >= block.top && row <= block.bottom && column >= block.left &&
                                               column <= block.right
                                         : row == photo_cell_.row && column == photo_cell_.column;
    if (in_photo) return ChoosePhoto();
  }
  // The list's name is the label in the cell to the left, so column 0 can have no list. For a cell
  // at row 3, column 2 the items are those stored under the text at row 3, column 1.
  if (rt::GridCellText(表格2.Grid(), row, column) != "10" || column == 0) return;
  filling_ = true;
  组合框1.SetItems(ReadOptionList(roster_.Module().SettingsFile(), rt::GridCellText(card, row, column - 1)));
  组合框1.SetText(rt::GridCellText(card, row, column));
  filling_ = false;
}

void RecordEditorWindow::ChoosePhoto() {
  rt::FileDialogOptions options;
  options.filter = kPhotoFilter;
  options.owner = form.Handle();
  const std::string file = rt::OpenFileDialog(options);
  // A cancelled dialog keeps the photo the card has.
  if (file.empty()) return;
  std::string bytes;
  rt::ReadFileBytes(file, bytes);
  rt::GridSetCellPicture(表格1.Grid(), photo_cell_.row, photo_cell_.column, bytes);
  photo_path_ = file;
}

// Writes to the cell under the cursor, not to edited_row_ and edited_column_; the two agree
// because the overlays are hidden when the cursor leaves the edited cell.
void RecordEditorWindow::PutInCell(std::string_view text) {
  if (filling_) return;
  // The overlay writes the cell: the grid's own editor, still open under it, must not write the
  // text it began with over this when a command ends it ("修改完成！" over a text stored nowhere).
  表格1.DropEdit();
  const rt::GridHandle card = 表格1.Grid();
  rt::GridSetCellText(card, rt::GridCursorRow(card), rt::GridCursorColumn(card), text);
}

// The cell shows only the item's title while department_path_ keeps its full path, since the same
// title may stand under different parents. The two must be set together.
void RecordEditorWindow::TakeDepartment() {
  const int item = 颜色分类树型框.Selection();
  // With nothing selected the tree stays open and the cell is unchanged.
  if (item < 0) return;
  PutInCell(颜色分类树型框.Title(item));
  department_path_ = dialogs::CategoryPathOf(颜色分类树型框, item);
  颜色分类树型框.SetVisible(false);
}

void RecordEditorWindow::OnEditorResized() {
  if (!form.Exists()) return;
  const int w = form.ClientWidth();
  const int h = form.ClientHeight();
  const std::string settings = roster_.Module().SettingsFile();
  const std::string section(kRecordEditorTitle);
  // The client size is stored at each resize, and Create reads it back for the next opening.
  rt::WriteIniItems(settings, {{section, "宽度", std::to_string(w)}, {section, "高度", std::to_string(h)}});
  banner.Move(std::nullopt, std::nullopt, static_cast<float>(w));
  // In a client area narrower than the margins the difference is negative, for example 20 - 32 =
  // -12, and is held at 0.
  if (表格1.Exists()) 表格1.Move(16, kGridTop, std::max(0, w - 32), std::max(0, h - kGridTop - 32));
}

// Shows the box with this form as its parent and hands back the box's result, so that callers can
// ask questions as well as give notices.
int RecordEditorWindow::Say(std::string_view text, int icon, int kind) {
  return ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = kind, .icon = icon});
}

}  // namespace tarvin
