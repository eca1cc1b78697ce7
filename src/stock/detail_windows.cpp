/*
 * Wraps a detail box in the callbacks that the titles and import windows use, and hangs the
 * opening of those windows on the box's two hooks.
 */
#include "stock/detail_windows.h"

#include "goods/windows/detail_titles_window.h"
#include "goods/windows/goods_import_window.h"

namespace tarvin {

// The callbacks hold the editor by reference, so it must outlive the target; rebuild passes on the
// result of Store.
DetailTarget DetailTargetOf(DetailEditor& editor, int number) {
  return {.number = number,
          .titles = [&editor] { return editor.Titles(); },
          .set_titles = [&editor](const std::array<std::string, 3>& titles) { editor.SetTitles(titles); },
          .parse = [&editor](std::string_view text) { editor.Parse(text); },
          .rebuild = [&editor] { return editor.Store(); }};
}

void ConnectDetailWindows(DetailEditor& editor, GoodsModule& module, int number, rt::HWND owner) {
  editor.open_titles = [&module, number, owner](DetailEditor& box) {
    OpenDetailTitles(module, DetailTargetOf(box, number), owner);
  };
  editor.open_import = [&module, number, owner](DetailEditor& box) {
    OpenDetailImport(module, DetailTargetOf(box, number), owner);
  };
}

}  // namespace tarvin
