#pragma once
// What reading a table or file for a window came to: read, or the reason it was not (the file and
// the cause), for the window to say. It cannot be dropped unread: a read that fails silently shows
// an empty list or a zero as if it were data, and a save after it writes over what was never read.
//
// How a window uses it: the routine that fills a list, grid, figure or template returns a
// ReadResult; a failed one is said in a box with its Reason(), the window shows nothing of an
// earlier run, and the commands that would write over the unread file are refused until a read
// succeeds.
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

class [[nodiscard]] ReadResult {
 public:
  static ReadResult Loaded() { return ReadResult(); }
  static ReadResult Failed(std::string reason) {
    ReadResult result;
    result.reason_ = std::move(reason);
    return result;
  }
  explicit operator bool() const { return reason_.empty(); }
  // "无法读取 gz\gzjl.edb（表文件已损坏）", empty when read.
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// A file as a message names it: its folder and its name ("gz\gzjl.edb", "grf\资产负债表.egd").
std::string ShownFileName(std::string_view path);

// The table at `path` could not be opened or read: "无法读取 <folder>\<name>（<the engine's last
// reason>）", the engine's reason left out when it gave none.
ReadResult TableUnread(std::string_view path);

// A file other than a table could not be read: "无法读取 <folder>\<name>（<cause>）".
ReadResult FileUnread(std::string_view path, std::string_view cause);

// A table that could not be written: "无法写入 <folder>\<name>（<the engine's last reason>）".
std::string TableUnwritten(std::string_view path);

// A file other than a table could not be written: "无法写入 <folder>\<name>（<cause>）", the cause
// left out when there is none.
std::string FileUnwritten(std::string_view path, std::string_view cause);

// The reason and the window's own words after it: "无法读取 …（…），<words>".
std::string UnreadText(const ReadResult& result, std::string_view words);

// Why a change of the tables at `paths` did not open, said the way the user can act on it: the
// first table that does not open alone as TableUnread gives it, else the first that takes no write
// as TableUnwritten gives it (a write group begun and given up; a table the caller's own open
// change holds is passed over), else "无法写入 <written, or the first>（<the change's reason>）".
// Every failed add, modify or delete says this before its own word. `written` names a table made
// or filled from the others (a copy, a scratch table), which may not exist yet.
std::string TablesUnopened(const std::vector<std::string>& paths, std::string_view password,
                           std::string_view written = {});

// The first table at `paths` that does not open alone (TableUnread's reason) or takes no write
// (TableUnwritten's), empty when every one opens and takes a write: the table to name for a change
// that failed. A table another open change of this process holds is passed over: its hold is no
// refusal. The engine's last reason does not outlive it: a caller that says it otherwise keeps it
// first.
std::string TableRefusing(const std::vector<std::string>& paths, std::string_view password);

// A table copy (CopyTableFiles) that failed: "无法写入 <copy>（<its reason>）", the copy named as
// every message names a file, never by its machine path; `shown`, when given, names it instead (a
// copy deeper in the program folder than its folder and name tell, bak\xsk\lszdt.edb).
std::string CopyUnwritten(std::string_view copy, std::string_view shown = {});

// A backup copy (CopyTableFiles of `from` to `copy`) that failed: "无法复制 <from> 到 <copy>（<its
// reason>）", both named as every message names a file.
std::string CopyFailure(std::string_view from, std::string_view copy);

// Why a write to the table at `path` failed: TableUnread's reason when it did not open, else
// TableUnwritten's (a read, write or commit after the open failed).
std::string TableWriteFailure(std::string_view path, bool opened);

// A failure's reason (the table and why) and the window's word after it ("无法读取 hsk\slkm.edb
// （…），添加失败"); the bare word when there is no reason.
std::string FailureText(std::string_view reason, std::string_view word);

}  // namespace tarvin
