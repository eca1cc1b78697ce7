#pragma once
// A fresh folder for one test, removed when the test ends. path() is GBK path text.
#include <string>
#include <string_view>

namespace testing_support {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // path() + "\" + name
  std::string File(std::string_view name) const;
  // Writes a file below the folder (GBK name, raw bytes), making its folders.
  void Write(std::string_view name, std::string_view bytes) const;
  // The same without syncing to disk, for fixtures made by the thousand (generated inputs).
  void Put(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;

 private:
  std::string path_;
};

// A temporary program folder, made the process's program folder for the test's lifetime.
class TempProgramFolder : public TempFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
};

// What a folder holds, copied away once and put back whenever asked, so that work run again and
// again (a kill test's child at each of its points) meets the same files each time.
class FolderSnapshot {
 public:
  explicit FolderSnapshot(std::string folder);
  void Restore() const;

 private:
  std::string folder_;
  TempFolder copy_;
};

// GBK path texts of the source tree's assets/ and tests/fixtures/ folders.
std::string AssetsFolder();
std::string FixturesFolder();

}  // namespace testing_support
