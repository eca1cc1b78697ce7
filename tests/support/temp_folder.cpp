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
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
  path_ = rt::FromOsPath(pattern);
}

TempFolder::~TempFolder() {
  std::error_code ec;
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
  if (!out.flush()) ADD_FAILURE() << "cannot write " << rt::GbkToUtf8(full);
}

std::string TempFolder::Read(std::string_view name) const {
  std::string bytes;
  rt::ReadFileBytes(File(name), bytes);
  return bytes;
}

std::string AssetsFolder() { return rt::FromOsPath(TARVIN_ASSETS_DIR); }
std::string FixturesFolder() { return rt::FromOsPath(TARVIN_FIXTURES_DIR); }

TempProgramFolder::TempProgramFolder() { rt::SetProgramFolder(path()); }
TempProgramFolder::~TempProgramFolder() { rt::SetProgramFolder(""); }

}  // namespace testing_support
