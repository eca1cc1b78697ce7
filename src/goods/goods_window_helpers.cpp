#include "goods/goods_window_helpers.h"

#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"

namespace tarvin {

void AlignToGridRight(const rt::Control& grid_window, rt::GridHandle grid, rt::Control& control) {
  int right = grid_window.Left();
  for (int column = 0; column < rt::GridColumnCount(grid); ++column)
    right += rt::GridColumnWidth(grid, column);
  control.Move(right, control.Top());
}

std::string NextSkinPicturePath(std::string_view program_folder) {
  const std::string stored =
      rt::ReadIniItem(rt::JoinPath(program_folder, "skin\\bl.ini"), "底图路径", "记录", "2");
  int n = static_cast<int>(rt::TextToNumber(stored)) + 1;
  if (n == 6) n = 1;
  return rt::JoinPath(program_folder, "skin\\bk\\" + std::to_string(n) + ".jpg");
}

}  // namespace tarvin
