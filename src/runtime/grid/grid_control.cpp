// The grid control on a form: its widget adopted as a control of its own kind, the grid bound to
// the window's handle, and copies (invisible twins) that take the original's grid whole.
#include "runtime/grid/grid_control.h"

#include <QPointer>
#include <vector>

#include "runtime/controls/control_core.h"
#include "runtime/controls/open_edits.h"
#include "runtime/grid/egd_format.h"
#include "runtime/grid/grid_registry.h"
#include "runtime/grid/grid_view.h"
#include "runtime/win/window.h"

namespace rt {
namespace {

using grid::GridModel;
using grid::GridView;

// What the grid adds to the controls' procedure: its grid goes with its window.
LRESULT GridProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    if (GridView* view = grid::ViewOf(hwnd)) view->Detach();
    grid::UnbindWindow(hwnd);
  }
  return controls::ControlProc(hwnd, message, wparam, lparam);
}

WNDPROC GridProcHandle() {
  static const WNDPROC handle = WindowProcOf(&GridProc);
  return handle;
}

// Before a tool button's, hot key's or menu's command: every cell being typed into in the window
// is taken as Enter takes it; a refused text (its handler said why) stops the command.
bool EndGridEditsIn(QWidget* window) {
  // The view has no meta-object of its own: a cast by Qt would take any scroll area for it.
  std::vector<QPointer<GridView>> open;
  for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>())
    if (auto* view = dynamic_cast<GridView*>(area); view && view->IsEditing()) open.emplace_back(view);
  for (const QPointer<GridView>& view : open)
    if (view && view->IsEditing() && !view->EndEdit(true)) return false;
  return true;
}

HWND MakeGridControl(HWND parent, std::string_view name, const QRect& place,
                     std::unique_ptr<GridModel> model) {
  controls::SetOpenEditEnder(&EndGridEditsIn);
  const GridHandle grid = grid::AddGrid(std::move(model));
  auto* view = new GridView(grid);
  const HWND hwnd = controls::AdoptControl(view, parent, name, controls::Kind::kComponent, place.x(),
                                           place.y(), place.width(), place.height());
  if (hwnd == 0) {
    grid::RemoveGrid(grid);
    return 0;
  }
  grid::BindWindow(hwnd, grid);
  view->Attach(hwnd);
  SetWindowLongA(hwnd, GWL_WNDPROC, static_cast<LONG>(GridProcHandle()));
  controls::RouteControlInput(hwnd, view->viewport());
  controls::ControlCore* core = controls::CoreOf(hwnd);
  core->current_item = [hwnd] {
    GridModel* model = grid::FindGrid(hwnd);
    return model ? model->CursorRow() : -1;
  };
  core->item_at = [hwnd](int x, int y) {
    GridView* shown = grid::ViewOf(hwnd);
    int row = -1;
    int column = -1;
    if (!shown || !shown->CellAt(QPoint(x, y) - shown->viewport()->pos(), &row, &column)) return -1;
    return row;
  };
  // A copy takes the grid whole (cells, formats, kinds, formulas, print settings) through the
  // grid's own file text, and the original's place and visibility.
  core->copy = [](const controls::ControlCore& original, HWND copy_parent) -> HWND {
    GridModel* source = grid::FindGrid(original.hwnd);
    QWidget* widget = original.widget.data();
    if (!source || !widget) return 0;
    auto model = std::make_unique<GridModel>();
    if (!grid::ReadEgd(grid::WriteEgd(*source), *model)) return 0;
    const HWND made = MakeGridControl(copy_parent, original.name, widget->geometry(), std::move(model));
    if (controls::ControlCore* copy = controls::CoreOf(made); copy && copy->widget)
      copy->widget->setVisible(!widget->isHidden());
    return made;
  };
  return hwnd;
}

}  // namespace

bool GridControl::Create(HWND parent, std::string_view name, int x, int y, int width, int height) {
  Destroy();
  return TakeWindow(MakeGridControl(parent, name, QRect(x, y, width, height), std::make_unique<GridModel>()));
}

bool GridControl::FinishEdit() const {
  GridView* view = Exists() ? grid::ViewOf(Handle()) : nullptr;
  return view == nullptr || !view->IsEditing() || view->EndEdit(true);
}

void GridControl::DropEdit() const {
  GridView* view = Exists() ? grid::ViewOf(Handle()) : nullptr;
  if (view != nullptr && view->IsEditing()) view->EndEdit(false);
}

}  // namespace rt
