#pragma once
// The roster window's setting links and its column tile open windows built apart from it. Each
// window registers its opener here, so the roster calls it without including the window.
#include <functional>
#include <string_view>

#include "runtime/controls/form.h"
#include "runtime/gdi/types.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

struct PersonnelOpeners {
  // Each opens its window modal, owned by `owner`; an empty slot does nothing.
  std::function<void(rt::HWND owner)> field_designer;     // 设置栏目
  std::function<void(rt::HWND owner)> card_designer;      // 设置卡片
  std::function<void(rt::HWND owner)> departments;        // 设置部门
  std::function<void(rt::HWND owner)> option_lists;       // 设置选填内容
  std::function<void(rt::HWND owner)> column_visibility;  // tile 8: 表格列显示与否设置
  // The record editor's 窗口调整: the window-size dialog for that window and its card grid, its
  // settings under `section` (the window's title).
  std::function<void(rt::Form& target, rt::GridControl& grid, std::string_view section)> window_size;
};

}  // namespace tarvin
