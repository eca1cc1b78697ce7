// The tree box on a QTreeWidget: items addressed by their place in list order.
#include "runtime/controls/tree_box.h"

#include <QHash>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "runtime/controls/control_core.h"
#include "runtime/controls/text_entry.h"

namespace rt {

using controls::CoreOf;
using controls::FromQt;
using controls::Kind;
using controls::ProgramChange;
using controls::ToQt;

namespace {

// Each item carries its own data under these roles in column 0. Pictures are kept as indexes, so
// the icons can be rebuilt when the image list changes.
constexpr int kPictureRole = Qt::UserRole;
constexpr int kSelectedPictureRole = Qt::UserRole + 1;
constexpr int kValueRole = Qt::UserRole + 2;
constexpr int kEditedTitleRole = Qt::UserRole + 3;  // the title before an edit in place

// The widget behind a TreeBox, with a cache that turns positions into items and back. The cache
// holds raw item pointers, so whatever adds or removes items must call Changed, or At could return
// a deleted item.
class Tree : public controls::KeepsNoCurrentOnFocus<QTreeWidget> {
 public:
  HWND hwnd = 0;
  std::vector<QPixmap> images;

  // Rebuilds the cache only when it is marked dirty, walking the tree in pre-order and counting
  // collapsed items too. With A holding B and C, followed by D, the positions are A 0, B 1, C 2, D
  // 3. The returned reference shows new contents after the next rebuild.
  const std::vector<QTreeWidgetItem*>& Order() {
    if (dirty_) {
      order_.clear();
      positions_.clear();
      for (QTreeWidgetItemIterator it(this); *it; ++it) {
        positions_.insert(*it, static_cast<int>(order_.size()));
        order_.push_back(*it);
      }
      dirty_ = false;
    }
    return order_;
  }
  void Changed() { dirty_ = true; }
  bool Editing() const { return state() == EditingState; }
  // Gives null for -1 and for a position past the end, which is how the TreeBox methods detect a
  // bad item.
  QTreeWidgetItem* At(int position) {
    const auto& order = Order();
    return position >= 0 && position < static_cast<int>(order.size())
               ? order[static_cast<std::size_t>(position)]
               : nullptr;
  }
  int PositionOf(QTreeWidgetItem* item) {
    // Called for its effect: it refreshes positions_ before the lookup below.
    Order();
    return item ? positions_.value(item, -1) : -1;
  }
  // Builds the icon afresh from the two stored indexes. An index outside the image list, such as
  // -1, adds no pixmap for its mode. On an item already in the tree setIcon raises itemChanged, so
  // callers there hold a ProgramChange.
  void ApplyIcon(QTreeWidgetItem* item) {
    const int picture = item->data(0, kPictureRole).toInt();
    const int selected = item->data(0, kSelectedPictureRole).toInt();
    QIcon icon;
    if (picture >= 0 && picture < static_cast<int>(images.size()))
      icon.addPixmap(images[static_cast<std::size_t>(picture)], QIcon::Normal);
    if (selected >= 0 && selected < static_cast<int>(images.size()))
      icon.addPixmap(images[static_cast<std::size_t>(selected)], QIcon::Selected);
    item->setIcon(0, icon);
  }

 protected:
  // An edit in place notes the title it started from. Only a tree that declares where its titles
  // go takes one: its editors pass the tree's gate.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    const controls::TextGate* gate = controls::GateOf(this);
    if (gate == nullptr || !gate->Declaration().Declared()) return false;
    const bool started = KeepsNoCurrentOnFocus::edit(index, trigger, event);
    if (started)
      if (QTreeWidgetItem* item = itemFromIndex(index)) {
        // Storing the title is itself an item change. Unblocked, it would reach OnItemChanged,
        // which would take the note for a finished edit and clear it, and the real edit would then
        // go unreported.
        const QSignalBlocker quiet(this);
        item->setData(0, kEditedTitleRole, item->text(0));
      }
    return started;
  }

 private:
  bool dirty_ = true;
  std::vector<QTreeWidgetItem*> order_;
  QHash<QTreeWidgetItem*, int> positions_;
};

// Null when the handle has no core or its widget is not a Tree, so callers test the result before
// use.
Tree* TreeOf(HWND hwnd) {
  controls::ControlCore* core = CoreOf(hwnd);
  return core ? dynamic_cast<Tree*>(core->widget.data()) : nullptr;
}

// Returns an item that belongs to no tree yet, so setting its data raises no itemChanged; the
// caller must insert it. The editable flag only makes editing possible, since Tree::edit still
// decides. The picture roles must be set before ApplyIcon, which reads them.
QTreeWidgetItem* NewItem(Tree& tree, const QString& title, int picture, int selected_picture, int value) {
  auto* item = new QTreeWidgetItem(QStringList(title));
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setData(0, kPictureRole, picture);
  item->setData(0, kSelectedPictureRole, selected_picture);
  item->setData(0, kValueRole, value);
  tree.ApplyIcon(item);
  return item;
}

// Counts the item and its ancestors: 1 for a top-level item, 2 for its child, 0 for null.
int LevelOf(const QTreeWidgetItem* item) {
  int level = 0;
  for (; item; item = item->parent()) ++level;
  return level;
}

// Lists the items in pre-order with their levels, which is the form Fill and EncodeTreeFile need.
// The position code is left at its default, because neither of them reads it.
std::vector<TreeFileItem> ItemsOf(Tree& tree) {
  std::vector<TreeFileItem> items;
  for (QTreeWidgetItem* item : tree.Order()) {
    TreeFileItem entry;
    entry.title = FromQt(item->text(0));
    entry.picture = item->data(0, kPictureRole).toInt();
    entry.selected_picture = item->data(0, kSelectedPictureRole).toInt();
    entry.value = item->data(0, kValueRole).toInt();
    entry.level = LevelOf(item);
    items.push_back(std::move(entry));
  }
  return items;
}

// Replaces every item (the levels were checked): all collapsed, none current, no events.
void Fill(Tree& tree, const std::vector<TreeFileItem>& items) {
  // Silences the widget's own signals, so neither the removal of the old items nor the arrival of
  // the new ones reaches the handlers set in BindTree.
  const QSignalBlocker quiet(&tree);
  tree.clear();
  std::vector<QTreeWidgetItem*> open;  // the latest item of each level
  for (const TreeFileItem& entry : items) {
    QTreeWidgetItem* item =
        NewItem(tree, ToQt(entry.title), entry.picture, entry.selected_picture, entry.value);
    // Cuts the stack back to the ancestors of this entry, whose last element is then its parent.
    // For levels 1, 2, 2, 1 the stack is cut to 0, 1, 1 and 0 items, so the second and third
    // entries become children of the first and the fourth is top level. A level below 1 or a jump
    // of more than one level would break this, hence the check beforehand.
    open.resize(static_cast<std::size_t>(entry.level - 1));
    if (open.empty())
      tree.addTopLevelItem(item);
    else
      open.back()->addChild(item);
    open.push_back(item);
  }
  tree.setCurrentItem(nullptr);
  tree.Changed();
}

// Qt raises itemChanged for icons and stored data as well as for titles. The title noted by
// Tree::edit tells the end of an edit in place from those: without a note there is nothing to
// report.
void OnItemChanged(HWND hwnd, QTreeWidgetItem* item) {
  Tree* tree = TreeOf(hwnd);
  if (!tree || controls::IsProgramChange(hwnd)) return;
  const QVariant before = item->data(0, kEditedTitleRole);
  if (!before.isValid()) return;
  {
    // Removing the note is an item change too, and the blocker keeps it from entering this handler
    // again.
    const QSignalBlocker quiet(tree);
    item->setData(0, kEditedTitleRole, QVariant());
  }
  if (before.toString() == item->text(0)) return;
  // A key name typed with blanks at its ends is taken without them.
  if (const controls::TextGate* gate = controls::GateOf(tree); gate && gate->Declaration().KeyName()) {
    const QString typed = ToQt(gate->Declaration().Typed(FromQt(item->text(0))));
    if (typed != item->text(0)) {
      ProgramChange change(hwnd);
      item->setText(0, typed);
    }
    // Compared again after trimming: if the old title was "ab" and " ab " becomes "ab", nothing
    // has changed and no event is due.
    if (before.toString() == typed) return;
  }
  ControlEvent record;
  // The position is taken before the event because the item pointer may not outlive the program's
  // handler.
  record.item = tree->PositionOf(item);
  record.text = FromQt(item->text(0));
  controls::Fire(hwnd, Event::kLabelEdited, record);
  if (!record.cancel) return;
  // The handler may have destroyed the tree or deleted items, so both are looked up again, by
  // handle and by position, before the old title is put back.
  if ((tree = TreeOf(hwnd)) == nullptr) return;
  ProgramChange change(hwnd);
  if (QTreeWidgetItem* still = tree->At(record.item)) still->setText(0, before.toString());
}

// Declared ahead because the copy callback in BindTree makes its new tree through MakeTree, which
// in turn calls BindTree.
HWND MakeTree(HWND parent, std::string_view name, const QRect& place);

// Connects the widget's signals to the program's events and fills in the callbacks of the control
// core. The callbacks that serve this tree capture the handle and look the tree up on each call,
// so a tree that is gone ends them quietly.
void BindTree(Tree* tree, HWND hwnd) {
  tree->hwnd = hwnd;
  QObject::connect(tree, &QTreeWidget::currentItemChanged, [hwnd](QTreeWidgetItem* current) {
    Tree* owner = TreeOf(hwnd);
    if (!owner) return;
    ControlEvent record;
    record.item = owner->PositionOf(current);
    record.cause = controls::ChangeCause(hwnd);
    controls::Fire(hwnd, Event::kSelectionChanged, record);
  });
  QObject::connect(tree, &QTreeWidget::itemChanged,
                   [hwnd](QTreeWidgetItem* item) { OnItemChanged(hwnd, item); });
  controls::ControlCore* core = CoreOf(hwnd);
  core->current_item = [hwnd] {
    Tree* owner = TreeOf(hwnd);
    return owner ? owner->PositionOf(owner->currentItem()) : -1;
  };
  core->item_at = [hwnd](int x, int y) {
    Tree* owner = TreeOf(hwnd);
    if (!owner) return -1;
    // The point arrives relative to the whole widget, while itemAt expects viewport coordinates.
    // With a frame one pixel wide, (10, 5) becomes (9, 4). A point over no item gives -1.
    return owner->PositionOf(owner->itemAt(owner->viewport()->mapFrom(owner, QPoint(x, y))));
  };
  // Builds a second tree under another parent with the same look, editing rules and items. The
  // items pass through ItemsOf and Fill, so the copy starts collapsed and without a selection,
  // whatever the source shows.
  core->copy = [](const controls::ControlCore& original, HWND parent) -> HWND {
    auto* source = dynamic_cast<Tree*>(original.widget.data());
    if (!source) return 0;
    const HWND copy = MakeTree(parent, original.name, source->geometry());
    Tree* made = TreeOf(copy);
    if (!made) return 0;
    // The images must be in place before Fill, because each new item builds its icon from them.
    made->images = source->images;
    made->setFont(source->font());
    made->setPalette(source->palette());
    made->setEditTriggers(source->editTriggers());
    if (const controls::TextGate* gate = controls::GateOf(source); gate && controls::GateOf(made)) {
      controls::GateOf(made)->SetMaxBytes(gate->MaxBytes());
      controls::GateOf(made)->SetDeclaration(gate->Declaration());
    }
    // isHidden tells whether the tree itself was hidden. A tree that is out of sight only because
    // its parent is hidden does not count.
    if (source->isHidden()) made->hide();
    Fill(*made, ItemsOf(*source));
    return copy;
  };
  // In a Qt item view the mouse events go to the viewport, not to the view itself.
  controls::RouteControlInput(hwnd, tree->viewport());
}

HWND MakeTree(HWND parent, std::string_view name, const QRect& place) {
  auto* tree = new Tree;
  tree->setColumnCount(1);
  tree->header()->hide();
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  new controls::TextGate(tree, {});
  controls::GateItemEditors(tree);
  const HWND hwnd = controls::AdoptControl(tree, parent, name, Kind::kTree, place.x(), place.y(),
                                           place.width(), place.height());
  // BindTree uses the core of the handle without testing it, so it must not run for a handle of 0.
  if (hwnd) BindTree(tree, hwnd);
  return hwnd;
}

}  // namespace

bool TreeBox::Create(HWND parent, std::string_view name, int x, int y, int width, int height) {
  // A second Create on the same box replaces the earlier tree.
  Destroy();
  return TakeWindow(MakeTree(parent, name, QRect(x, y, width, height)));
}

void TreeBox::SetImageList(const std::vector<std::string>& pictures) {
  Tree* tree = TreeOf(hwnd_);
  if (!tree) return;
  tree->images.clear();
  for (const std::string& bytes : pictures)
    tree->images.push_back(QPixmap::fromImage(controls::ImageFromBytes(bytes)));
  ProgramChange change(hwnd_);
  // Items keep only indexes, so each icon is made again from the new list. An index past the end
  // of a shorter list loses its picture.
  for (QTreeWidgetItem* item : tree->Order()) tree->ApplyIcon(item);
}

int TreeBox::Count() const {
  Tree* tree = TreeOf(hwnd_);
  return tree ? static_cast<int>(tree->Order().size()) : 0;
}

// Later items shift when the new one lands before them. With A 0, its child B 1 and C 2, adding
// under 0 returns 2 and moves C to 3, so positions kept by the caller from before the call may be
// out of date.
int TreeBox::AddItem(int parent, std::string_view title, int picture, int selected_picture) {
  Tree* tree = TreeOf(hwnd_);
  if (!tree) return -1;
  QTreeWidgetItem* owner = parent < 0 ? nullptr : tree->At(parent);
  // A negative parent means top level; a position past the end is refused before an item is
  // allocated.
  if (parent >= 0 && !owner) return -1;
  ProgramChange change(hwnd_);
  QTreeWidgetItem* item = NewItem(*tree, ToQt(title), picture, selected_picture, 0);
  if (owner)
    owner->addChild(item);
  else
    tree->addTopLevelItem(item);
  tree->Changed();
  return tree->PositionOf(item);
}

bool TreeBox::DeleteItem(int item) {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  if (!target) return false;
  ProgramChange change(hwnd_);
  tree->Changed();  // positions stay stale until the item is gone
  delete target;
  // Signals raised during the deletion can ask for a position and so rebuild the cache while the
  // item is still listed. Marking it again drops that pointer.
  tree->Changed();
  return true;
}

void TreeBox::Clear() {
  Tree* tree = TreeOf(hwnd_);
  if (!tree) return;
  ProgramChange change(hwnd_);
  tree->clear();
  // The cached pointers now refer to deleted items, so the cache must be rebuilt before its next
  // use.
  tree->Changed();
}

std::string TreeBox::Title(int item) const {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  return target ? FromQt(target->text(0)) : std::string();
}

void TreeBox::SetTitle(int item, std::string_view title) {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  if (!target) return;
  ProgramChange change(hwnd_);
  target->setText(0, ToQt(title));
}

// Gives 0 for no item, which is also a valid index; a caller that must tell them apart checks the
// position first.
int TreeBox::Picture(int item) const {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  return target ? target->data(0, kPictureRole).toInt() : 0;
}

int TreeBox::SelectedPicture(int item) const {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  return target ? target->data(0, kSelectedPictureRole).toInt() : 0;
}

void TreeBox::SetPictures(int item, int picture, int selected_picture) {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  if (!target) return;
  ProgramChange change(hwnd_);
  target->setData(0, kPictureRole, picture);
  target->setData(0, kSelectedPictureRole, selected_picture);
  // Runs after both roles are stored, since it reads both to build one icon.
  tree->ApplyIcon(target);
}

int TreeBox::Value(int item) const {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  return target ? target->data(0, kValueRole).toInt() : 0;
}

void TreeBox::SetValue(int item, int value) {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  if (!target) return;
  ProgramChange change(hwnd_);
  target->setData(0, kValueRole, value);
}

int TreeBox::Level(int item) const {
  Tree* tree = TreeOf(hwnd_);
  return LevelOf(tree ? tree->At(item) : nullptr);
}

int TreeBox::Parent(int item) const {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  // PositionOf turns a null parent into -1, so a top-level item and a missing item give the same
  // answer.
  return target ? tree->PositionOf(target->parent()) : -1;
}

bool TreeBox::HasChildren(int item) const {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  return target && target->childCount() > 0;
}

// Lists direct children only, so the positions may have gaps: if A 0 holds B 1 and D 3, and B
// holds C 2, the result for 0 is 1 and 3.
std::vector<int> TreeBox::Children(int item) const {
  std::vector<int> children;
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  if (!target) return children;
  for (int i = 0; i < target->childCount(); ++i) children.push_back(tree->PositionOf(target->child(i)));
  return children;
}

bool TreeBox::IsExpanded(int item) const {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  return target && target->isExpanded();
}

// Positions count collapsed items as well, so expanding leaves the cache valid.
void TreeBox::Expand(int item, bool expanded) {
  Tree* tree = TreeOf(hwnd_);
  if (QTreeWidgetItem* target = tree ? tree->At(item) : nullptr) target->setExpanded(expanded);
}

void TreeBox::EnsureVisible(int item) {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  if (!target) return;
  // Starts at the parent, so the item's own expanded state stays as it was.
  for (QTreeWidgetItem* up = target->parent(); up; up = up->parent()) up->setExpanded(true);
  tree->scrollToItem(target);
}

bool TreeBox::BeginLabelEdit(int item) {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  if (!target) return false;
  tree->setCurrentItem(target);
  // editItem forces the edit whatever the triggers are, so this works with label editing switched
  // off; Tree::edit can still refuse.
  tree->editItem(target);
  // editItem returns nothing, so the view's state tells whether an editor opened.
  return tree->Editing();
}

void TreeBox::SetMaxLength(int bytes) {
  if (controls::TextGate* gate = controls::GateOf(TreeOf(hwnd_))) gate->SetMaxBytes(bytes);
}

int TreeBox::MaxLength() const { return TreeBoxMaxLength(hwnd_); }

void TreeBox::SetFieldBinding(FieldDeclaration declaration) {
  if (controls::TextGate* gate = controls::GateOf(TreeOf(hwnd_)))
    gate->SetDeclaration(std::move(declaration));
}

FieldDeclaration TreeBox::FieldBinding() const { return TreeBoxFieldBinding(hwnd_); }

int TreeBoxMaxLength(HWND tree) {
  const controls::TextGate* gate = controls::GateOf(TreeOf(tree));
  return gate ? gate->MaxBytes() : 0;
}

FieldDeclaration TreeBoxFieldBinding(HWND tree) {
  const controls::TextGate* gate = controls::GateOf(TreeOf(tree));
  return gate ? gate->Declaration() : FieldDeclaration{};
}

// Sets only which user actions ask for an edit. Tree::edit still turns them down for a tree
// without a declaration.
void TreeBox::SetLabelEditable(bool editable) {
  if (Tree* tree = TreeOf(hwnd_))
    tree->setEditTriggers(editable ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
}

int TreeBox::Selection() const {
  Tree* tree = TreeOf(hwnd_);
  return tree ? tree->PositionOf(tree->currentItem()) : -1;
}

void TreeBox::SetSelection(int item) {
  Tree* tree = TreeOf(hwnd_);
  if (!tree) return;
  QTreeWidgetItem* target = tree->At(item);
  // Only a negative position clears the selection. In a list of three items, 5 leaves the
  // selection alone and -1 removes it.
  if (item >= 0 && !target) return;
  ProgramChange change(hwnd_);
  tree->setCurrentItem(target);
  // Qt keeps the current item and the selection apart, so both are cleared.
  if (!target) tree->clearSelection();
}

// Walks from the item up to its top-level ancestor, putting each title in front. For c under b
// under a the path grows from c to b\c to a\b\c.
std::string TreeBox::ItemPath(int item, std::string_view separator) const {
  Tree* tree = TreeOf(hwnd_);
  QTreeWidgetItem* target = tree ? tree->At(item) : nullptr;
  std::string path;
  for (; target; target = target->parent())
    path = path.empty() ? FromQt(target->text(0)) : FromQt(target->text(0)) + std::string(separator) + path;
  return path;
}

std::string TreeBox::ItemList() const {
  Tree* tree = TreeOf(hwnd_);
  return tree ? EncodeTreeFile(ItemsOf(*tree)) : std::string();
}

bool TreeBox::SetItemList(std::string_view bytes) {
  Tree* tree = TreeOf(hwnd_);
  std::vector<TreeFileItem> items;
  // Decoding comes before any change, so refused bytes leave the tree as it is. It also checks the
  // levels, on which Fill relies.
  if (!tree || !DecodeTreeFile(bytes, &items)) return false;
  ProgramChange change(hwnd_);
  Fill(*tree, items);
  return true;
}

}  // namespace rt
