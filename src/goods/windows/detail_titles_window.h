#pragma once
// "标题设置" (window 19): renames the three pages of a detail box and rebuilds the detail text of
// its window's current cell with them. A plain run-time form; its background is the skin picture
// after the shell's (skin\bl.ini). Closing it through the frame changes nothing.
#include <string>

#include "goods/windows/detail_target.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"

namespace tarvin {

class GoodsModule;

class DetailTitlesWindow {
 public:
  static constexpr const char* kCaption = "标题设置";

  DetailTitlesWindow(GoodsModule& module, DetailTarget target);
  ~DetailTitlesWindow();
  DetailTitlesWindow(const DetailTitlesWindow&) = delete;
  DetailTitlesWindow& operator=(const DetailTitlesWindow&) = delete;

  bool Create(rt::HWND owner);
  void ShowModal() { form.ShowModal(); }
  // 确定: the three titles, empty ones too, then the current cell rebuilt; the window closes.
  void Confirm();
  // The picture file behind the form.
  const std::string& SkinPath() const { return skin_path_; }

  rt::Form form;
  rt::PictureBox 背景图;
  rt::Label 标签1, 标签2, 标签3;
  rt::EditBox 编辑框1, 编辑框2, 编辑框3;
  rt::Button 按钮1;

 private:
  GoodsModule& module_;
  DetailTarget target_;
  std::string skin_path_;
};

// Opens window 19 modally for the target, owned by `owner`.
void OpenDetailTitles(GoodsModule& module, const DetailTarget& target, rt::HWND owner);

}  // namespace tarvin
