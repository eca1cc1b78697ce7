// Toolbars, status bars and progress bars.
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include "runtime/controls/containers.h"
#include "runtime/controls/control_core.h"
#include "runtime/controls/open_edits.h"

namespace rt {

using controls::CoreOf;
using controls::FromQt;
using controls::Kind;
using controls::ToQt;

namespace {

// A button with a picture shows its caption under the picture when the row is high enough for
// both, and beside it on a low row (as a list-style toolbar does).
void PlaceCaption(QToolButton* button, const QWidget* row) {
  // Without a picture there is nothing to place the caption against, so the height does not
  // matter.
  if (button->icon().isNull()) {
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return;
  }
  // The size hint depends on the style, so the under-picture style is set first and then measured.
  // In a row 40 high, the margins of 1 leave 38: a hint of 38 stays, one of 39 puts the caption
  // beside the picture.
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  const int room =
      row->height() - row->layout()->contentsMargins().top() - row->layout()->contentsMargins().bottom();
  if (button->sizeHint().height() > room) button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

// The widget behind a toolbar. Its place in the buttons list is the index the Toolbar methods use,
// and separators count too. The list is in the same order as the layout, which has one stretch
// after the last entry to keep the buttons at the left.
class ToolRow : public QWidget {
 public:
  ToolRow() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    row->addStretch(1);
  }
  std::vector<QWidget*> buttons;  // a QToolButton, or a QFrame line for a separator

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // A new height can change which caption style fits, so each button is judged again; separators
    // fail the cast and are skipped.
    for (QWidget* widget : buttons) {
      if (auto* button = qobject_cast<QToolButton*>(widget)) PlaceCaption(button, this);
    }
  }
};

// Null when the window has no control core or its widget is not a ToolRow, so the Toolbar methods
// turn into harmless no-ops or default results before Create.
ToolRow* RowOf(HWND hwnd) {
  controls::ControlCore* core = CoreOf(hwnd);
  return core ? dynamic_cast<ToolRow*>(core->widget.data()) : nullptr;
}

// Null for an index out of range and also for a separator, which is a QFrame. Callers therefore
// need only one test before they treat the entry as a button.
QToolButton* ButtonOf(HWND hwnd, int index) {
  ToolRow* row = RowOf(hwnd);
  if (!row || index < 0 || index >= static_cast<int>(row->buttons.size())) return nullptr;
  return qobject_cast<QToolButton*>(row->buttons[static_cast<std::size_t>(index)]);
}

// The caption as given lives in the rt_caption property, and the shown text is rebuilt from it.
// ButtonCaption reads the property, so it does not depend on what is done to the shown text.
void ShowCaption(QToolButton* button) {
  button->setText(button->property("rt_caption").toString());
  controls::DropMnemonicShortcut(button);
}

// A toolbar button. A drop-down button has an arrow part beside its caption: a press there raises
// kDropDown with the button's index instead of clicking it.
class ToolButton : public QToolButton {
 public:
  ToolButton(HWND toolbar, int index) : toolbar_(toolbar), index_(index) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && popupMode() == QToolButton::MenuButtonPopup) {
      QStyleOptionToolButton option;
      initStyleOption(&option);
      // The style decides where the arrow part lies, so its rectangle is asked for at each press
      // and follows the button's current size.
      const QRect arrow =
          style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
      if (arrow.isValid() && arrow.contains(event->position().toPoint())) {
        ControlEvent record;
        record.item = index_;
        controls::Fire(toolbar_, Event::kDropDown, record);
        // Returning before the base class sees the press keeps the button from going down, so the
        // release does not produce a click as well.
        return;
      }
    }
    QToolButton::mousePressEvent(event);
  }

 private:
  HWND toolbar_;
  int index_;
};

// False only when bytes were given but could not be read as a picture. Empty bytes remove the
// picture and count as success; unreadable ones remove it too.
bool ShowPicture(QToolButton* button, const QWidget* row, std::string_view bytes) {
  const QImage image = controls::ImageFromBytes(bytes);
  if (image.isNull()) {
    button->setIcon(QIcon());
  } else {
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    // Each side is capped at 32 and small pictures are not enlarged: 48 by 48 gives 32 by 32,
    // while 16 by 16 stays as it is.
    button->setIconSize(image.size().boundedTo(QSize(32, 32)));
  }
  // Must follow the icon change, because both the choice of style and the size hint depend on the
  // icon.
  PlaceCaption(button, row);
  return !image.isNull() || bytes.empty();
}

// The widget behind a status bar; parts lists its labels from left to right, in the order of the
// layout.
class PartRow : public QWidget {
 public:
  PartRow() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
  }
  std::vector<QLabel*> parts;
};

PartRow* PartsOf(HWND hwnd) {
  controls::ControlCore* core = CoreOf(hwnd);
  return core ? dynamic_cast<PartRow*>(core->widget.data()) : nullptr;
}

// Plain text format keeps a text that contains tags from being shown as rich text.
QLabel* NewPart() {
  auto* label = new QLabel;
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// ---- Toolbar ----------------------------------------------------------------------------------

bool Toolbar::Create(HWND parent, std::string_view name, int x, int y, int width, int height) {
  Destroy();
  return TakeWindow(controls::AdoptControl(new ToolRow, parent, name, Kind::kToolbar, x, y, width, height));
}

// Returns the new entry's index, or -1 when the toolbar has not been created. Entries are only
// ever appended here, so an index handed out, also to the handlers below, keeps its meaning;
// hiding a button does not shift the others.
int Toolbar::AddButton(std::string_view caption, std::string_view picture_bytes, ToolButtonStyle style) {
  ToolRow* row = RowOf(hwnd_);
  if (!row) return -1;
  const int index = static_cast<int>(row->buttons.size());
  auto* layout = static_cast<QHBoxLayout*>(row->layout());
  if (style == ToolButtonStyle::kSeparator) {
    auto* line = new QFrame;
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    // The index equals the number of entries so far, which is the place just before the closing
    // stretch.
    layout->insertWidget(index, line);
    row->buttons.push_back(line);
    return index;
  }
  auto* button = new ToolButton(hwnd_, index);
  button->setAutoRaise(true);
  if (style == ToolButtonStyle::kDropDown) button->setPopupMode(QToolButton::MenuButtonPopup);
  button->setCheckable(style == ToolButtonStyle::kCheck);
  button->setProperty("rt_caption", ToQt(caption));
  ShowCaption(button);
  ShowPicture(button, row, picture_bytes);
  // A click then leaves the keyboard focus where it was, for example in the edit the user is
  // typing in.
  button->setFocusPolicy(Qt::NoFocus);
  layout->insertWidget(index, button);
  row->buttons.push_back(button);
  // The handler captures the window handle and index by value, not this, so it does not depend on
  // the Toolbar object staying at the same address.
  const HWND hwnd = hwnd_;
  QObject::connect(button, &QToolButton::clicked, [hwnd, index] {
    // Open edits are ended before the click is reported; if that is refused, the click is dropped.
    if (!controls::EndOpenEdits(hwnd)) return;
    ControlEvent record;
    record.item = index;
    controls::Fire(hwnd, Event::kClick, record);
  });
  controls::RouteControlInput(hwnd_, button);
  return index;
}

int Toolbar::ButtonCount() const {
  ToolRow* row = RowOf(hwnd_);
  return row ? static_cast<int>(row->buttons.size()) : 0;
}

std::string Toolbar::ButtonCaption(int index) const {
  QToolButton* button = ButtonOf(hwnd_, index);
  return button ? FromQt(button->property("rt_caption").toString()) : std::string();
}

void Toolbar::SetButtonCaption(int index, std::string_view caption) {
  if (QToolButton* button = ButtonOf(hwnd_, index)) {
    button->setProperty("rt_caption", ToQt(caption));
    ShowCaption(button);
  }
}

bool Toolbar::SetButtonPicture(int index, std::string_view picture_bytes) {
  QToolButton* button = ButtonOf(hwnd_, index);
  return button && ShowPicture(button, RowOf(hwnd_), picture_bytes);
}

bool Toolbar::ButtonEnabled(int index) const {
  QToolButton* button = ButtonOf(hwnd_, index);
  return button && button->isEnabled();
}

void Toolbar::SetButtonEnabled(int index, bool enabled) {
  if (QToolButton* button = ButtonOf(hwnd_, index)) button->setEnabled(enabled);
}

bool Toolbar::ButtonPressed(int index) const {
  QToolButton* button = ButtonOf(hwnd_, index);
  return button && button->isChecked();
}

void Toolbar::SetButtonPressed(int index, bool pressed) {
  QToolButton* button = ButtonOf(hwnd_, index);
  if (!button) return;
  // Qt ignores setChecked on a button that is not checkable, so pressing a plain button makes it
  // checkable first. Releasing one that was never checkable changes nothing.
  button->setCheckable(button->isCheckable() || pressed);
  button->setChecked(pressed);
}

bool Toolbar::ButtonVisible(int index) const {
  ToolRow* row = RowOf(hwnd_);
  // Asks for the entry's own hidden flag, so a button still counts as visible while the window
  // around it is not shown. Unlike the caption and enabled calls, this also works for separators.
  return row && index >= 0 && index < static_cast<int>(row->buttons.size()) &&
         !row->buttons[static_cast<std::size_t>(index)]->isHidden();
}

void Toolbar::SetButtonVisible(int index, bool visible) {
  ToolRow* row = RowOf(hwnd_);
  if (row && index >= 0 && index < static_cast<int>(row->buttons.size()))
    row->buttons[static_cast<std::size_t>(index)]->setVisible(visible);
}

RECT Toolbar::ButtonRect(int index) const {
  ToolRow* row = RowOf(hwnd_);
  if (!row || index < 0 || index >= static_cast<int>(row->buttons.size())) return RECT{};
  // A button added or resized just now has no final place until the layout has run, so pending
  // layout work is done first.
  row->layout()->activate();
  const QRect r = row->buttons[static_cast<std::size_t>(index)]->geometry();
  // Right and bottom lie one past the last pixel, as usual for a RECT. QRect::right() is one less:
  // left 2 and width 24 give 26 here, not 25.
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

std::string Toolbar::DropDownMenu(int index, FormMenu& menu, std::string_view item) {
  const RECT r = ButtonRect(index);
  // An index out of range yields an empty rectangle, which ends here with no menu shown.
  if (r.right <= r.left) return std::string();
  // The menu opens at the button's lower left corner, in the toolbar's own coordinates, which is
  // why the toolbar's handle goes along.
  return menu.PopUpAt(item, hwnd_, r.left, r.bottom);
}

// ---- Status bar -------------------------------------------------------------------------------

bool StatusBar::Create(HWND parent, std::string_view name, int x, int y, int width, int height) {
  Destroy();
  auto* row = new PartRow;
  // A status bar starts with one part, so part 0 can take text before SetParts is called.
  row->parts.push_back(NewPart());
  row->layout()->addWidget(row->parts.back());
  return TakeWindow(controls::AdoptControl(row, parent, name, Kind::kStatusBar, x, y, width, height));
}

// Makes one part more than there are widths; the last fills the rest of the bar. Widths of 100 and
// 50 give three parts, and an empty list gives one. Parts that remain keep their text.
void StatusBar::SetParts(const std::vector<int>& widths) {
  PartRow* row = PartsOf(hwnd_);
  if (!row) return;
  auto* layout = static_cast<QHBoxLayout*>(row->layout());
  while (row->parts.size() < widths.size() + 1) {
    row->parts.push_back(NewPart());
    layout->addWidget(row->parts.back());
  }
  while (row->parts.size() > widths.size() + 1) {
    // Deleting the label also takes it out of the layout; the pointer is dropped from the list
    // right after, so the list never keeps a dead label.
    delete row->parts.back();
    row->parts.pop_back();
  }
  for (std::size_t i = 0; i < row->parts.size(); ++i) {
    QLabel* part = row->parts[i];
    if (i < widths.size()) {
      part->setFixedWidth(std::max(widths[i], 0));
      layout->setStretchFactor(part, 0);
    } else {
      // This part may have had a fixed width before, which sets both limits, so both must be
      // loosened before the stretch can take effect.
      part->setMinimumWidth(0);
      part->setMaximumWidth(QWIDGETSIZE_MAX);
      layout->setStretchFactor(part, 1);
    }
  }
}

int StatusBar::PartCount() const {
  PartRow* row = PartsOf(hwnd_);
  return row ? static_cast<int>(row->parts.size()) : 0;
}

std::string StatusBar::PartText(int part) const {
  PartRow* row = PartsOf(hwnd_);
  if (!row || part < 0 || part >= static_cast<int>(row->parts.size())) return std::string();
  return FromQt(row->parts[static_cast<std::size_t>(part)]->text());
}

void StatusBar::SetPartText(int part, std::string_view text) {
  PartRow* row = PartsOf(hwnd_);
  if (row && part >= 0 && part < static_cast<int>(row->parts.size()))
    row->parts[static_cast<std::size_t>(part)]->setText(ToQt(text));
}

// ---- Progress bar -----------------------------------------------------------------------------

bool ProgressBar::Create(HWND parent, std::string_view name, int x, int y, int width, int height) {
  Destroy();
  auto* bar = new QProgressBar;
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  return TakeWindow(controls::AdoptControl(bar, parent, name, Kind::kProgress, x, y, width, height));
}

void ProgressBar::SetRange(int minimum, int maximum) {
  // A maximum below the minimum is raised to it: 10 and 5 give 10 to 10. SetValue relies on this
  // order, since std::clamp needs its lower bound not to exceed the upper.
  if (auto* bar = controls::WidgetOf<QProgressBar>(hwnd_)) bar->setRange(minimum, std::max(minimum, maximum));
}

int ProgressBar::Value() const {
  auto* bar = controls::WidgetOf<QProgressBar>(hwnd_);
  return bar ? bar->value() : 0;
}

void ProgressBar::SetValue(int value) {
  if (auto* bar = controls::WidgetOf<QProgressBar>(hwnd_))
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

}  // namespace rt
