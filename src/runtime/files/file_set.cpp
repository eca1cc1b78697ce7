#include "runtime/files/file_set.h"

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/files/write_error.h"

namespace rt {
namespace {

// A target that a commit has changed: set aside (its earlier file waits under `aside`), a new
// member put in its place, or both.
struct Moved {
  std::string target;  // OS path
  std::string aside;   // empty: nothing was there
  bool placed = false;
};

// Renames an existing target to a fresh temporary name beside it; that name, or "" with errno set.
std::string SetAside(const std::string& target) {
  std::string aside;
  const int fd = CreateTemporaryFor(target, 0600, aside);
  if (fd < 0) return {};
  ::close(fd);
  if (::rename(target.c_str(), aside.c_str()) != 0) {
    const int error = errno;
    ::unlink(aside.c_str());
    errno = error;
    return {};
  }
  return aside;
}

// 1 a file (or link) is there, 0 nothing, -1 a folder, which no member replaces.
int Occupant(const std::string& os_path) {
  struct stat st {};
  if (::lstat(os_path.c_str(), &st) != 0) return 0;
  return S_ISDIR(st.st_mode) ? -1 : 1;
}

void Undo(const std::vector<Moved>& moved) {
  for (auto step = moved.rbegin(); step != moved.rend(); ++step) {
    if (!step->aside.empty())
      ::rename(step->aside.c_str(), step->target.c_str());
    else if (step->placed)
      ::unlink(step->target.c_str());
  }
}

}  // namespace

WholeFileSet::~WholeFileSet() = default;

bool WholeFileSet::Add(std::string_view path, std::string_view bytes) {
  if (spoilt_) return false;
  auto file = std::make_unique<WholeFileWriter>(path);
  file->Write(bytes);
  if (!file->Finish()) {
    spoilt_ = true;
    members_.clear();
    return false;
  }
  members_.push_back({std::string(path), std::move(file)});
  return true;
}

void WholeFileSet::Retire(std::string_view path) { retired_.emplace_back(path); }

bool WholeFileSet::Commit() {
  if (spoilt_) return false;
  std::vector<Moved> moved;
  const auto fail = [&](std::string_view path, int error) {
    Undo(moved);
    SetWriteError(path, error);
    members_.clear();
    spoilt_ = true;
    return false;
  };
  for (Member& member : members_) {
    Moved step{ToOsPath(member.path), {}, false};
    const int occupant = Occupant(step.target);
    if (occupant < 0) return fail(member.path, EISDIR);
    if (occupant > 0 && (step.aside = SetAside(step.target)).empty())
      return fail(member.path, errno != 0 ? errno : EIO);
    moved.push_back(step);
    if (!member.file->Commit()) {
      Undo(moved);
      members_.clear();
      spoilt_ = true;
      return false;  // the writer told why
    }
    moved.back().placed = true;
  }
  for (const std::string& path : retired_) {
    Moved step{ToOsPath(path), {}, false};
    if (Occupant(step.target) <= 0) continue;
    if ((step.aside = SetAside(step.target)).empty()) return fail(path, errno != 0 ? errno : EIO);
    moved.push_back(step);
  }
  for (const Moved& step : moved)
    if (!step.aside.empty()) ::unlink(step.aside.c_str());
  members_.clear();
  retired_.clear();
  return true;
}

}  // namespace rt
