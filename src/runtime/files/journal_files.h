#pragma once
// Inside the run time: what the journaled changes of files share (file sets, the moves of table
// changes). A journal is a file "<name><tag><pid>-<6 unique characters>" in the folder it serves,
// its own other files "<journal>.<suffix>". While this process writes one it is active, and no
// recovery touches it; once its writer has ended, whoever finishes the folder's journals finishes
// it, forward or back as the journal says.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace rt::journal {

// Reads a small file whole; false when it cannot be read.
bool ReadSmallFile(const std::string& os_path, std::string& text);
// Puts a folder's names on the disk; 0 or the error.
int SyncFolder(const std::string& os_folder);

// Makes a new empty journal "<os_folder>/<name><tag><pid>-XXXXXX" and marks it active; its OS
// path, or "" with errno set.
std::string CreateJournal(const std::string& os_folder, const std::string& name, std::string_view tag);
void SetActive(const std::string& os_journal, bool active);

// The journals of `tag` in the folder that no living writer holds (this process's own that are
// not active included), in name order.
std::vector<std::string> Abandoned(const std::string& os_folder, std::string_view tag);

}  // namespace rt::journal
