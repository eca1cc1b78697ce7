#pragma once
// Files that belong together, such as the pages of one export, replace the earlier ones together.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/files/files.h"

namespace rt {

// Each member is written whole beside its target first (WholeFileWriter, synced); only once every
// member is written do they move in, the earlier files set aside meanwhile, and a move that fails
// puts every earlier file back. So the targets hold the earlier set or the whole new one, never a
// mix. Dropped without a successful Commit, the set leaves no temporary and changes nothing.
class WholeFileSet {
 public:
  WholeFileSet() = default;
  ~WholeFileSet();
  WholeFileSet(const WholeFileSet&) = delete;
  WholeFileSet& operator=(const WholeFileSet&) = delete;

  // Writes one member. False, with the reason in FileLastError(), when it could not be written
  // whole; the set is then spoilt and Commit fails.
  bool Add(std::string_view path, std::string_view bytes);
  // An earlier file the new set no longer has (a page beyond its last): it goes with the Commit,
  // and stays when the Commit fails.
  void Retire(std::string_view path);
  // Puts every member in place and removes the retired files, or changes nothing. False, with the
  // reason in FileLastError(), otherwise.
  bool Commit();

 private:
  struct Member {
    std::string path;  // GBK, as given
    std::unique_ptr<WholeFileWriter> file;
  };
  std::vector<Member> members_;
  std::vector<std::string> retired_;
  bool spoilt_ = false;
};

}  // namespace rt
