#include "support/prepared_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

void AddFileStamp(std::string& stamp, const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;
  stamp += path.string() + " " + std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) +
           "." + std::to_string(info.st_mtim.tv_nsec) + "\n";
}

// What made a prepared folder besides its own routine: this program's file and the shipped files.
const std::string& BuildStamp() {
  static const std::string stamp = [] {
    std::error_code ec;
    std::string text;
    AddFileStamp(text, fs::read_symlink("/proc/self/exe", ec));
    const fs::path shipped = rt::ToOsPath(rt::ShippedFolder());
    for (fs::recursive_directory_iterator it(shipped, ec), end; !ec && it != end; it.increment(ec))
      AddFileStamp(text, it->path());
    return text;
  }();
  return stamp;
}

std::string EntryName(const std::string& name) {
  const rt::DateTime today = rt::Today();
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", today.Year(), today.Month(), today.Day());
  char hash[20];
  std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(BuildStamp() + name));
  return name + "-" + date + "-" + hash;
}

bool CopyTree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive, ec);
  if (ec) ADD_FAILURE() << "copying " << from << " to " << to << ": " << ec.message();
  return !ec;
}

}  // namespace

bool FillFromPreparedFolder(const std::string& name, const std::string& folder,
                            const std::function<bool()>& make) {
  const fs::path cache = TARVIN_PREPARED_FOLDERS_DIR;
  const fs::path entry = cache / EntryName(name);
  const fs::path target = rt::ToOsPath(folder);
  std::error_code ec;
  if (fs::is_directory(entry, ec)) return CopyTree(entry, target);
  if (!make()) return false;
  // Kept under a temporary name first, then renamed into place in one step; a process that got
  // there first wins and this copy goes.
  fs::create_directories(cache, ec);
  std::string staging = (cache / (".making-" + name + "-XXXXXX")).string();
  if (::mkdtemp(staging.data()) == nullptr) return true;
  fs::copy(target, staging, fs::copy_options::recursive, ec);
  if (!ec) fs::rename(staging, entry, ec);
  if (ec) fs::remove_all(staging, ec);
  // The same folder made by an earlier build or on another day is of no more use.
  const std::string kept = entry.filename().string();
  for (fs::directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string other = it->path().filename().string();
    if (other != kept && other.size() == kept.size() && other.starts_with(name + "-")) {
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
  }
  return true;
}

}  // namespace testing_support
