#pragma once
// The ZIP object: packs a folder into an archive and unpacks an archive into a folder. Backups,
// data transfer and the help package use it. Paths are GBK path texts (runtime/files).
//
// Entry names are the GBK bytes of the path below the packed folder, "/" between parts, stored
// without the UTF-8 flag, as archives made on the shop's Windows machines hold them; folders get
// entries of their own, so empty folders come back. When reading, "/" and "\" both separate parts,
// and names flagged UTF-8 (archives made by other tools) are turned into GBK.
//
// Every routine returns a success flag; LastError() then says why it failed. Nothing throws.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Bounds an unpacking checks against the entry list before anything is written.
struct ExtractLimits {
  std::uint64_t max_bytes = UINT64_MAX;    // the unpacked size of every file entry together
  std::uint64_t max_entries = UINT64_MAX;  // files and folders
};

class ZipArchive {
 public:
  // Packs every file and sub-folder of `folder` (hidden ones included) into `archive`, under paths
  // relative to `folder`. The archive is built under a temporary name beside `archive` and renamed
  // over it only when complete, so a failure leaves an older archive of that name as it was.
  // The archive holds the whole data set, so it is readable by its owner only. An empty folder
  // gives a valid archive without entries. Anything in the folder that is not a regular file (a
  // FIFO, a device) fails the archive instead of blocking it.
  bool CompressFolder(std::string_view folder, std::string_view archive);

  // Unpacks `archive` into `destination` (made when missing), overwriting files of the same name
  // and leaving every other file alone. The whole archive is refused, with the destination left
  // exactly as it was (a destination folder the call made is removed again), when it is damaged
  // or foreign; when an entry would land outside `destination` (a ".." part, an absolute name, a
  // drive letter or any ":"); when a file and a folder would share a name (two entries, or an
  // entry and what is on disk); when a name or path is longer than the file system takes; or when
  // the entries would not fit in the destination's free space. Entries are first unpacked into a
  // hidden temporary folder inside `destination` (same file system, and writable wherever the
  // destination is) and moved into place only after every entry has been read back intact; a
  // failure while moving puts back what was moved. Existing names match ignoring letter case;
  // each folder is listed once per call, so the time grows with the entries, not their square.
  // Entries that are links or other special files are refused, as are more entries or more
  // unpacked bytes than `limits` allow; an entry that unpacks to more than its stated size counts
  // as damaged.
  bool ExtractTo(std::string_view archive, std::string_view destination, const ExtractLimits& limits = {});

  // The entry names of `archive` as GBK texts ("/" between parts, folders ending in "/"), in the
  // archive's order; false when it cannot be opened or its directory is damaged.
  bool ListEntries(std::string_view archive, std::vector<std::string>& names);

  // GBK text of the last failure; empty after a success.
  const std::string& LastError() const { return last_error_; }

 private:
  bool Fail(std::string text);
  std::string last_error_;
};

}  // namespace rt
