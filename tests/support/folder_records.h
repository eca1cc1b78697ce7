#pragma once
// What the program folder holds, kept between actions of a sweep: after each action only the files
// whose size or write time moved are read again (tables by their records through the engine, other
// files by their bytes) and compared with what they held, so a sweep can check many actions on a
// shop-sized folder. A table written again with the same records is no change.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/data_set_state.h"

namespace testing_support {

class FolderRecords {
 public:
  FolderRecords(std::string program_folder, DataSetKeys keys);

  // Reads every file of the folder as it is now.
  void Take();
  // What differs from what was read last (a file made or gone, a table's fields or records, a
  // file's bytes), at most `limit` lines; the files read again become what is compared next, so one
  // difference is said once.
  std::vector<std::string> Changes(std::size_t limit = 20);

 private:
  struct Stamp {
    std::int64_t size = -1;
    std::int64_t written = 0;  // nanoseconds
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  std::map<std::string, Stamp> Stamps() const;

  std::string folder_;
  DataSetKeys keys_;
  std::map<std::string, Stamp> stamps_;
  DataSetState state_;
};

}  // namespace testing_support
