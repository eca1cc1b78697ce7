/*
 * Drives the runtime's controls as a user would and reads back what they show. Controls are
 * addressed by window handle: the handle leads to the control's core and from there to its Qt
 * widget, and clicks are worked out in a part's coordinates and mapped to the control before they
 * are sent as mouse input. Missing controls give empty results, false or no action in the helpers
 * that look up the widget. The Expect functions queue an answer in a ModalScript before the modal
 * loop starts; an answer either sends input that ends the loop, returning nullopt, or returns a
 * number to end it directly.
 */
#include "runtime/controls/testing/controls_testing.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "runtime/controls/control.h"
#include "runtime/controls/control_core.h"
#include "runtime/controls/testing/picker_colour.h"
#include "runtime/controls/text_entry.h"
#include "runtime/files/files.h"
#include "runtime/win/window.h"
#include "runtime/win/window_internal.h"

namespace rt::test {
namespace {

using controls::CoreOf;
using controls::WidgetOf;

// Null for an unknown handle. Many callers pass the result straight to qobject_cast, which takes
// null and returns null.
QWidget* WidgetOfControl(HWND hwnd) {
  controls::ControlCore* core = CoreOf(hwnd);
  return core ? core->widget.data() : nullptr;
}

// A point of a part of a control (a viewport, a tab bar) in the control's coordinates.
void ClickPart(HWND control, QWidget* part, QPoint point, MouseAction action = MouseAction::kClick,
               UINT button = VK_LBUTTON) {
  QWidget* root = WidgetOfControl(control);
  if (!root || !part) return;
  // Mouse takes the control's coordinates: point 5, 3 in a part that lies at 10, 20 becomes 15,
  // 23. The part must be inside the control's widget for mapTo to work.
  const QPoint at = part->mapTo(root, point);
  Mouse(control, action, at.x(), at.y(), button);
}

// Counts items from the top, children right after their parent, collapsed ones included. With
// roots A and D and B and C under A, position 3 is D. A negative position or one past the end
// gives null.
QTreeWidgetItem* TreeItemAt(QTreeWidget* tree, int position) {
  int i = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it, ++i)
    if (i == position) return *it;
  return nullptr;
}

bool ActOnTreeItem(HWND tree_hwnd, int item, MouseAction action, UINT button) {
  auto* tree = WidgetOf<QTreeWidget>(tree_hwnd);
  QTreeWidgetItem* target = tree ? TreeItemAt(tree, item) : nullptr;
  if (!target) return false;
  // An item under a collapsed parent has no rectangle to click, so the parents are opened first.
  for (QTreeWidgetItem* up = target->parent(); up; up = up->parent()) up->setExpanded(true);
  tree->scrollToItem(target);
  // Taken after the scrolling, which moves the item. The click lands at half the width but at most
  // 30 from the left: 30 in a row of 200, 10 in a row of 20.
  const QRect rect = tree->visualItemRect(target);
  ClickPart(tree_hwnd, tree->viewport(),
            QPoint(rect.left() + std::min(rect.width() / 2, 30), rect.center().y()), action, button);
  return true;
}

bool ActOnListItem(HWND list_hwnd, int index, MouseAction action) {
  auto* list = WidgetOf<QListWidget>(list_hwnd);
  if (!list || index < 0 || index >= list->count()) return false;
  // Scrolled into view first, since the rectangle is in viewport coordinates. The click then lands
  // 40 from the left, or 2 short of the width in a narrow row: 28 in a row of 30.
  list->scrollToItem(list->item(index));
  const QRect rect = list->visualItemRect(list->item(index));
  // Right of the tick box, so a click chooses the item without ticking it.
  ClickPart(list_hwnd, list->viewport(),
            QPoint(rect.left() + std::min(rect.width() - 2, 40), rect.center().y()), action);
  return true;
}

}  // namespace

HWND FindControl(HWND form, std::string_view name) { return rt::FindControl(form, name); }

std::string ControlName(HWND control) {
  const controls::ControlCore* core = CoreOf(control);
  return core ? core->name : std::string();
}

// Finds a form's controls of one kind by going through all windows. A kind that is not in the
// table counts as an edit box, so a misspelt one returns the edit boxes and not an empty list.
std::vector<HWND> ControlsOn(HWND form, std::string_view kind) {
  const controls::Kind wanted = kind == "grid"          ? controls::Kind::kComponent
                                : kind == "combo"       ? controls::Kind::kCombo
                                : kind == "tree"        ? controls::Kind::kTree
                                : kind == "richtext"    ? controls::Kind::kRichText
                                : kind == "list"        ? controls::Kind::kList
                                : kind == "ticklist"    ? controls::Kind::kTickList
                                : kind == "tabs"        ? controls::Kind::kTabs
                                : kind == "button"      ? controls::Kind::kButton
                                : kind == "superbutton" ? controls::Kind::kSuperButton
                                : kind == "toolbar"     ? controls::Kind::kToolbar
                                                        : controls::Kind::kEdit;
  std::vector<HWND> found;
  for (HWND hwnd : win::AllWindows()) {
    const controls::ControlCore* core = CoreOf(hwnd);
    if (core && core->form == form && hwnd != form && core->kind == wanted) found.push_back(hwnd);
  }
  // Sorted by handle value, so the result does not depend on the order in which the windows are
  // listed.
  std::sort(found.begin(), found.end());
  return found;
}

// Tries the widget classes in turn and returns the first match's text. A date box counts as a spin
// box. A hyperlink box gives its markup, since that is what its label holds. A rich text box gives
// an empty string here; EntryText covers it.
std::string ControlText(HWND control) {
  QWidget* widget = WidgetOfControl(control);
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) return controls::FromQt(spin->text());
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return controls::FromQt(edit->text());
  if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) return controls::FromQt(box->toPlainText());
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return controls::FromQt(combo->currentText());
  if (auto* label = qobject_cast<QLabel*>(widget)) return controls::FromQt(label->text());
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return controls::FromQt(button->text());
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return controls::FromQt(group->title());
  return std::string();
}

std::string EntryText(HWND control) {
  if (auto* box = qobject_cast<QTextEdit*>(WidgetOfControl(control)))
    return controls::FromQt(box->toPlainText());
  return ControlText(control);
}

// Sets the text without key presses. Multi-line boxes take it whole; for a combo or spin box the
// line edit inside is looked up and set.
void SetEntryText(HWND control, std::string_view gbk) {
  QWidget* widget = WidgetOfControl(control);
  if (!widget) return;
  const QString text = controls::ToQt(gbk);
  if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) return box->setPlainText(text);
  if (auto* box = qobject_cast<QTextEdit*>(widget)) return box->setPlainText(text);
  // An edit box's line, or the line of a combo or spin box.
  auto* edit = qobject_cast<QLineEdit*>(widget);
  if (!edit) edit = widget->findChild<QLineEdit*>();
  if (!edit) return;
  // A line with a gate takes the text through the gate instead of directly.
  if (controls::TextEntryValidator* gate = controls::LineGateOf(edit))
    gate->SetProgramText(text);
  else
    edit->setText(text);
  // Leaves the cursor at the start, so text typed next goes in front.
  edit->setCursorPosition(0);
}

// The items of a list or combo box, in order; other controls give an empty list.
std::vector<std::string> ItemTexts(HWND control) {
  std::vector<std::string> items;
  QWidget* widget = WidgetOfControl(control);
  if (auto* list = qobject_cast<QListWidget*>(widget))
    for (int i = 0; i < list->count(); ++i) items.push_back(controls::FromQt(list->item(i)->text()));
  if (auto* combo = qobject_cast<QComboBox*>(widget))
    for (int i = 0; i < combo->count(); ++i) items.push_back(controls::FromQt(combo->itemText(i)));
  return items;
}

int ChosenItem(HWND control) {
  QWidget* widget = WidgetOfControl(control);
  if (auto* list = qobject_cast<QListWidget*>(widget)) return list->currentRow();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentIndex();
  return -1;
}

// One line for each control of the form but components, in handle order: the name, the text, then
// the items after "|". A combo box "size" showing B with the items A and B gives "size: B|A|B".
// Trees add the first column of each item, collapsed ones too.
std::vector<std::string> ShownTexts(HWND form) {
  std::vector<HWND> controls;
  for (HWND hwnd : win::AllWindows()) {
    const controls::ControlCore* core = CoreOf(hwnd);
    if (core && core->form == form && hwnd != form && core->kind != controls::Kind::kComponent)
      controls.push_back(hwnd);
  }
  std::sort(controls.begin(), controls.end());
  std::vector<std::string> texts;
  for (HWND hwnd : controls) {
    QWidget* widget = WidgetOfControl(hwnd);
    std::string text = ControlText(hwnd);
    for (const std::string& item : ItemTexts(hwnd)) text += "|" + item;
    if (auto* tree = qobject_cast<QTreeWidget*>(widget))
      for (QTreeWidgetItemIterator it(tree); *it; ++it) text += "|" + controls::FromQt((*it)->text(0));
    texts.push_back(CoreOf(hwnd)->name + ": " + text);
  }
  return texts;
}

// False also for a missing control and for kinds without a read-only state, so it does not prove
// that a control can be edited.
bool ControlReadOnly(HWND control) {
  QWidget* widget = WidgetOfControl(control);
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) return spin->isReadOnly();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->isReadOnly();
  if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) return box->isReadOnly();
  if (auto* box = qobject_cast<QTextEdit*>(widget)) return box->isReadOnly();
  return false;
}

namespace {
std::uint32_t PaletteColour(HWND control, QPalette::ColorRole role) {
  QWidget* widget = WidgetOfControl(control);
  if (!widget) return 0;
  const QColor colour = widget->palette().color(role);
  // Packed with red in the low byte, as Win32 colours are: red 0x12, green 0x34 and blue 0x56 give
  // 0x563412. A missing control gives 0, the same as black.
  return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8 |
         static_cast<std::uint32_t>(colour.blue()) << 16;
}
}  // namespace

std::uint32_t ControlBackColour(HWND control) { return PaletteColour(control, QPalette::Base); }
std::uint32_t ControlForeColour(HWND control) { return PaletteColour(control, QPalette::WindowText); }
bool ControlTransparent(HWND control) {
  QWidget* widget = WidgetOfControl(control);
  return widget != nullptr && widget->property("rt_transparent").toBool();
}

// Returns nullopt for what is not a colour picker, so that 0 can still mean black.
std::optional<std::uint32_t> PickerColour(HWND control) {
  controls::ControlCore* core = CoreOf(control);
  auto* button = qobject_cast<QToolButton*>(WidgetOfControl(control));
  if (!core || core->kind != controls::Kind::kColourPicker || !button) return std::nullopt;
  return button->property("rt_colour").toUInt();
}

// Only visible forms count. The search runs on after a match, so of several forms with the same
// name the last one listed is returned.
HWND FindForm(std::string_view name) {
  HWND found = 0;
  for (HWND hwnd : win::AllWindows()) {
    controls::ControlCore* core = CoreOf(hwnd);
    if (core && core->kind == controls::Kind::kForm && core->name == name && IsWindowVisible(hwnd))
      found = hwnd;
  }
  return found;
}

void Click(HWND control) {
  if (QWidget* widget = WidgetOfControl(control))
    Mouse(control, MouseAction::kClick, widget->width() / 2, widget->height() / 2);
}

void ClickAt(HWND control, int x, int y, UINT button) { Mouse(control, MouseAction::kClick, x, y, button); }

void DoubleClick(HWND control) {
  if (QWidget* widget = WidgetOfControl(control))
    Mouse(control, MouseAction::kDoubleClick, widget->width() / 2, widget->height() / 2);
}

// Gives the control the focus before typing, as PressKey does too.
void Type(HWND control, std::string_view gbk) {
  rt::SetFocus(control);
  TypeText(control, std::string(gbk));
}

void PressKey(HWND control, UINT vk, UINT keys) {
  rt::SetFocus(control);
  KeyPress(control, vk, keys);
}

// Replaces the clipboard's text and leaves it there. Unlike Type it does not move the focus first.
void PasteText(HWND control, const std::string& utf8) {
  QApplication::clipboard()->setText(QString::fromStdString(utf8));
  KeyPress(control, 'V', MK_CONTROL);
}

// One step is one WHEEL_DELTA (120), so 3 steps send 360 in a single turn at the control's middle.
void TurnWheel(HWND control, int steps) {
  if (QWidget* widget = WidgetOfControl(control))
    Wheel(control, widget->width() / 2, widget->height() / 2, steps * WHEEL_DELTA);
}

bool ChooseListItem(HWND list, int index) { return ActOnListItem(list, index, MouseAction::kClick); }

bool DoubleClickListItem(HWND list, int index) {
  return ActOnListItem(list, index, MouseAction::kDoubleClick);
}

// The click lands right of the tick box and only chooses the item; the space bar then toggles it.
// An item already ticked is therefore unticked.
bool TickItem(HWND tick_list, int index) {
  if (!ChooseListItem(tick_list, index)) return false;
  KeyPress(tick_list, VK_SPACE);
  return true;
}

bool ChooseComboItem(HWND combo_hwnd, int index) {
  auto* combo = WidgetOf<QComboBox>(combo_hwnd);
  if (!combo) return false;
  // A click on the arrow drops the list down, as it does on an editable combo box too.
  Mouse(combo_hwnd, MouseAction::kClick, combo->width() - 6, combo->height() / 2);
  // The click runs handlers that may destroy the box, so the widget is looked up again. Without an
  // open list the keys below would go to the closed box.
  if ((combo = WidgetOf<QComboBox>(combo_hwnd)) == nullptr || !QApplication::activePopupWidget())
    return false;
  // Checked only now, so items added while the list dropped down count. Escape closes the list, so
  // a failed choice does not leave it open.
  if (index < 0 || index >= combo->count()) {
    KeyPress(combo_hwnd, VK_ESCAPE);
    return false;
  }
  // Home gives a known start whatever was chosen before: index 2 is Home, Down, Down, Return.
  KeyPress(combo_hwnd, VK_HOME);
  for (int i = 0; i < index; ++i) KeyPress(combo_hwnd, VK_DOWN);
  KeyPress(combo_hwnd, VK_RETURN);
  return true;
}

bool ChooseTreeItem(HWND tree, int item) {
  return ActOnTreeItem(tree, item, MouseAction::kClick, VK_LBUTTON);
}
bool DoubleClickTreeItem(HWND tree, int item) {
  return ActOnTreeItem(tree, item, MouseAction::kDoubleClick, VK_LBUTTON);
}
bool RightClickTreeItem(HWND tree, int item) {
  return ActOnTreeItem(tree, item, MouseAction::kClick, VK_RBUTTON);
}

bool ChooseTab(HWND tab_control, int tab) {
  QWidget* widget = WidgetOfControl(tab_control);
  auto* bar = widget ? widget->findChild<QTabBar*>() : nullptr;
  // A hidden tab is refused, as there is nothing of it to click.
  if (!bar || tab < 0 || tab >= bar->count() || !bar->isTabVisible(tab)) return false;
  ClickPart(tab_control, bar, bar->tabRect(tab).center());
  return true;
}

bool ClickToolbarButton(HWND toolbar, int index) {
  QWidget* widget = WidgetOfControl(toolbar);
  // The layout's last item does not count as a button: with four items, only 0 to 2 are accepted.
  if (!widget || !widget->layout() || index < 0 || index >= widget->layout()->count() - 1) return false;
  // Carries out a pending layout, so the button has its final place before the click point is
  // worked out.
  widget->layout()->activate();
  QWidget* button = widget->layout()->itemAt(index)->widget();
  if (!qobject_cast<QToolButton*>(button) || button->isHidden()) return false;
  ClickPart(toolbar, button, button->rect().center());
  return true;
}

std::vector<std::string> ToolbarButtonCaptions(HWND toolbar) {
  std::vector<std::string> captions;
  QWidget* widget = WidgetOfControl(toolbar);
  if (!widget || !widget->layout()) return captions;
  for (int index = 0; index < widget->layout()->count() - 1; ++index) {
    auto* button = qobject_cast<QToolButton*>(widget->layout()->itemAt(index)->widget());
    // What is hidden or not a button gives an empty caption instead of being left out, so a
    // position here is also the index for ClickToolbarButton.
    captions.push_back(button && !button->isHidden() ? controls::FromQt(button->text()) : std::string());
  }
  return captions;
}

bool ClickToolbarDropDown(HWND toolbar, int index) {
  QWidget* widget = WidgetOfControl(toolbar);
  if (!widget || !widget->layout() || index < 0 || index >= widget->layout()->count() - 1) return false;
  widget->layout()->activate();
  auto* button = qobject_cast<QToolButton*>(widget->layout()->itemAt(index)->widget());
  if (!button || button->isHidden() || button->popupMode() != QToolButton::MenuButtonPopup) return false;
  // Describes the button to the style so that the style can tell where the arrow part lies.
  // Without the popup feature and the menu subcontrol it would not treat the arrow as a part of
  // its own.
  QStyleOptionToolButton option;
  option.initFrom(button);
  option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
  option.features = QStyleOptionToolButton::MenuButtonPopup;
  option.rect = button->rect();
  const QRect arrow =
      button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button);
  if (!arrow.isValid()) return false;
  ClickPart(toolbar, button, arrow.center());
  return true;
}

bool SetDate(HWND date_box, const DateTime& date) {
  auto* box = WidgetOf<QDateEdit>(date_box);
  if (!box) return false;
  rt::SetFocus(date_box);
  // Each section is chosen as a click on it would, then typed.
  const std::pair<QDateTimeEdit::Section, int> sections[] = {{QDateTimeEdit::YearSection, date.Year()},
                                                             {QDateTimeEdit::MonthSection, date.Month()},
                                                             {QDateTimeEdit::DaySection, date.Day()}};
  for (const auto& [section, number] : sections) {
    // Typing the section before may have run handlers that destroyed the box.
    if ((box = WidgetOf<QDateEdit>(date_box)) == nullptr) return false;
    box->setSelectedSection(section);
    char digits[8];
    // Padded to the full width of the section, so month 3 is typed as "03" and the year as four
    // digits.
    std::snprintf(digits, sizeof digits, section == QDateTimeEdit::YearSection ? "%04d" : "%02d", number);
    TypeText(date_box, digits);
  }
  KeyPress(date_box, VK_RETURN);
  return true;
}

// Sends the timer message directly, so a tick comes at once without waiting for the interval.
// Handles of other kinds are ignored.
void FireTimer(HWND timer) {
  if (controls::ControlCore* core = CoreOf(timer); core && core->kind == controls::Kind::kTimer)
    SendMessageA(timer, WM_TIMER, 1, 0);
}

void ExpectMenuChoice(ModalScript& script, const FormMenu& menu, std::string_view item) {
  // Looked up when the script is written, not when the menu opens, so the item must already be in
  // the menu.
  const UINT command = menu.CommandOf(item);
  script.Expect(ModalKind::kPopupMenu, [command](const ModalLoop&) -> std::optional<int> {
    ClickMenuItem(command);
    return std::nullopt;
  });
}

void ExpectMessageBoxClick(ModalScript& script, std::string_view button_caption) {
  // A copy, because the answer runs later, when the caller's text may be gone.
  const std::string caption(button_caption);
  script.Expect(ModalKind::kMessageLoop, [caption](const ModalLoop& loop) -> std::optional<int> {
    for (std::size_t i = 0; i < loop.buttons.size(); ++i) {
      if (loop.buttons[i] != caption) continue;
      // The box's buttons are named by position from 1, so buttons[0] is "按钮1".
      Click(rt::FindControl(loop.window, "按钮" + std::to_string(i + 1)));
      return std::nullopt;
    }
    return 0;  // no such button: the box ends unanswered
  });
}

void ExpectInputBox(ModalScript& script, std::string_view text) {
  const std::string typed(text);
  script.Expect(ModalKind::kMessageLoop, [typed](const ModalLoop& loop) -> std::optional<int> {
    const HWND edit = rt::FindControl(loop.window, "输入");
    KeyPress(edit, VK_DELETE);  // the shown text is selected: it goes
    TypeText(edit, typed);
    KeyPress(edit, VK_RETURN);
    return std::nullopt;
  });
}

// Sets the line directly instead of typing, so the text may hold characters GBK does not have. The
// named control may be the line itself or hold it inside; when neither is found, the box ends with
// 0.
void ExpectInputBoxUtf8(ModalScript& script, const std::string& utf8) {
  const QString text = QString::fromStdString(utf8);
  script.Expect(ModalKind::kMessageLoop, [text](const ModalLoop& loop) -> std::optional<int> {
    QWidget* widget = WidgetOfControl(rt::FindControl(loop.window, "输入"));
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (edit == nullptr && widget != nullptr) edit = widget->findChild<QLineEdit*>();
    if (edit == nullptr) return 0;
    edit->setText(text);
    KeyPress(loop.window, VK_RETURN);
    return std::nullopt;
  });
}

void ExpectInputBoxCancel(ModalScript& script) {
  script.Expect(ModalKind::kMessageLoop, [](const ModalLoop& loop) -> std::optional<int> {
    KeyPress(loop.window, VK_ESCAPE);
    return std::nullopt;
  });
}

// Turns the GBK path into the system's form and leaves the rest to ExpectFileChoiceOsPath.
void ExpectFileChoice(ModalScript& script, std::string_view gbk_path) {
  ExpectFileChoiceOsPath(script, ToOsPath(gbk_path));
}

void ExpectFileChoiceOsPath(ModalScript& script, const std::string& os_path) {
  const QString path = QString::fromStdString(os_path);
  script.Expect(ModalKind::kDialog, [path](const ModalLoop& loop) -> std::optional<int> {
    QWidget* body = WidgetOfControl(rt::FindControl(loop.window, "对话框"));
    // The name field is found by its Qt object name. A dialog without it ends with 0 rather than
    // waiting for an answer.
    auto* name = body ? body->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!name) return 0;
    name->setFocus();
    name->setText(path);  // typed at once: a completer list would take the keys otherwise
    KeyPress(loop.window, VK_RETURN);
    return std::nullopt;
  });
}

void ExpectDialogConfirm(ModalScript& script) {
  script.Expect(ModalKind::kDialog, [](const ModalLoop& loop) -> std::optional<int> {
    KeyPress(loop.window, VK_RETURN);  // the dialog's default button, 确定
    return std::nullopt;
  });
}

void ExpectDialogCancel(ModalScript& script) {
  script.Expect(ModalKind::kDialog, [](const ModalLoop& loop) -> std::optional<int> {
    KeyPress(loop.window, VK_ESCAPE);
    return std::nullopt;
  });
}

// Builds a 32-bit BMP file in memory, one value per pixel, rows from the top. A picture of 2 by 1
// takes 54 header bytes and 8 pixel bytes, 62 in all. Missing pixels become opaque black and
// surplus ones are ignored.
std::string BmpFileBytes(int width, int height, const std::vector<std::uint32_t>& pixels) {
  std::string bmp = "BM";
  auto put32 = [&](std::uint32_t v) {
    // Writes the low byte first, so a pixel 0xAARRGGBB is stored as blue, green, red, alpha, the
    // order the format wants.
    for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](std::uint16_t v) {
    bmp.push_back(static_cast<char>(v & 0xFF));
    bmp.push_back(static_cast<char>(v >> 8));
  };
  put32(54 + static_cast<std::uint32_t>(width * height * 4));
  put32(0);
  // Where the pixels start: a file header of 14 bytes and an info header of 40.
  put32(54);
  put32(40);
  put32(static_cast<std::uint32_t>(width));
  put32(static_cast<std::uint32_t>(-height));  // top-down rows
  put16(1);
  put16(32);
  // Six zero fields of 4 bytes bring the info header to its 40 bytes; the first of them, zero,
  // means no compression.
  for (int i = 0; i < 6; ++i) put32(0);
  for (int i = 0; i < width * height; ++i)
    put32(i < static_cast<int>(pixels.size()) ? pixels[static_cast<std::size_t>(i)] : 0xFF000000u);
  return bmp;
}

// Takes the place of the web opener and notes each address instead of opening it; returning true
// makes OpenWebAddress report success. The function holds this, so the log must stay where it is
// while installed.
WebAddressLog::WebAddressLog() {
  previous_ = controls::SetWebAddressOpener([this](const std::string& address) {
    opened_.push_back(address);
    return true;
  });
}

// Puts the earlier opener back. Nested logs must end in reverse order, or an opener whose log is
// gone would be set again.
WebAddressLog::~WebAddressLog() { controls::SetWebAddressOpener(std::move(previous_)); }

}  // namespace rt::test
