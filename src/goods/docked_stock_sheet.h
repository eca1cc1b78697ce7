#pragma once
// The stock sheet the goods navigator docks under its list. The sheet lives in the stock library,
// above the goods windows, so the navigator reaches it only through this interface and the opener
// the stock library registers with the goods module.
#include <functional>
#include <memory>

#include "runtime/gdi/types.h"
#include "runtime/grid/grid_types.h"

namespace tarvin {

// Where the sheet docks: a borderless child of `host` at this place of its client area.
struct StockSheetDock {
  rt::GridHandle list = 0;  // the goods list; its current row chooses the goods item shown
  rt::HWND host = 0;        // the navigator window
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // The navigator's routine that makes a list row current and has its views follow (the sheet
  // never moves the list's cursor itself, since a code move raises no cursor event).
  std::function<void(int row)> move_row;
  // The navigator's routine run when the user closed the sheet: the list takes the height again.
  std::function<void()> closed;
};

class DockedStockSheet {
 public:
  virtual ~DockedStockSheet() = default;
  // False once the user closed the sheet.
  virtual bool IsOpen() const = 0;
  // A load or save is running (the sheet's busy marker).
  virtual bool Busy() const = 0;
  // Reloads the goods item of the list's current row.
  virtual void RefreshStockMatrix() = 0;
  virtual void Place(int left, int top, int width, int height) = 0;
  virtual rt::HWND Handle() const = 0;
};

using DockedStockSheetOpener = std::function<std::unique_ptr<DockedStockSheet>(const StockSheetDock&)>;

}  // namespace tarvin
