#pragma once
// The points-rule window "积分设置", 380 × 301, opened modally by the hub: spending and points of
// the earning formula (编辑框1 元 = 编辑框2 分), points and amount of the redemption formula
// (编辑框4 分 = 编辑框3 元), and 按钮1 "保存".
#include "parties/parties_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"

namespace tarvin {

class SettingsOptionRegistry;
// The points rule as 积分设置 saves it (the one record of jfsz.edb), with what reads it.
void RegisterPointsSettingsOptions(SettingsOptionRegistry& registry);

class PointsWindow {
 public:
  static constexpr int kWidth = 380;
  static constexpr int kHeight = 301;

  PointsWindow(CustomerModule& module, rt::HWND owner);
  ~PointsWindow();
  PointsWindow(const PointsWindow&) = delete;
  PointsWindow& operator=(const PointsWindow&) = delete;

  bool Create();
  void Save();

  rt::Form form;
  rt::GroupBox earning;
  rt::GroupBox redemption;
  rt::EditBox 编辑框1;
  rt::EditBox 编辑框2;
  rt::EditBox 编辑框3;
  rt::EditBox 编辑框4;
  rt::Button 按钮1;

 private:
  CustomerModule& module_;
  rt::HWND owner_;
  // The captions around the boxes.
  rt::Label captions_[10];
};

}  // namespace tarvin
