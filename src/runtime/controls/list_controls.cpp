// List boxes and tick lists (a QListWidget) and combo boxes (a QComboBox).
#include "runtime/controls/list_controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "runtime/controls/control_core.h"
#include "runtime/controls/text_entry.h"
#include "runtime/win/window.h"

namespace rt {

using controls::CoreOf;
using controls::FromQt;
using controls::Kind;
using controls::ProgramChange;
using controls::ToQt;
using controls::WidgetOf;

namespace {

// A combo box that lets its control refill the items just before the list drops down.
class DropDownCombo : public QComboBox {
 public:
  // Raises kDropDown first, so that the list opens with the items the handler put in. The handle
  // is copied to a local because the handler may destroy this combo box, after which no member may
  // be touched; the base class is then not called either.
  void showPopup() override {
    const HWND hwnd = hwnd_;
    if (hwnd != 0) controls::Fire(hwnd, Event::kDropDown);
    if (hwnd != 0 && !IsWindow(hwnd)) return;
    QComboBox::showPopup();
  }
  void SetHandle(HWND hwnd) { hwnd_ = hwnd; }

 private:
  // Zero until the combo box has been adopted; while it is zero the list opens without an event.
  HWND hwnd_ = 0;
};

bool IsTickList(HWND hwnd) {
  controls::ControlCore* core = CoreOf(hwnd);
  return core && core->kind == Kind::kTickList;
}

// The item belongs to no list yet; inserting it hands it over.
QListWidgetItem* NewListItem(const QString& text, bool tickable) {
  auto* item = new QListWidgetItem(text);
  if (tickable) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // An explicit check state is what makes the list draw a tick box; the flag alone shows none.
    item->setCheckState(Qt::Unchecked);
  }
  return item;
}

// Item changes raise no event and keep the current item where the program put it: an added item
// is never chosen by itself, and a removed current item leaves no current item.
class ItemChange {
 public:
  // Blocks the signals of whichever widget the handle has and notes the combo box's state, so it
  // must be constructed before the items change. The former blocking states are kept and put back
  // at the end, which lets it be used where signals are already blocked.
  explicit ItemChange(HWND hwnd) {
    list_ = WidgetOf<QListWidget>(hwnd);
    combo_ = WidgetOf<QComboBox>(hwnd);
    if (list_) blockers_[0] = list_->blockSignals(true);
    if (combo_) {
      blockers_[1] = combo_->blockSignals(true);
      index_ = combo_->currentIndex();
      text_ = combo_->currentText();
    }
  }
  ~ItemChange() {
    if (list_) list_->blockSignals(blockers_[0]);
    if (combo_) combo_->blockSignals(blockers_[1]);
  }
  // After removing `position` from a combo box: a removed current item leaves none.
  void Removed(int position) {
    if (!combo_) return;
    // With item 3 current, removing 1 gives 2, removing 5 leaves 3 and removing 3 gives -1. With
    // no current item the result stays -1.
    const int keep = position == index_ ? -1 : (position < index_ ? index_ - 1 : index_);
    combo_->setCurrentIndex(keep);
    // Setting the index overwrites the edit line, so the text comes second. Typed text that
    // matches no item survives the removal of another item.
    if (combo_->isEditable()) combo_->setEditText(position == index_ ? QString() : text_);
  }

 private:
  QListWidget* list_ = nullptr;
  QComboBox* combo_ = nullptr;
  bool blockers_[2] = {false, false};
  int index_ = -1;
  QString text_;
};

// Gives the core a way to read the current item that both widget kinds share. The widget is looked
// up by handle at each call, so the result is -1 once it is gone. Call it only after the control
// was adopted, as the core is used unchecked.
void BindCurrentItem(HWND hwnd) {
  controls::ControlCore* core = CoreOf(hwnd);
  core->current_item = [hwnd] {
    if (auto* list = WidgetOf<QListWidget>(hwnd)) return list->currentRow();
    if (auto* combo = WidgetOf<QComboBox>(hwnd)) return combo->currentIndex();
    return -1;
  };
}

// Shared by list boxes and tick lists, which differ in their kind and in the tick event. Gives 0
// when the control could not be adopted.
HWND MakeList(HWND parent, std::string_view name, int x, int y, int width, int height, Kind kind) {
  auto* list = new controls::KeepsNoCurrentOnFocus<QListWidget>;
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setUniformItemSizes(true);
  const HWND hwnd = controls::AdoptControl(list, parent, name, kind, x, y, width, height);
  if (!hwnd) return 0;
  // The row can be -1, when the list loses its current item.
  QObject::connect(list, &QListWidget::currentRowChanged, [hwnd](int row) {
    ControlEvent record;
    record.item = row;
    controls::Fire(hwnd, Event::kChosen, record);
  });
  if (kind == Kind::kTickList) {
    // Qt sends itemChanged for any change to an item, its text included, so the last tick state
    // reported is kept with the item and compared. On a first tick the stored value is still false
    // and differs from true; a later change of the text finds both equal and raises nothing.
    QObject::connect(list, &QListWidget::itemChanged, [hwnd, list](QListWidgetItem* item) {
      const bool ticked = item->checkState() == Qt::Checked;
      if (item->data(Qt::UserRole + 1).toBool() == ticked) return;  // another change of the item
      // Stored before the event is fired. This call itself sends itemChanged again, and the nested
      // run returns at the test above because the values now agree.
      item->setData(Qt::UserRole + 1, ticked);
      ControlEvent record;
      record.item = list->row(item);
      record.value = ticked ? 1 : 0;
      controls::Fire(hwnd, Event::kTicked, record);
    });
  }
  // Mouse input to a scrolling list arrives at its viewport, not at the list widget itself.
  controls::RouteControlInput(hwnd, list->viewport());
  BindCurrentItem(hwnd);
  return hwnd;
}

}  // namespace

// ---- Items ------------------------------------------------------------------------------------

int ItemControl::AddItem(std::string_view text, int index) {
  // Adds at a position from 0 to the count, or at the end for -1, and returns where the item went.
  // Anything outside that range gives -1 and changes nothing.
  controls::ControlCore* core = CoreOf(hwnd_);
  if (!core || !core->widget) return -1;
  if (auto* combo = qobject_cast<QComboBox*>(core->widget.data())) {
    const int count = combo->count();
    if (index < -1 || index > count) return -1;
    const int position = index < 0 ? count : index;
    const QSignalBlocker quiet(combo);
    const int current = combo->currentIndex();
    // Kept because moving the current index below would replace what the user typed with an item's
    // text.
    const QString shown = combo->isEditable() ? combo->currentText() : QString();
    combo->insertItem(position, ToQt(text));
    // The current item stays the one it was: an added item is never chosen by itself.
    const int keep = current < 0 ? -1 : (position <= current ? current + 1 : current);
    // With item 2 current, an insertion at 0 makes it 3 and one at 5 leaves it 2. With none
    // current it goes back to -1, as Qt may choose the first item put into an empty combo box.
    if (combo->currentIndex() != keep) combo->setCurrentIndex(keep);
    if (combo->isEditable() && combo->currentText() != shown) combo->setEditText(shown);
    return position;
  }
  auto* list = qobject_cast<QListWidget*>(core->widget.data());
  if (!list || index < -1 || index > list->count()) return -1;
  const int position = index < 0 ? list->count() : index;
  const QSignalBlocker quiet(list);
  // Tick lists need items with a tick box, so the item is built by NewListItem; the list owns it
  // afterwards.
  list->insertItem(position, NewListItem(ToQt(text), core->kind == Kind::kTickList));
  return position;
}

bool ItemControl::RemoveItem(int index) {
  const int count = Count();
  if (index < 0 || index >= count) return false;
  // Has to come before the removal, since Removed works from the index and text noted here.
  ItemChange change(hwnd_);
  if (auto* list = WidgetOf<QListWidget>(hwnd_)) {
    // Done before the item is taken out, because Qt would otherwise make a neighbour current.
    if (list->currentRow() == index) list->setCurrentRow(-1);
    // takeItem gives up ownership, so the item has to be deleted here.
    delete list->takeItem(index);
  }
  if (auto* combo = WidgetOf<QComboBox>(hwnd_)) combo->removeItem(index);
  // Has an effect only for a combo box; a list was dealt with above.
  change.Removed(index);
  return true;
}

void ItemControl::Clear() {
  ItemChange change(hwnd_);
  if (auto* list = WidgetOf<QListWidget>(hwnd_)) list->clear();
  if (auto* combo = WidgetOf<QComboBox>(hwnd_)) combo->clear();
}

// Replaces all items without raising events and leaves a combo box with nothing chosen.
void ItemControl::SetItems(const std::vector<std::string>& texts) {
  ItemChange change(hwnd_);
  QStringList items;
  items.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& text : texts) items.push_back(ToQt(text));
  if (auto* list = WidgetOf<QListWidget>(hwnd_)) {
    list->clear();
    // addItems would make plain items without tick boxes, so a tick list gets its items one by
    // one, all unticked.
    if (IsTickList(hwnd_)) {
      for (const QString& text : items) list->addItem(NewListItem(text, true));
    } else {
      list->addItems(items);
    }
  }
  if (auto* combo = WidgetOf<QComboBox>(hwnd_)) {
    combo->clear();
    combo->addItems(items);
    // Filling an empty combo box can make its first item current, so the choice is taken back and
    // the edit line emptied.
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(QString());
  }
}

// Also 0 when the control has no widget, which makes the range checks of the other methods refuse
// every index.
int ItemControl::Count() const {
  if (auto* list = WidgetOf<QListWidget>(hwnd_)) return list->count();
  if (auto* combo = WidgetOf<QComboBox>(hwnd_)) return combo->count();
  return 0;
}

std::string ItemControl::ItemText(int index) const {
  // The check is needed because the list gives a null item for an index out of range, and that
  // item is used directly.
  if (index < 0 || index >= Count()) return std::string();
  if (auto* list = WidgetOf<QListWidget>(hwnd_)) return FromQt(list->item(index)->text());
  if (auto* combo = WidgetOf<QComboBox>(hwnd_)) return FromQt(combo->itemText(index));
  return std::string();
}

void ItemControl::SetItemText(int index, std::string_view text) {
  if (index < 0 || index >= Count()) return;
  ItemChange change(hwnd_);
  if (auto* list = WidgetOf<QListWidget>(hwnd_)) list->item(index)->setText(ToQt(text));
  if (auto* combo = WidgetOf<QComboBox>(hwnd_)) combo->setItemText(index, ToQt(text));
}

// Compares whole texts, case included, and gives the first of several equal items.
int ItemControl::FindItem(std::string_view text) const {
  const int count = Count();
  for (int i = 0; i < count; ++i)
    if (ItemText(i) == text) return i;
  return -1;
}

// Asks through the function that BindCurrentItem stored, so lists and combo boxes need no separate
// code here.
int ItemControl::ListIndex() const {
  controls::ControlCore* core = CoreOf(hwnd_);
  return core && core->current_item ? core->current_item() : -1;
}

void ItemControl::SetListIndex(int index) {
  // -1 is allowed and means no current item; other indexes out of range are ignored.
  if (index < -1 || index >= Count()) return;
  ProgramChange change(hwnd_);
  if (auto* list = WidgetOf<QListWidget>(hwnd_)) {
    list->setCurrentRow(index);
    // Having no current row does not by itself promise that no row is selected, so the selection
    // is cleared as well.
    if (index < 0) list->clearSelection();
  }
  if (auto* combo = WidgetOf<QComboBox>(hwnd_)) combo->setCurrentIndex(index);
}

// ---- List boxes -------------------------------------------------------------------------------

bool ListBox::Create(HWND parent, std::string_view name, int x, int y, int width, int height) {
  // A second Create replaces the earlier control.
  Destroy();
  return TakeWindow(MakeList(parent, name, x, y, width, height, Kind::kList));
}

int ListBox::TopIndex() const {
  auto* list = WidgetOf<QListWidget>(hwnd_);
  // The row under a point just inside the top left corner is the first one showing. An empty list
  // has no item there and gives -1.
  return list ? list->indexAt(QPoint(1, 1)).row() : -1;
}

// The list cannot scroll past its end, so an item near the end may come to rest below the top.
void ListBox::SetTopIndex(int index) {
  auto* list = WidgetOf<QListWidget>(hwnd_);
  if (list && index >= 0 && index < list->count())
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
}

bool TickListBox::Create(HWND parent, std::string_view name, int x, int y, int width, int height) {
  Destroy();
  return TakeWindow(MakeList(parent, name, x, y, width, height, Kind::kTickList));
}

// False for an index out of range as well as for an unticked item.
bool TickListBox::Ticked(int index) const {
  auto* list = WidgetOf<QListWidget>(hwnd_);
  return list && index >= 0 && index < list->count() && list->item(index)->checkState() == Qt::Checked;
}

void TickListBox::SetTicked(int index, bool ticked) {
  auto* list = WidgetOf<QListWidget>(hwnd_);
  if (!list || index < 0 || index >= list->count()) return;
  ProgramChange change(hwnd_);
  list->item(index)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

int TickListBox::TickedCount() const {
  int count = 0;
  for (int i = 0, n = Count(); i < n; ++i) count += Ticked(i) ? 1 : 0;
  return count;
}

// ---- Combo boxes ------------------------------------------------------------------------------

bool ComboBox::Create(HWND parent, std::string_view name, int x, int y, int width, int height,
                      ComboStyle style) {
  Destroy();
  auto* combo = new DropDownCombo;
  // Only an editable combo box is told so: making one not editable builds its list at once.
  if (style == ComboStyle::kEditable) combo->setEditable(true);
  // By default Qt adds the typed text to the items when Enter is pressed in an editable combo box;
  // this keeps the item list under the program's control.
  combo->setInsertPolicy(QComboBox::NoInsert);
  const HWND hwnd = controls::AdoptControl(combo, parent, name, Kind::kCombo, x, y, width, height);
  if (!hwnd) return false;
  // Only now can showPopup raise kDropDown, since the handle did not exist earlier.
  combo->SetHandle(hwnd);
  // Raised with -1 when the choice is cleared.
  QObject::connect(combo, &QComboBox::currentIndexChanged, [hwnd](int index) {
    ControlEvent record;
    record.item = index;
    controls::Fire(hwnd, Event::kChosen, record);
  });
  if (combo->isEditable()) {
    // Lets the guard of the edit line ask whether a text is one of the items. MatchFixedString
    // alone ignores case, so the second flag is needed for an exact match.
    controls::GuardLineEdit(combo->lineEdit(), 0)->SetOffered([combo](const QString& text) {
      return combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0;
    });
    QObject::connect(combo, &QComboBox::editTextChanged, [hwnd] { controls::Fire(hwnd, Event::kChanged); });
    // In an editable combo box the inner line edit has the keyboard, so its input is routed to the
    // control too.
    controls::RouteControlInput(hwnd, combo->lineEdit());
  }
  BindCurrentItem(hwnd);
  return TakeWindow(hwnd);
}

namespace {

// Null for a handle that has no combo box and for a combo box that only offers its list.
QLineEdit* TypedLineOf(HWND hwnd) {
  auto* combo = WidgetOf<QComboBox>(hwnd);
  return combo && combo->isEditable() ? combo->lineEdit() : nullptr;
}

// The result can be null, so each caller tests it before use.
controls::TextEntryValidator* ComboGate(HWND hwnd) { return controls::LineGateOf(TypedLineOf(hwnd)); }

}  // namespace

std::string ComboBox::Text() const {
  auto* combo = WidgetOf<QComboBox>(hwnd_);
  if (!combo) return std::string();
  // With a gate, the text comes from what the gate has stored, which need not be what the edit
  // line shows.
  const controls::TextEntryValidator* gate = ComboGate(hwnd_);
  return FromQt(gate ? gate->Stored() : combo->currentText());
}

void ComboBox::SetText(std::string_view text) {
  auto* combo = WidgetOf<QComboBox>(hwnd_);
  if (!combo) return;
  ProgramChange change(hwnd_);
  if (combo->isEditable()) {
    // Kept whole, as an edit box keeps a text the program sets.
    if (controls::TextEntryValidator* gate = ComboGate(hwnd_))
      gate->SetProgramText(ToQt(text));
    else
      combo->setEditText(ToQt(text));
  } else {
    // A combo box that is not editable can only show one of its items, so the first equal one is
    // chosen. A text that is not among them gives -1 and clears the choice.
    combo->setCurrentIndex(FindItem(text));
  }
}

void ComboBox::SetMaxLength(int bytes) {
  // The limit counts bytes, not characters, and lives in the gate; without a gate the call does
  // nothing.
  if (controls::TextEntryValidator* gate = ComboGate(hwnd_)) gate->Gate().SetMaxBytes(bytes);
}

int ComboBox::MaxLength() const { return ComboBoxMaxLength(hwnd_); }

void ComboBox::SetFieldBinding(FieldDeclaration declaration) {
  if (controls::TextEntryValidator* gate = ComboGate(hwnd_))
    gate->Gate().SetDeclaration(std::move(declaration));
}

FieldDeclaration ComboBox::FieldBinding() const { return ComboBoxFieldBinding(hwnd_); }

bool ComboBoxEditable(HWND combo) { return TypedLineOf(combo) != nullptr; }

// Works from the bare handle, so the method above and code without a ComboBox object get the same
// answer. Gives 0 without a gate.
int ComboBoxMaxLength(HWND combo) {
  const controls::TextEntryValidator* gate = ComboGate(combo);
  return gate ? gate->Gate().MaxBytes() : 0;
}

// Without a gate the result is a default declaration.
FieldDeclaration ComboBoxFieldBinding(HWND combo) {
  const controls::TextEntryValidator* gate = ComboGate(combo);
  return gate ? gate->Gate().Declaration() : FieldDeclaration{};
}

void ComboBox::DropDown() {
  // showPopup is virtual, so this raises kDropDown just as a click does. The handler may destroy
  // the control, and nothing is touched afterwards.
  if (auto* combo = WidgetOf<QComboBox>(hwnd_)) combo->showPopup();
}

void ComboBox::CloseUp() {
  if (auto* combo = WidgetOf<QComboBox>(hwnd_)) combo->hidePopup();
}

bool ComboBox::IsDroppedDown() const {
  auto* combo = WidgetOf<QComboBox>(hwnd_);
  return combo && combo->view() && combo->view()->isVisible();
}

}  // namespace rt
