#pragma once
// A table file that refuses writes while it can still be read, as a file the shop's disk or another
// program made read-only: for the sweep of failed writes (write_refusal_sweep.h).
//
// While a RefusedWrites lives, every SQLite connection of the process (one opened before it too)
// is refused the write lock on that file, so a change of it fails before anything is written, with
// the engine's reason for a read-only file; a missing file of that path cannot be made; and a
// whole-file write, rename or removal the files layer makes of it fails as on a file the system
// marks unchangeable. Reads go on as before. One at a time; the process installs its SQLite file
// layer (a wrapper of the default one) at the first.
#include <string>

namespace testing_support {

class RefusedWrites {
 public:
  // `os_path`: the table file (".edb") as the OS names it.
  explicit RefusedWrites(const std::string& os_path);
  ~RefusedWrites();
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;

  // How many writes were refused while it lived: SQLite's write locks, new files and the files
  // layer's changes of the file.
  int Refused() const;
};

}  // namespace testing_support
