#pragma once
// Run-time internal: the sweep of entry_sweep.h, shared by its two halves (boxes in
// entry_sweep.cpp, the items of views and the cells of grids in entry_sweep_cells.cpp).
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "runtime/controls/text_entry.h"
#include "runtime/grid/testing/entry_sweep.h"

class QAbstractItemView;

namespace rt::grid {
class GridView;
}

namespace rt::test::sweep {

enum class Channel { kType, kPaste, kCommit };
inline const std::vector<Channel> kEveryChannel = {Channel::kType, Channel::kPaste, Channel::kCommit};

// UTF-8 from a u8 literal (plain literals are GBK here).
inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// One entry as the sweep drives it.
struct Entry {
  std::string name;  // GBK
  bool multi_line = false;
  const controls::TextGate* gate = nullptr;
  std::function<QString()> read;
  std::function<QString()> stored;          // as the window reads it to store, when it reads it so
  std::function<void(const QString&)> set;  // as the program sets a text
  std::function<bool()> focus;              // gives it the keyboard
  HWND keys = 0;                            // a window of the form, where keys go
  QPointer<QWidget> widget;                 // what a person types into
  // The window handles keys on it itself (a hot key box, a grid's cell events): a key it keeps
  // never reaches the gate, so no refusal is said for it; what the entry holds is still checked.
  bool keeps_keys = false;
};

class Sweeper {
 public:
  Sweeper(HWND form, std::string_view form_name) : form_(form), form_name_(form_name) {}
  std::vector<SweepFault> Run();

 private:
  void Fault(const std::string& entry, const std::string& fault);
  std::string NameOf(const QWidget* widget) const;
  HWND ControlOf(const QWidget* widget) const;
  bool Focused(const QWidget* target) const;
  // The keyboard to the target as a click would bring it: its window made active, then the focus to
  // `widget` when given (an editor inside a control), else to the control's window.
  bool GiveKeyboard(HWND hwnd, QWidget* target, QWidget* widget = nullptr);

  // A hidden part is shown for the sweep when `reveal`.
  void Visit(QWidget* widget, bool reveal = true);
  void VisitTabs(QWidget* frame);

  // The field's width and separators an entry's declaration gives (its gate's own limit when it
  // declares no field).
  static int LimitOf(const Entry& entry);
  static std::string SeparatorsOf(const Entry& entry);
  void Deliver(const Entry& entry, Channel channel, const QString& text, UINT held = 0);
  // Feeds one input by one channel; `before` readies the entry (default: emptied and focused).
  bool FeedOne(const Entry& entry, const HostileInput& input, Channel channel,
               const std::function<bool()>& before = {});
  // The whole table by the channels, and the entry back to what it held.
  void Feed(const Entry& entry, const std::vector<Channel>& channels = kEveryChannel);

  Entry LineEntry(QLineEdit& line, QWidget* control);
  // Feeds any widget that takes text (a line, a multi-line or rich-text box); false for another.
  bool SweepWidget(QWidget& widget, QWidget* control, const std::string& name = {});
  void SweepLine(QLineEdit& line, QWidget* control, const std::string& name = {});

  // entry_sweep_cells.cpp
  void SweepItems(QAbstractItemView& view);
  void SweepGrid(grid::GridView& view);
  void SweepCell(grid::GridView& view, int row, int column, bool feed);
  void FeedTypedCell(grid::GridView& view, const Entry& editor, int row, int column);

  HWND form_;
  std::string form_name_;
  std::vector<SweepFault> faults_;
};

}  // namespace rt::test::sweep
