#pragma once
// A behavioural sweep over the text entries of a form, for the walks over every window. It finds
// every widget that takes text in the live widget tree under the form (edit, spin and editable
// combo boxes, multi-line and rich-text boxes, any raw Qt line edit; every page of its tab
// controls; every editable item of its trees and lists and every editable cell of its grids,
// whose editors it opens as a user would) and feeds each a table of hostile inputs by typing,
// pasting and input-method commits, answering through a script the refusals it provokes. What
// the entry then holds must encode to GBK exactly, hold no control character on one line, fit the
// field it is declared to reach and hold no separator of a composed one, a one-line entry must keep
// a pasted row's cells apart, a key name must be read for storing without blanks at its ends, and
// each refused character must have been said in a box. Every entry is left holding what it held; a hidden
// part of the form (a detail box, a panel, a box laid over a cell) is swept shown and hidden again;
// disabled widgets, password and read-only boxes and date boxes are passed by. Qt-free.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/win/win_types.h"

namespace rt::test {

struct HostileInput {
  std::string what;  // how a fault names it (UTF-8)
  std::string utf8;
  UINT keys = 0;       // held as it is typed (MK_CONTROL, MK_SHIFT, kAltKey); typed only
  std::string joined;  // what a one-line entry must never hold after a paste (UTF-8)
};
// The table for an entry that takes `limit` GBK bytes (0: any) and refuses `separators` (GBK
// characters): a character GBK cannot hold, an emoji, a combining mark, "€王", line ends, a tab,
// two cells of a sheet's row, NUL, blanks around a name and blanks alone (ASCII and full-width),
// keys typed with Ctrl+Alt (AltGr) and Ctrl+Shift, a text one byte past the limit (also with
// Ctrl+Alt), a two-byte
// character across it, and each separator.
std::vector<HostileInput> HostileInputs(int limit, std::string_view separators);

// Whether an entry must refuse the text with a box: it holds a character GBK cannot hold or one of
// the separators.
bool MustRefuse(std::string_view utf8, std::string_view separators);

// What is wrong with what an entry holds (UTF-8, Qt's "\n" between the lines of a multi-line
// entry, each stored as "\r\n"); empty when nothing.
std::string EntryTextFault(std::string_view utf8, bool multi_line, int limit, std::string_view separators);
// What is wrong with what a window stores of an entry declared to reach a key name (UTF-8): blanks
// at its ends; empty when nothing.
std::string KeyNameFault(std::string_view stored_utf8);

struct SweepFault {
  std::string entry;  // "form/box", "form/grid(2,3)", "form/tree[4]" (GBK)
  std::string fault;  // UTF-8
};

// Sweeps the form (shown for the sweep when it is hidden) as above; its faults, one per entry.
std::vector<SweepFault> SweepTextEntries(HWND form, std::string_view form_name);

}  // namespace rt::test
