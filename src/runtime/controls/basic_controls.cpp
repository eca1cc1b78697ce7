// Labels, buttons, check boxes, radio buttons, group boxes and panels.
#include "runtime/controls/basic_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "runtime/controls/control_core.h"
#include "runtime/win/window.h"

namespace rt {

using controls::ControlCore;
using controls::CoreOf;
using controls::FromQt;
using controls::Kind;
using controls::ToQt;
using controls::WidgetOf;

namespace {

// Texts always start at the top; Qt would centre a label's text vertically by default.
Qt::Alignment QtAlign(TextAlign align) {
  switch (align) {
    case TextAlign::kCentre:
      return Qt::AlignHCenter | Qt::AlignTop;
    case TextAlign::kRight:
      return Qt::AlignRight | Qt::AlignTop;
    default:
      return Qt::AlignLeft | Qt::AlignTop;
  }
}

// A copy takes the original's look and state.
void CopyLook(const QWidget& from, QWidget& to) {
  to.setFont(from.font());
  to.setPalette(from.palette());
  to.setAutoFillBackground(from.autoFillBackground());
  to.setToolTip(from.toolTip());
  to.setEnabled(!from.testAttribute(Qt::WA_Disabled));
  // isHidden looks at the widget's own state, so copying from a form that is not on screen does
  // not by itself hide the copy.
  if (from.isHidden()) to.hide();
}

// Shared by push buttons, super buttons, check boxes and radio buttons. The shortcut is dropped
// after each new text, because Qt derives one from an "&" whenever the text is set.
void SetButtonText(QAbstractButton* button, std::string_view caption) {
  button->setText(ToQt(caption));
  controls::DropMnemonicShortcut(button);
}

std::string ButtonText(HWND hwnd) {
  auto* button = WidgetOf<QAbstractButton>(hwnd);
  return button ? FromQt(button->text()) : std::string();
}

// Fits the picture into what the caption leaves of the button. The size is worked out from the
// button's present width, height and text, so those must be set before this is called.
void SetToolButtonPicture(QToolButton* button, const QImage& image) {
  if (image.isNull()) {
    button->setIcon(QIcon());
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return;
  }
  button->setIcon(QIcon(QPixmap::fromImage(image)));
  const int text_height = button->text().isEmpty() ? 0 : button->fontMetrics().height() + 2;
  // 6 pixels are kept free in each direction, and at least 1 remains on a tiny button. A button of
  // 60 by 50 with a font height of 16 leaves 60 - 6 = 54 by 50 - 18 - 6 = 26.
  const QSize room(std::max(button->width() - 6, 1), std::max(button->height() - text_height - 6, 1));
  // Scaled to fit with its proportions kept, but never beyond its own size. In a room of 54 by 26,
  // a picture of 100 by 50 is shown at 52 by 26, while one of 16 by 16 stays 16 by 16.
  button->setIconSize(image.size().scaled(room, Qt::KeepAspectRatio).boundedTo(image.size()));
  button->setToolButtonStyle(button->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
}

HWND MakeLabel(HWND parent, std::string_view name, const QRect& place, const QString& caption,
               const LabelOptions& options) {
  auto* label = new QLabel(caption);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(QtAlign(options.align));
  label->setWordWrap(options.word_wrap);
  // Kept as a property so that the copy function in Label::Create can read the option back from
  // the widget.
  label->setProperty("rt_transparent", options.transparent);
  if (options.border) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return controls::AdoptControl(label, parent, name, Kind::kLabel, place.x(), place.y(), place.width(),
                                place.height());
}

// Declared ahead because the two functions need each other: this one calls ConnectSuperButton,
// whose copy function calls this one.
HWND MakeSuperButton(HWND parent, std::string_view name, const QRect& place, const QString& caption,
                     const QIcon& icon, const QSize& icon_size);

// Needs a handle that AdoptControl has accepted, since the core is used without a test. The
// handlers get the handle by value and so do not depend on the SuperButton object.
void ConnectSuperButton(QToolButton* button, HWND hwnd) {
  QObject::connect(button, &QToolButton::clicked, [hwnd] { controls::Fire(hwnd, Event::kClick); });
  ControlCore* core = CoreOf(hwnd);
  // The copy function captures nothing and reads all it needs from the original at the moment of
  // copying, so later changes to caption, picture or look are included. The copy is built by
  // MakeSuperButton and thus can be copied in turn.
  core->copy = [](const ControlCore& original, HWND parent) -> HWND {
    auto* source = qobject_cast<QToolButton*>(original.widget.data());
    if (!source) return 0;
    const HWND copy = MakeSuperButton(parent, original.name, source->geometry(), source->text(),
                                      source->icon(), source->iconSize());
    if (auto* made = WidgetOf<QToolButton>(copy)) {
      made->setToolButtonStyle(source->toolButtonStyle());
      CopyLook(*source, *made);
    }
    return copy;
  };
}

HWND MakeSuperButton(HWND parent, std::string_view name, const QRect& place, const QString& caption,
                     const QIcon& icon, const QSize& icon_size) {
  auto* button = new QToolButton;
  button->setText(caption);
  controls::DropMnemonicShortcut(button);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  if (!icon.isNull()) {
    button->setIcon(icon);
    // The caller gives the icon size because a copy must match its original; SuperButton::Create
    // passes no icon and lets SetPicture work the size out.
    button->setIconSize(icon_size);
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
  }
  const HWND hwnd = controls::AdoptControl(button, parent, name, Kind::kSuperButton, place.x(), place.y(),
                                           place.width(), place.height());
  if (hwnd) ConnectSuperButton(button, hwnd);
  return hwnd;
}

HWND MakeButton(HWND parent, std::string_view name, const QRect& place, const QString& caption) {
  auto* button = new QPushButton(caption);
  controls::DropMnemonicShortcut(button);
  // In a dialog, Qt would otherwise let a push button answer the Enter key once it has the focus.
  button->setAutoDefault(false);
  const HWND hwnd = controls::AdoptControl(button, parent, name, Kind::kButton, place.x(), place.y(),
                                           place.width(), place.height());
  // CoreOf is used below without a test, so a failed adoption has to leave here.
  if (!hwnd) return 0;
  QObject::connect(button, &QPushButton::clicked, [hwnd] { controls::Fire(hwnd, Event::kClick); });
  CoreOf(hwnd)->copy = [](const ControlCore& original, HWND parent) -> HWND {
    auto* source = qobject_cast<QPushButton*>(original.widget.data());
    if (!source) return 0;
    // The new button comes from this same function, so it has its own click handler and can itself
    // be copied.
    const HWND copy = MakeButton(parent, original.name, source->geometry(), source->text());
    if (auto* made = WidgetOf<QPushButton>(copy)) CopyLook(*source, *made);
    return copy;
  };
  return hwnd;
}

}  // namespace

// ---- Label ------------------------------------------------------------------------------------

bool Label::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                   std::string_view caption, const LabelOptions& options) {
  Destroy();
  // MakeLabel only builds the widget; the copy function is added here, and only when there is a
  // handle to attach it to.
  const HWND hwnd = MakeLabel(parent, name, QRect(x, y, width, height), ToQt(caption), options);
  if (hwnd) {
    CoreOf(hwnd)->copy = [](const ControlCore& original, HWND parent) -> HWND {
      auto* source = qobject_cast<QLabel*>(original.widget.data());
      if (!source) return 0;
      LabelOptions options;
      options.transparent = source->property("rt_transparent").toBool();
      options.word_wrap = source->wordWrap();
      options.border = source->frameStyle() != QFrame::NoFrame;
      const HWND copy = MakeLabel(parent, original.name, source->geometry(), source->text(), options);
      if (auto* made = WidgetOf<QLabel>(copy)) {
        // The options hold no alignment read from the source, so MakeLabel has just set the
        // default left one; the original's Qt alignment replaces it directly.
        made->setAlignment(source->alignment());
        CopyLook(*source, *made);
      }
      return copy;
    };
  }
  return TakeWindow(hwnd);
}

std::string Label::Caption() const {
  auto* label = WidgetOf<QLabel>(hwnd_);
  return label ? FromQt(label->text()) : std::string();
}

void Label::SetCaption(std::string_view caption) {
  if (auto* label = WidgetOf<QLabel>(hwnd_)) label->setText(ToQt(caption));
}

void Label::SetAlign(TextAlign align) {
  if (auto* label = WidgetOf<QLabel>(hwnd_)) label->setAlignment(QtAlign(align));
}

// ---- Buttons ----------------------------------------------------------------------------------

bool Button::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                    std::string_view caption) {
  Destroy();
  return TakeWindow(MakeButton(parent, name, QRect(x, y, width, height), ToQt(caption)));
}

std::string Button::Caption() const { return ButtonText(hwnd_); }

void Button::SetCaption(std::string_view caption) {
  if (auto* button = WidgetOf<QPushButton>(hwnd_)) SetButtonText(button, caption);
}

void Button::Click() {
  // click() emits the same signal as a mouse click, so the kClick event fires as it does for the
  // user; Qt ignores the call on a disabled button.
  if (auto* button = WidgetOf<QPushButton>(hwnd_)) button->click();
}

bool SuperButton::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                         std::string_view caption, std::string_view picture_bytes) {
  Destroy();
  // Created without its picture, because SetPicture fits the icon to the button's size and
  // caption, which are in place only after this step.
  if (!TakeWindow(MakeSuperButton(parent, name, QRect(x, y, width, height), ToQt(caption), QIcon(), QSize())))
    return false;
  // The result is not passed on: with an unreadable picture the button still exists, showing its
  // caption only, and Create reports success.
  if (!picture_bytes.empty()) SetPicture(picture_bytes);
  return true;
}

std::string SuperButton::Caption() const { return ButtonText(hwnd_); }

void SuperButton::SetCaption(std::string_view caption) {
  auto* button = WidgetOf<QToolButton>(hwnd_);
  if (!button) return;
  SetButtonText(button, caption);
  // With a picture, an empty caption switches to picture only, so that no room is kept for text.
  // Without one the style stays text only.
  if (!button->icon().isNull())
    button->setToolButtonStyle(caption.empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
}

bool SuperButton::SetPicture(std::string_view picture_bytes) {
  auto* button = WidgetOf<QToolButton>(hwnd_);
  if (!button) return false;
  const QImage image = controls::ImageFromBytes(picture_bytes);
  // Unreadable bytes leave the present picture in place and report false. Empty bytes go on with a
  // null image, which removes the picture.
  if (image.isNull() && !picture_bytes.empty()) return false;
  SetToolButtonPicture(button, image);
  return true;
}

void SuperButton::Click() {
  if (auto* button = WidgetOf<QToolButton>(hwnd_)) button->click();
}

// ---- Check boxes and radio buttons ------------------------------------------------------------

bool CheckBox::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                      std::string_view caption) {
  Destroy();
  auto* box = new QCheckBox(ToQt(caption));
  controls::DropMnemonicShortcut(box);
  const HWND hwnd = controls::AdoptControl(box, parent, name, Kind::kCheckBox, x, y, width, height);
  // stateChanged reports every change of state, so SetValue also fires kClick when it changes the
  // box; setting the value it already has fires nothing.
  if (hwnd) QObject::connect(box, &QCheckBox::stateChanged, [hwnd] { controls::Fire(hwnd, Event::kClick); });
  return TakeWindow(hwnd);
}

std::string CheckBox::Caption() const { return ButtonText(hwnd_); }

void CheckBox::SetCaption(std::string_view caption) {
  if (auto* box = WidgetOf<QCheckBox>(hwnd_)) SetButtonText(box, caption);
}

int CheckBox::Value() const {
  auto* box = WidgetOf<QCheckBox>(hwnd_);
  return box && box->isChecked() ? 1 : 0;
}

void CheckBox::SetValue(int value) {
  // Any value other than 0 checks the box, yet Value gives back only 0 or 1: after SetValue(5) it
  // returns 1.
  if (auto* box = WidgetOf<QCheckBox>(hwnd_)) box->setChecked(value != 0);
}

bool RadioButton::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                         std::string_view caption) {
  Destroy();
  auto* radio = new QRadioButton(ToQt(caption));
  controls::DropMnemonicShortcut(radio);
  const HWND hwnd = controls::AdoptControl(radio, parent, name, Kind::kRadioButton, x, y, width, height);
  if (hwnd)
    QObject::connect(radio, &QRadioButton::toggled, [hwnd](bool on) {
      // Choosing one radio button toggles the previous one off as well. Reporting only the one
      // going on gives a single kClick per choice, and clearing a button with SetValue(false)
      // gives none. SetValue(true) on a button that was off does fire it.
      if (on) controls::Fire(hwnd, Event::kClick);
    });
  return TakeWindow(hwnd);
}

std::string RadioButton::Caption() const { return ButtonText(hwnd_); }

void RadioButton::SetCaption(std::string_view caption) {
  if (auto* radio = WidgetOf<QRadioButton>(hwnd_)) SetButtonText(radio, caption);
}

bool RadioButton::Value() const {
  auto* radio = WidgetOf<QRadioButton>(hwnd_);
  return radio && radio->isChecked();
}

void RadioButton::SetValue(bool chosen) {
  auto* radio = WidgetOf<QRadioButton>(hwnd_);
  if (!radio) return;
  // Choosing a button, or clearing one that is already clear, needs no special handling; only a
  // checked button to be cleared goes on to the steps below.
  if (chosen || !radio->isChecked()) {
    radio->setChecked(chosen);
    return;
  }
  // Qt keeps the checked button of an exclusive group checked; out of the group for a moment, it
  // can be cleared, and the group then has none chosen.
  const bool exclusive = radio->autoExclusive();
  // The order matters: the button must be out of the group when it is cleared, and the earlier
  // setting is put back afterwards, so a button that was not exclusive does not become so.
  radio->setAutoExclusive(false);
  radio->setChecked(false);
  radio->setAutoExclusive(exclusive);
}

// ---- Containers -------------------------------------------------------------------------------

bool GroupBox::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                      std::string_view caption) {
  Destroy();
  auto* group = new QGroupBox(ToQt(caption));
  return TakeWindow(controls::AdoptControl(group, parent, name, Kind::kGroupBox, x, y, width, height));
}

std::string GroupBox::Caption() const {
  // A group box keeps its caption as a title and is not a QAbstractButton, so ButtonText cannot
  // serve here.
  auto* group = WidgetOf<QGroupBox>(hwnd_);
  return group ? FromQt(group->title()) : std::string();
}

void GroupBox::SetCaption(std::string_view caption) {
  if (auto* group = WidgetOf<QGroupBox>(hwnd_)) group->setTitle(ToQt(caption));
}

bool Panel::Create(HWND parent, std::string_view name, int x, int y, int width, int height, bool border) {
  Destroy();
  auto* frame = new QFrame;
  // Without a border the frame keeps Qt's default of drawing none, and the panel is just a plain
  // container.
  if (border) frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  return TakeWindow(controls::AdoptControl(frame, parent, name, Kind::kPanel, x, y, width, height));
}

}  // namespace rt
