#pragma once
// Inside runtime/files: how the names of temporaries and of a file set's own files are made, and
// whether the process that left one has ended.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace rt {

// A file set's own files carry this tag after the cut name of their first member; the stale
// temporary rule never takes a name that holds it, however the names are cut.
constexpr std::string_view kFileSetTag = ".set~";

// The folder (".", "/" or without the last "/") and the name of an OS path.
std::string FolderOf(const std::string& os_path);
std::string NameOf(const std::string& os_path);

// The start of a UTF-8 name, cut before a whole character, short enough that a tag, a process id
// and a unique part still fit the 255 bytes a name may have.
std::string KeptName(std::string name);

// True when the process `owner` that last wrote `os_path` has ended, or when its id now belongs to
// a process that started after that write (ids start again after a reboot or in a container).
bool WriterHasEnded(pid_t owner, const std::string& os_path);

}  // namespace rt
