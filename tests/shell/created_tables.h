#pragma once
// Every table the program makes with a field list of its own, as the table engine reports it, and
// the check that each such table is as wide as what it copies: a Text field named as a field of a
// declared table takes one of the declared widths of that name (it was declared by reference to
// its source) or is wider than all of them. A table made in a stored table's declared layout copies
// nothing and is passed over; whether a stored table is as wide as its sources is checked of the
// declarations themselves.
#include <string>
#include <vector>

#include "runtime/table/table.h"

namespace shell_test {

struct CreatedTable {
  std::string path;
  std::vector<rt::FieldDesc> fields;
};

// Records every table rt::CreateTable makes while it lives (and passes each on to an observer that
// was set before it).
class CreatedTables {
 public:
  CreatedTables();
  ~CreatedTables();
  CreatedTables(const CreatedTables&) = delete;
  CreatedTables& operator=(const CreatedTables&) = delete;

  const std::vector<CreatedTable>& Tables() const { return tables_; }
  // NarrowCopies of the tables made since the last call.
  std::vector<std::string> TakeNarrow();

 private:
  std::vector<CreatedTable> tables_;
  std::size_t checked_ = 0;
  rt::TableCreatedObserver earlier_;
};

// One line (UTF-8, for a failure message) per Text field of `tables` that is narrower than a declared field
// of its name and takes none of the declared widths: the table, the field, its width and the declared widths.
std::vector<std::string> NarrowCopies(const std::vector<CreatedTable>& tables);

}  // namespace shell_test
