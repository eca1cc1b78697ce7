#pragma once
// List boxes, tick-list boxes and combo boxes. Items are GBK texts at positions from 0; the
// current item is -1 when none is chosen.
//
// kChosen comes whenever the current item changes, by the user or by the program (setting
// ListIndex); adding, removing and clearing items raise no event (clearing leaves no current
// item, adding to an empty drop-down list chooses nothing). kDoubleClick and kEnter carry the
// current item. Tick lists raise kTicked (item, value 1 ticked or 0). Combo boxes raise
// kDropDown just before their list drops down, so a handler may refill the items, and kChanged
// when the text of an editable combo box changes. What is typed into an editable combo box passes
// the same gate as an edit box's.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/control.h"
#include "runtime/text/field_declaration.h"

namespace rt {

// What list boxes, tick lists and combo boxes share.
class ItemControl : public Control {
 public:
  // Adds at `index` (-1 appends); returns the item's position, -1 on failure.
  int AddItem(std::string_view text, int index = -1);
  bool RemoveItem(int index);
  void Clear();
  // Replaces every item at once (no current item afterwards).
  void SetItems(const std::vector<std::string>& texts);
  int Count() const;
  std::string ItemText(int index) const;
  void SetItemText(int index, std::string_view text);
  // The first item equal to the text, -1 when none.
  int FindItem(std::string_view text) const;

  int ListIndex() const;
  void SetListIndex(int index);
};

class ListBox : public ItemControl {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height);
  int TopIndex() const;
  void SetTopIndex(int index);
};

class TickListBox : public ItemControl {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height);
  bool Ticked(int index) const;
  void SetTicked(int index, bool ticked);
  int TickedCount() const;
};

enum class ComboStyle {
  kDropDownList,  // choose from the list only
  kEditable,      // type any text; the list offers choices
};

class ComboBox : public ItemControl {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height,
              ComboStyle style = ComboStyle::kDropDownList);
  // The text shown: the current item's, or what was typed into an editable combo box.
  std::string Text() const;
  // Editable: shows the text whether or not the list holds it. Drop-down list: chooses the first
  // equal item (no current item when none is equal).
  void SetText(std::string_view text);
  // An editable combo box takes no more than `bytes` GBK bytes typed or pasted (0: no limit),
  // whole characters; a text the program sets is kept whole.
  void SetMaxLength(int bytes);
  int MaxLength() const;
  // The fields its text reaches, as an edit box's (EditBox::SetFieldBinding); a drop-down list
  // takes no typing and keeps none.
  void SetFieldBinding(FieldDeclaration declaration);
  FieldDeclaration FieldBinding() const;
  void DropDown();
  void CloseUp();
  bool IsDroppedDown() const;
};

// The same read by handle: whether the combo box takes typing, its limit and its declaration.
bool ComboBoxEditable(HWND combo);
int ComboBoxMaxLength(HWND combo);
FieldDeclaration ComboBoxFieldBinding(HWND combo);

}  // namespace rt
