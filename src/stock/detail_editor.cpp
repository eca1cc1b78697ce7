/*
 * Edits one detail text of a grid in a floating box. ShowRow reads the cell and Parse spreads it
 * over the boxes; Build joins the boxes again and Store writes the result to the row under the
 * grid's cursor. The member shown_ remembers the build that matches the boxes as last parsed or
 * stored, and StoreIfChanged compares against it to tell typed changes from mere viewing. Create
 * must run first, since it sets the grid and makes the controls that the other methods use.
 */
#include "stock/detail_editor.h"

#include "core/entry_fields.h"
#include "core/key_holders.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/win/window.h"

namespace tarvin {

namespace {
constexpr int kPictureSide = 100;
constexpr int kPictureLeft = 4;
constexpr int kPictureTop = 24;
}  // namespace

// The panel comes first because its handle is the parent of the other controls. The click handlers
// capture this, which is why the editor has to stay at one address while its controls live.
bool DetailEditor::Create(rt::HWND parent, int x, int y, rt::GridHandle grid) {
  grid_ = grid;
  if (!详情框.Create(parent, "详情框", x, y, kSize, kSize, true)) return false;
  const rt::HWND box = 详情框.Handle();
  按钮1.Create(box, "按钮1", 4, 2, 72, 20, "打开图片");
  透明标签3.Create(box, "透明标签3", 80, 4, 150, 18, "计量单位：");
  按钮2.Create(box, "按钮2", kSize - 24, 2, 20, 20, "×");
  图片框2.Create(box, "图片框2", kPictureLeft, kPictureTop, kPictureSide, kPictureSide, true);
  按钮14.Create(box, "按钮14", 80, kPictureTop, 20, 20, "|");
  超级编辑框1.Create(box, "超级编辑框1", 106, kPictureTop, 154, 100);
  高级选择夹1.Create(box, "高级选择夹1", 4, 128, kSize - 8, 104);
  rt::RichTextBox* pages[] = {&超级编辑框2, &超级编辑框3, &超级编辑框4};
  const char* const names[] = {"超级编辑框2", "超级编辑框3", "超级编辑框4"};
  for (int i = 0; i < 3; ++i) {
    const int tab = 高级选择夹1.AddTab("描述" + std::to_string(i + 1));
    pages[i]->Create(高级选择夹1.PageHandle(tab), names[i], 0, 0, kSize - 16, 74);
  }
  按钮11.Create(box, "按钮11", 4, 236, 60, 22, "设置");
  按钮12.Create(box, "按钮12", 68, 236, 60, 22, "导入");
  添加详情.Create(box, "添加详情", 132, 236, 60, 22, "添加");
  // At x = 264 + 20 = 284 the edit box lies beyond the 264 wide panel, so it serves as storage for
  // the picture path rather than as a visible field.
  编辑框1.Create(box, "编辑框1", kSize + 20, 0, 100, 20);
  // The path and the texts are the parts of a detail text, a cell of the goods' 图片 matrix.
  const std::vector<rt::FieldDesc> goods = BuildGoodsFieldList();
  LimitToFields(编辑框1, {{"spk\\spkc", goods, "图片"}});
  for (rt::RichTextBox* text_box : {&超级编辑框1, &超级编辑框2, &超级编辑框3, &超级编辑框4})
    LimitToFields(*text_box, {{"spk\\spkc", goods, "图片"}});

  按钮1.On(rt::Event::kClick, [this] { ChoosePicture(); });
  按钮2.On(rt::Event::kClick, [this] { Hide(); });
  按钮14.On(rt::Event::kClick, [this] { TogglePictureSize(); });
  // The hook is tested at click time, so the window may set it before or after Create.
  按钮11.On(rt::Event::kClick, [this] {
    if (open_titles) open_titles(*this);
  });
  按钮12.On(rt::Event::kClick, [this] {
    if (open_import) open_import(*this);
  });
  添加详情.On(rt::Event::kClick, [this] { Add(); });
  if (options_.rebuild_on_lost_focus) {
    for (rt::RichTextBox* text_box : {&超级编辑框1, &超级编辑框2, &超级编辑框3, &超级编辑框4})
      text_box->On(rt::Event::kLostFocus, [this] { StoreIfChanged(); });
  }
  详情框.SetVisible(false);
  return true;
}

// The cell that holds a row's detail text: the row's own, or the top of a range merged over the
// rows when the item keeps one text for all its cells.
int DetailEditor::TextRow(int row) const {
  const rt::GridBlock merged = rt::GridMergedRange(grid_, row, options_.target_column);
  return merged.top >= 0 ? merged.top : row;
}

std::string DetailEditor::RowRefusal(int row) const {
  // Rows 0 and 1 are headers, and a cursor row below 2 means no goods row is selected. From row 2
  // on the window's own rule decides; with none set, the empty string accepts the row.
  if (row < 2) return "没有选中商品行，详情未保存";
  return row_refusal ? row_refusal(row) : std::string();
}

void DetailEditor::ShowRow(int row) {
  if (!RowRefusal(row).empty()) return Hide();
  // Parse also resets shown_, so a row just shown counts as unchanged until something is typed.
  Parse(rt::GridCellText(grid_, TextRow(row), options_.target_column));
  详情框.SetVisible(true);
  详情框.BringToFront();
}

void DetailEditor::Hide() {
  详情框.SetVisible(false);
  图片框2.ClearPicture();
}

std::array<std::string, 3> DetailEditor::Titles() const {
  return {高级选择夹1.Caption(0), 高级选择夹1.Caption(1), 高级选择夹1.Caption(2)};
}

void DetailEditor::SetTitles(const std::array<std::string, 3>& titles) {
  for (int i = 0; i < 3; ++i) 高级选择夹1.SetCaption(i, titles[static_cast<std::size_t>(i)]);
}

std::string DetailEditor::Build() const {
  GoodsDetail detail;
  detail.picture_path = 编辑框1.Text();
  detail.side_text = 超级编辑框1.Text();
  detail.pages = {超级编辑框2.Text(), 超级编辑框3.Text(), 超级编辑框4.Text()};
  detail.titles = Titles();
  return BuildGoodsDetailText(detail);
}

// Everything is emptied before the text is split, so a text that fails to parse cannot leave the
// previous row's detail in the boxes. The current titles are passed along as the fallback for a
// text that carries fewer than three.
void DetailEditor::Parse(std::string_view text) {
  图片框2.ClearPicture();
  编辑框1.SetText({});
  for (rt::RichTextBox* text_box : {&超级编辑框1, &超级编辑框2, &超级编辑框3, &超级编辑框4})
    text_box->SetText({});
  const std::optional<GoodsDetail> detail = ParseGoodsDetailText(text, Titles());
  if (!detail) {
    // The snapshot is the rebuilt text, not the cell's. An empty cell, for example, builds into
    // separators and titles, so comparing with the cell itself would report a change nobody typed.
    shown_ = Build();
    return;
  }
  编辑框1.SetText(detail->picture_path);
  if (!detail->picture_path.empty()) 图片框2.LoadPicture(detail->picture_path);
  超级编辑框1.SetText(detail->side_text);
  超级编辑框2.SetText(detail->pages[0]);
  超级编辑框3.SetText(detail->pages[1]);
  超级编辑框4.SetText(detail->pages[2]);
  SetTitles(detail->titles);
  shown_ = Build();
}

bool DetailEditor::Store() {
  // The target is the row under the cursor now; the row given to ShowRow is not remembered.
  const int row = rt::GridCursorRow(grid_);
  if (!RowRefusal(row).empty()) return false;
  const std::string text = Build();
  if (!rt::GridSetCellText(grid_, TextRow(row), options_.target_column, text)) return false;
  // Updated only after the grid took the text, so a refused store still counts as a pending
  // change.
  shown_ = text;
  return true;
}

bool DetailEditor::StoreIfChanged() {
  // A hidden box has nothing to store and reports true without touching the grid.
  if (!Visible() || Build() == shown_) return true;
  return Store();
}

void DetailEditor::ShowMessage(std::string_view text, int flags) {
  rt::StandardMessageBox(text, flags, {}, rt::GetParent(详情框.Handle()));
}

void DetailEditor::Add() {
  if (Store()) {
    ShowMessage("完成", rt::kBoxOk);
    return;
  }
  // Store returns false both for a refused row and for a grid that rejects the text, so the row is
  // asked again to pick the message.
  if (const std::string refusal = RowRefusal(rt::GridCursorRow(grid_)); !refusal.empty())
    return ShowMessage(refusal, rt::kBoxInformation);
  // The text goes into the grid, not a table: it fails only with no goods row under the cursor.
  ShowMessage(WithWayForward("没有选中商品，添加失败", "请先在表格中选中一行商品"), rt::kBoxInformation);
}

void DetailEditor::ChoosePicture() {
  rt::FileDialogOptions dialog;
  dialog.title = "打开图片";
  dialog.filter = "图片文件(*.jpg;*.jpeg;*.bmp;*.gif;*.png)|*.jpg;*.jpeg;*.bmp;*.gif;*.png|所有文件(*.*)|*.*";
  dialog.owner = rt::GetParent(详情框.Handle());
  const std::string path = rt::OpenFileDialog(dialog);
  // An empty path means no file was chosen, and the present picture stays.
  if (path.empty()) return;
  // The path is stored as it is: the build would turn a separator in it into its stand-in, and a
  // document's lines, where line entry carries the detail, would lose one of theirs; either way
  // the picture would not be found again.
  const std::string separator = rt::SeparatorHeld(path, 编辑框1.FieldBinding().Separators());
  if (!separator.empty())
    return ShowMessage("图片路径中含有分隔符“" + separator + "”，请将图片改名或移到别处后再选",
                       rt::kBoxExclamation);
  编辑框1.SetText(path);
  图片框2.LoadPicture(path);
  // Without this option the path waits in the edit box; Build includes it, so StoreIfChanged later
  // sees it as a change.
  if (options_.picture_rebuilds) Store();
}

// The button's caption is the only record of the state: "|" for the small picture, "-" for the
// large one. Enlarged, the picture is 264 - 8 = 256 wide and 264 - 48 = 216 high, and the button
// moves to its right edge. The small branch repeats the positions set in Create, so the two must
// be changed together.
void DetailEditor::TogglePictureSize() {
  if (按钮14.Caption() == "|") {
    const int width = kSize - 2 * kPictureLeft;
    const int height = kSize - 2 * kPictureTop;
    图片框2.Move(kPictureLeft, kPictureTop, width, height);
    按钮14.Move(kPictureLeft + width - 按钮14.Width(), kPictureTop);
    按钮14.SetCaption("-");
  } else {
    图片框2.Move(kPictureLeft, kPictureTop, kPictureSide, kPictureSide);
    按钮14.Move(80, kPictureTop);
    按钮14.SetCaption("|");
  }
  // The enlarged picture covers the button's place, and the button must stay clickable to shrink
  // it again.
  按钮14.BringToFront();
}

}  // namespace tarvin
