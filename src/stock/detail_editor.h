#pragma once
// The detail box 详情框 that edits a goods cell's GoodsDetailText: a picture with its path, the
// side text, three titled pages. One class serves the stock sheet editor (window 13, text in the
// sheet's column 11) and the basic-parameter editor (window 15, column 14); their differences are
// options. The boxes hold plain text (an RTF item of an older version shows as its text).
//
// Windows 19 (the page titles) and 16 (goods import in its detail mode) work on the box through
// its titles, Parse and Store (stock/detail_windows.h connects them).
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/grid/grid_types.h"
#include "stock/detail_text.h"

namespace tarvin {

struct DetailEditorOptions {
  int target_column = 11;             // the grid column that holds the detail texts
  bool rebuild_on_lost_focus = true;  // a text box losing the focus stores the text
  bool picture_rebuilds = true;       // choosing a picture stores the text
};

// Why the window's save keeps no detail text of a grid row (its totals row, an item whose flags do
// not say where its detail goes); empty when it keeps the row's. Over such a row the box is hidden
// and takes nothing: a text it took there would be said stored and stored nowhere.
using DetailRowRefusal = std::function<std::string(int row)>;

class DetailEditor {
 public:
  static constexpr int kSize = 264;

  explicit DetailEditor(DetailEditorOptions options) : options_(options) {}
  DetailEditor(const DetailEditor&) = delete;
  DetailEditor& operator=(const DetailEditor&) = delete;

  // Makes the box, hidden, on the parent at (x, y); the texts go to and from `grid`.
  bool Create(rt::HWND parent, int x, int y, rt::GridHandle grid);

  // Shows the box with the detail text of that row of the grid; over a row the save keeps no
  // detail of, hides it.
  void ShowRow(int row);
  void Hide();
  bool Visible() const { return 详情框.Visible(); }

  // The detail in the boxes, as the stored text.
  std::string Build() const;
  // Fills the boxes from a stored text; a text that is not whole leaves them empty and the
  // titles as they are.
  void Parse(std::string_view text);
  // The built text into the grid's current row; false when the grid refuses it or the save keeps
  // no detail of that row.
  bool Store();
  // Store when the boxes hold other than what they showed (typed since): a save takes what is typed
  // before it writes, and a box only looked at never rewrites its cell. True when nothing is left.
  bool StoreIfChanged();
  // 添加 / 按钮13: Store, then "完成" or the refusal's message (the row's refusal when the save
  // keeps no detail of it).
  void Add();
  // 打开图片 / 打开: a picture file chosen in the file dialog.
  void ChoosePicture();
  // 按钮14: the picture across the whole box, or back to 100 × 100.
  void TogglePictureSize();

  std::array<std::string, 3> Titles() const;
  void SetTitles(const std::array<std::string, 3>& titles);

  // 设置 and 导入 open windows 19 and 16 on this box; unset, the buttons do nothing.
  std::function<void(DetailEditor&)> open_titles;
  std::function<void(DetailEditor&)> open_import;
  // Set by the window: the rows its save keeps no detail of (unset: every row below the headers).
  DetailRowRefusal row_refusal;

  rt::Panel 详情框;
  rt::Button 按钮1;  // 打开图片
  rt::Label 透明标签3;
  rt::Button 按钮2;  // hides the box
  rt::PictureBox 图片框2;
  rt::Button 按钮14;
  rt::RichTextBox 超级编辑框1;
  rt::TabControl 高级选择夹1;
  rt::RichTextBox 超级编辑框2;
  rt::RichTextBox 超级编辑框3;
  rt::RichTextBox 超级编辑框4;
  rt::Button 按钮11;  // 设置
  rt::Button 按钮12;  // 导入
  rt::Button 添加详情;
  rt::EditBox 编辑框1;  // the picture path, outside the visible area

 private:
  void ShowMessage(std::string_view text, int flags);
  int TextRow(int row) const;
  std::string RowRefusal(int row) const;

  DetailEditorOptions options_;
  rt::GridHandle grid_ = 0;
  std::string shown_;  // Build() of what Parse or Store left in the boxes
};

}  // namespace tarvin
