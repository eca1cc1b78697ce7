/*
 * Builds the messages that name a file and say why it could not be read, written or copied. The
 * table routines take their cause from the engine's last error, which is one shared text, so they
 * must be called right after the failure and before another table operation. TablesUnopened goes
 * further and tries the tables one by one through TableRefusing to find the one at fault.
 */
#include "core/read_result.h"

#include "core/failure_cause.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

std::string ShownFileName(std::string_view path) {
  // Keeps only the innermost folder: "D:\shop\gz\gzjl.edb" is shown as "gz\gzjl.edb". A path
  // without a folder shows the bare name.
  const std::string folder = rt::FileNamePart(rt::FolderPart(path));
  const std::string name = rt::FileNamePart(path);
  return folder.empty() ? name : folder + "\\" + name;
}

ReadResult FileUnread(std::string_view path, std::string_view cause) {
  std::string reason = "无法读取 " + ShownFileName(path);
  if (!cause.empty()) reason += "（" + std::string(cause) + "）";
  return ReadResult::Failed(std::move(reason));
}

ReadResult TableUnread(std::string_view path) {
  const std::string& cause = rt::TableLastError();
  // The engine's own reason comes first. Without one, an absent file is reported as missing, while
  // a file that exists gets no cause at all and the brackets are left out.
  return FileUnread(path, !cause.empty() || rt::FileExists(path) ? cause : std::string("表文件不存在"));
}

std::string FileUnwritten(std::string_view path, std::string_view cause) {
  std::string text = "无法写入 " + ShownFileName(path);
  if (!cause.empty()) text += "（" + std::string(cause) + "）";
  return text;
}

std::string TableUnwritten(std::string_view path) { return FileUnwritten(path, rt::TableLastError()); }

// Strips a message that already names a file down to its bracketed cause, so the caller can name
// the file its own way: "无法写入文件：X（磁盘已满）" gives "磁盘已满". Such a message without a closing bracket at
// its end gives nothing, and any other text comes back whole.
std::string FailureCause(std::string_view said) {
  constexpr std::string_view kNamed = "无法写入文件：";
  constexpr std::string_view kOpen = "（";
  constexpr std::string_view kClose = "）";
  if (!said.starts_with(kNamed)) return std::string(said);
  // The last opening bracket is taken, so one in the file's own name does not start the cause.
  const std::size_t open = said.rfind(kOpen);
  if (open == std::string::npos || !said.ends_with(kClose)) return {};
  return std::string(said.substr(open + kOpen.size(), said.size() - open - kOpen.size() - kClose.size()));
}

namespace {

// Why the last table copy failed.
std::string CopyCause() { return FailureCause(rt::TableLastError()); }

}  // namespace

std::string CopyUnwritten(std::string_view copy, std::string_view shown) {
  if (shown.empty()) return FileUnwritten(copy, CopyCause());
  std::string text = "无法写入 " + std::string(shown);
  if (const std::string cause = CopyCause(); !cause.empty()) text += "（" + cause + "）";
  return text;
}

std::string CopyFailure(std::string_view from, std::string_view copy) {
  std::string text = "无法复制 " + ShownFileName(from) + " 到 " + ShownFileName(copy);
  if (const std::string cause = CopyCause(); !cause.empty()) text += "（" + cause + "）";
  return text;
}

std::string TableWriteFailure(std::string_view path, bool opened) {
  return opened ? TableUnwritten(path) : TableUnread(path).Reason();
}

std::string UnreadText(const ReadResult& result, std::string_view words) {
  if (result) return std::string(words);
  return words.empty() ? result.Reason() : result.Reason() + "，" + std::string(words);
}

// Two passes, so a table that does not open is named before one that merely takes no write,
// wherever each stands in the list.
std::string TableRefusing(const std::vector<std::string>& paths, std::string_view password) {
  for (const std::string& path : paths) {
    rt::TableFile table;
    if (!table.Open(path, password)) return TableUnread(path).Reason();
  }
  // Every table reads: the one that takes no write (a read-only file, one another program holds)
  // is the one to name, found by a write group begun and given up on each, which writes nothing.
  for (const std::string& path : paths) {
    rt::TableFile table;
    // A table the caller's own change still holds refuses every other write: that is no refusal.
    if (!table.Open(path, password) || table.HeldByOpenChange()) continue;
    if (!table.Begin()) return TableUnwritten(path);
    table.Rollback();
  }
  return {};
}

std::string TablesUnopened(const std::vector<std::string>& paths, std::string_view password,
                           std::string_view written) {
  // Copied, not referenced, because the trial opens in TableRefusing can replace the engine's last
  // reason.
  const std::string cause = rt::TableLastError();
  if (std::string refusing = TableRefusing(paths, password); !refusing.empty()) return refusing;
  // With neither a written table nor any path there is no file to name, and paths.front() below
  // would have nothing to return.
  if (written.empty() && paths.empty()) return cause;
  return FileUnwritten(written.empty() ? std::string_view(paths.front()) : written, cause);
}

std::string FailureText(std::string_view reason, std::string_view word) {
  if (reason.empty()) return std::string(word);
  return std::string(reason) + "，" + std::string(word);
}

}  // namespace tarvin
