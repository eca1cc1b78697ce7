/*
 * Backs tests with real directories: a temporary one is made on construction and deleted with its
 * contents on destruction. Paths are kept as GBK text and converted to the system's form for each
 * std::filesystem or stream call. The snapshot keeps its copy in such a directory, so the copy
 * lasts as long as the snapshot.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/files/files.h"
#include "runtime/text/gbk.h"

namespace testing_support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvin-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so afterwards pattern itself holds the created folder's
  // name.
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
  path_ = rt::FromOsPath(pattern);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload reports a failed removal through ec, where the other would throw out
  // of a destructor.
  std::filesystem::remove_all(rt::ToOsPath(path_), ec);
}

std::string TempFolder::File(std::string_view name) const { return rt::JoinPath(path_, name); }

void TempFolder::Write(std::string_view name, std::string_view bytes) const {
  const std::string full = File(name);
  rt::CreateFolder(rt::FolderPart(full));
  if (!rt::WriteFileBytes(full, bytes)) ADD_FAILURE() << "cannot write " << rt::GbkToUtf8(full);
}

void TempFolder::Put(std::string_view name, std::string_view bytes) const {
  const std::string full = File(name);
  rt::CreateFolder(rt::FolderPart(full));
  std::ofstream out(rt::ToOsPath(full), std::ios::binary | std::ios::trunc);
  out << bytes;
  // Flushing first brings out errors of bytes still buffered, which the stream's state would not
  // show yet.
  if (!out.flush()) ADD_FAILURE() << "cannot write " << rt::GbkToUtf8(full);
}

std::string TempFolder::Read(std::string_view name) const {
  std::string bytes;
  rt::ReadFileBytes(File(name), bytes);
  return bytes;
}

FolderSnapshot::FolderSnapshot(std::string folder) : folder_(std::move(folder)) {
  std::filesystem::copy(rt::ToOsPath(folder_), rt::ToOsPath(copy_.path()),
                        std::filesystem::copy_options::recursive);
}

void FolderSnapshot::Restore() const {
  const std::filesystem::path root = rt::ToOsPath(folder_);
  // Emptying the root first drops files added since the snapshot; the copy below, having no
  // overwrite option, would also fail on files still present.
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(root))
    std::filesystem::remove_all(entry.path());
  std::filesystem::copy(rt::ToOsPath(copy_.path()), root, std::filesystem::copy_options::recursive);
}

std::string AssetsFolder() { return rt::FromOsPath(TARVIN_ASSETS_DIR); }
std::string FixturesFolder() { return rt::FromOsPath(TARVIN_FIXTURES_DIR); }

TempProgramFolder::TempProgramFolder() { rt::SetProgramFolder(path()); }
// Runs before the base destructor, so the program folder is unset while the directory still
// exists.
TempProgramFolder::~TempProgramFolder() { rt::SetProgramFolder(""); }

}  // namespace testing_support
