// Tab controls (a tab bar over pages that are container windows) and splitters.
#include <QMouseEvent>
#include <QTabBar>

#include "runtime/controls/containers.h"
#include "runtime/controls/control_core.h"
#include "runtime/win/window.h"
#include "runtime/win/window_internal.h"

namespace rt {

using controls::CoreOf;
using controls::FromQt;
using controls::Kind;
using controls::ToQt;

namespace {

// RegisterPageClass and AddTab must use the same name.
constexpr char kPageClass[] = "RtTabPage";

// The tab bar and the pages under it; only the current tab's page shows.
class TabFrame : public QWidget {
 public:
  QTabBar* bar = new QTabBar(this);
  // Indexed like the bar's tabs: AddTab appends to both. A page window may be gone while its
  // handle stays here, hence the IsWindow tests.
  std::vector<HWND> pages;

  TabFrame() {
    bar->setDrawBase(true);
    bar->setExpanding(false);
  }
  int BarHeight() const { return bar->sizeHint().height(); }
  // The bar takes the top at its hinted height and each page the rest: in a frame of 300 by 200
  // with a bar of 24, pages lie at 0, 24 and measure 300 by 176. A frame lower than the bar gives
  // pages of height 0, not a negative one.
  void Layout() {
    bar->setGeometry(0, 0, width(), BarHeight());
    for (HWND page : pages)
      if (IsWindow(page))
        MoveWindow(page, 0, BarHeight(), width(), std::max(height() - BarHeight(), 0), TRUE);
  }
  // Shows the page without activating it, so changing tabs does not activate the page window. With
  // no current tab (-1) each page is hidden.
  void ShowCurrent() {
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (IsWindow(pages[i]))
        ShowWindow(pages[i], static_cast<int>(i) == bar->currentIndex() ? SW_SHOWNOACTIVATE : SW_HIDE);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    Layout();
  }
};

// Null for a stale handle or a control of another sort, which the TabControl methods turn into
// their empty results. The cast is dynamic_cast because TabFrame has no Q_OBJECT for qobject_cast.
TabFrame* FrameOf(HWND hwnd) {
  controls::ControlCore* core = CoreOf(hwnd);
  return core ? dynamic_cast<TabFrame*>(core->widget.data()) : nullptr;
}

// Tab captions show "&" as it is: keys go through the procedures, not Qt's shortcuts.
QString TabText(std::string_view caption) { return ToQt(caption).replace(u'&', QStringLiteral("&&")); }

void RegisterPageClass() {
  WNDCLASSEXA window_class;
  window_class.lpfnWndProc = controls::ControlProcHandle();
  window_class.lpszClassName = kPageClass;
  window_class.hbrBackground = COLOR_BTNFACE + 1;
  window_class.hCursor = LoadCursorA(0, IDC_ARROW);
  RegisterClassExA(&window_class);
}

// A bar that follows the pointer while the left button holds it and reports where it was left.
class SplitterBar : public QWidget {
 public:
  // A vertical bar stands upright and moves left and right, hence the horizontal split cursor.
  explicit SplitterBar(bool vertical) : vertical_(vertical) {
    setCursor(vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    setAutoFillBackground(true);
  }
  // Set by Splitter::Create once the window exists; the release handler fires kMoved on it.
  HWND hwnd = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    grab_ = event->position().toPoint();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!dragging_ || !parentWidget()) return;
    // Subtracting the grab point keeps the same spot of the bar under the pointer: grabbed at x 2,
    // with the pointer at 150 in the parent, the bar goes to 148. A bar 4 wide in a parent of 300
    // stops at 296. The inner max keeps clamp's upper bound from falling below 0 in a parent
    // smaller than the bar.
    const QPoint at = mapToParent(event->position().toPoint()) - grab_;
    if (vertical_)
      move(std::clamp(at.x(), 0, std::max(parentWidget()->width() - width(), 0)), y());
    else
      move(x(), std::clamp(at.y(), 0, std::max(parentWidget()->height() - height(), 0)));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    // Takes in the release point before reporting. It must come before dragging_ is cleared, as
    // the move handler does nothing otherwise.
    mouseMoveEvent(event);
    dragging_ = false;
    ControlEvent record;
    record.value = vertical_ ? x() : y();
    controls::Fire(hwnd, Event::kMoved, record);
  }

 private:
  bool vertical_;
  bool dragging_ = false;
  QPoint grab_;
};

}  // namespace

// ---- Tab control ------------------------------------------------------------------------------

bool TabControl::Create(HWND parent, std::string_view name, int x, int y, int width, int height) {
  Destroy();
  auto* frame = new TabFrame;
  const HWND hwnd = controls::AdoptControl(frame, parent, name, Kind::kTabs, x, y, width, height);
  if (!hwnd) return false;
  // Finds the frame through the handle, so a control that is gone is noticed. The page is switched
  // before kChosen fires, so a handler already sees the new one.
  QObject::connect(frame->bar, &QTabBar::currentChanged, [hwnd](int index) {
    TabFrame* owner = FrameOf(hwnd);
    if (!owner) return;
    owner->ShowCurrent();
    ControlEvent record;
    record.item = index;
    controls::Fire(hwnd, Event::kChosen, record);
  });
  controls::RouteControlInput(hwnd, frame->bar);
  CoreOf(hwnd)->current_item = [hwnd] {
    TabFrame* owner = FrameOf(hwnd);
    return owner ? owner->bar->currentIndex() : -1;
  };
  return TakeWindow(hwnd);
}

int TabControl::AddTab(std::string_view caption) {
  TabFrame* frame = FrameOf(hwnd_);
  if (!frame) return -1;
  RegisterPageClass();
  const int index = static_cast<int>(frame->pages.size());
  const HWND page = CreateWindowExA(0, kPageClass, "", WS_CHILD, 0, frame->BarHeight(), frame->width(),
                                    std::max(frame->height() - frame->BarHeight(), 0), hwnd_, 0, 0, nullptr);
  // The page is a window of its own; its widget is registered under the tab control's form with a
  // name made from the index, so the third page of "tabs" is "tabs#2".
  win::WindowObject* window = win::FindRaw(page);
  if (!window) return -1;
  controls::RegisterCore(page, CoreOf(hwnd_)->form, Kind::kTabPage, Name() + "#" + std::to_string(index),
                         window->widget);
  frame->pages.push_back(page);
  {
    // Qt makes the first tab added current and signals it; blocked here, so adding a tab does not
    // fire kChosen.
    const QSignalBlocker quiet(frame->bar);
    frame->bar->addTab(TabText(caption));
  }
  if (frame->bar->currentIndex() < 0) frame->bar->setCurrentIndex(0);
  // The page was sized before its tab existed, and the bar's hinted height can change with its
  // first tab. ShowCurrent is called by hand because the blocked signal did not do it.
  frame->Layout();
  frame->ShowCurrent();
  return index;
}

int TabControl::TabCount() const {
  TabFrame* frame = FrameOf(hwnd_);
  return frame ? frame->bar->count() : 0;
}

HWND TabControl::PageHandle(int tab) const {
  TabFrame* frame = FrameOf(hwnd_);
  return frame && tab >= 0 && tab < static_cast<int>(frame->pages.size())
             ? frame->pages[static_cast<std::size_t>(tab)]
             : 0;
}

// Undoes TabText's doubling: "A&B" is kept in the bar as "A&&B" and comes back as "A&B". A tab out
// of range gives an empty text.
std::string TabControl::Caption(int tab) const {
  TabFrame* frame = FrameOf(hwnd_);
  return frame ? FromQt(frame->bar->tabText(tab).replace(QStringLiteral("&&"), QStringLiteral("&")))
               : std::string();
}

void TabControl::SetCaption(int tab, std::string_view caption) {
  if (TabFrame* frame = FrameOf(hwnd_)) frame->bar->setTabText(tab, TabText(caption));
}

bool TabControl::TabVisible(int tab) const {
  TabFrame* frame = FrameOf(hwnd_);
  return frame && tab >= 0 && tab < frame->bar->count() && frame->bar->isTabVisible(tab);
}

// When the current tab is hidden Qt picks another, and that change runs the currentChanged handler
// like a click does.
void TabControl::SetTabVisible(int tab, bool visible) {
  if (TabFrame* frame = FrameOf(hwnd_)) frame->bar->setTabVisible(tab, visible);
}

int TabControl::CurrentTab() const {
  TabFrame* frame = FrameOf(hwnd_);
  return frame ? frame->bar->currentIndex() : -1;
}

void TabControl::SetCurrentTab(int tab) {
  TabFrame* frame = FrameOf(hwnd_);
  if (!frame || tab < 0 || tab >= frame->bar->count()) return;
  // Held across setCurrentIndex, because the currentChanged handler runs inside that call.
  controls::ProgramChange change(hwnd_);
  frame->bar->setCurrentIndex(tab);
}

// ---- Splitter ---------------------------------------------------------------------------------

bool Splitter::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                      bool vertical) {
  Destroy();
  auto* bar = new SplitterBar(vertical);
  const HWND hwnd = controls::AdoptControl(bar, parent, name, Kind::kSplitter, x, y, width, height);
  bar->hwnd = hwnd;
  return TakeWindow(hwnd);
}

}  // namespace rt
