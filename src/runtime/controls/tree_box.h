#pragma once
// The tree box. Items are addressed by their position in list order (pre-order: every item
// followed by its subtree), from 0; -1 stands for no item. Each item has a title (GBK), a picture
// and a selected picture (indexes into the box's image list), an int value and a level (1 for a
// top-level item). The whole list reads and writes as tree-file bytes (tree_file.h).
//
// Events: kSelectionChanged (item, cause: kCauseProgram, kCauseMouse or kCauseKeyboard),
// kDoubleClick (item), kRightClick (item under the pointer or -1, x, y), kLabelEdited (item, the
// new title in `text`; cancel keeps the old title).
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/control.h"
#include "runtime/controls/tree_file.h"
#include "runtime/text/field_declaration.h"

namespace rt {

class TreeBox : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height);

  // The image list: pictures (file bytes in any format the run time reads) by index.
  void SetImageList(const std::vector<std::string>& pictures);

  int Count() const;
  // Appends a new last child of `parent` (top level for -1); its position, -1 for a bad parent.
  int AddItem(int parent, std::string_view title, int picture = 0, int selected_picture = 0);
  // Removes the item with its subtree.
  bool DeleteItem(int item);
  void Clear();

  std::string Title(int item) const;
  void SetTitle(int item, std::string_view title);
  int Picture(int item) const;
  int SelectedPicture(int item) const;
  void SetPictures(int item, int picture, int selected_picture);
  int Value(int item) const;
  void SetValue(int item, int value);
  int Level(int item) const;   // 0 for no item
  int Parent(int item) const;  // -1 for a top-level item
  bool HasChildren(int item) const;
  std::vector<int> Children(int item) const;

  bool IsExpanded(int item) const;
  void Expand(int item, bool expanded = true);
  void Collapse(int item) { Expand(item, false); }
  // Expands the item's ancestors and scrolls so that the item shows.
  void EnsureVisible(int item);

  // Where the titles typed in place go (core/entry_fields.h), as an edit box declares its text,
  // and the limit that follows from it: a title typed in place passes the same gate as an edit
  // box's. Only a tree so declared edits a title in place.
  void SetMaxLength(int bytes);
  int MaxLength() const;
  void SetFieldBinding(FieldDeclaration declaration);
  FieldDeclaration FieldBinding() const;
  // Starts editing the item's title in place (false for a tree without a declaration);
  // kLabelEdited follows when the edit ends.
  bool BeginLabelEdit(int item);
  // Whether a double click or F2 may also start editing a title in place.
  void SetLabelEditable(bool editable);

  int Selection() const;
  // Selects an item (-1 clears the selection); kSelectionChanged with kCauseProgram.
  void SetSelection(int item);
  // The titles from the top-level ancestor down to the item, joined with `separator`; empty for
  // no item.
  std::string ItemPath(int item, std::string_view separator = "\\") const;

  // The whole list as tree-file bytes (position codes computed from the places).
  std::string ItemList() const;
  // Replaces every item from tree-file bytes; damaged bytes are refused (false) and the box
  // keeps its items. Every item comes in collapsed, with no selection.
  bool SetItemList(std::string_view bytes);
};

// The same read by handle, for checks over whole windows: 0 and none for a handle that is no tree.
int TreeBoxMaxLength(HWND tree);
FieldDeclaration TreeBoxFieldBinding(HWND tree);

}  // namespace rt
