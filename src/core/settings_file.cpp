#include "core/settings_file.h"

#include "runtime/cipher/enciphered_file.h"
#include "runtime/files/files.h"
#include "runtime/files/update_lock.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

std::string SectionHeader(std::string_view section) {
  std::string header;
  header.reserve(section.size() + 2);
  header.append("[").append(section).append("]");
  return header;
}

bool IsSectionHeaderFor(const std::string& line, std::string_view section) {
  return rt::ToUpper(line) == rt::ToUpper(SectionHeader(section));
}

// The closing "]" must be a character of its own, not the trail byte of one (癩 is B0 5D).
bool EndsSection(const std::string& line) {
  const std::string t = rt::Trim(line);
  return rt::StartsWith(t, "[") && rt::EndsWith(t, "]") && rt::IsGbkBoundary(t, t.size() - 1);
}

bool HoldsLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Text the writer can store so that the reader finds it again: one line each; no name ending in
// the first byte of a character (it would swallow the "]" or "=" after it); a key that the
// reader's trimming leaves as it is, without an "=" of its own and not read as a header.
bool IsStorable(std::string_view section, std::string_view key, std::string_view value) {
  if (HoldsLineEnd(section) || HoldsLineEnd(key) || HoldsLineEnd(value)) return false;
  if (rt::EndsWithLoneLeadByte(section) || rt::EndsWithLoneLeadByte(key)) return false;
  return rt::Trim(key) == key && rt::FindText(key, "=") == 0 && !rt::StartsWith(key, "[");
}

// The key part of an entry line (the text before the first "=") and whether it matches.
bool EntryKeyMatches(const std::string& line, std::string_view key, std::string& key_part) {
  const std::size_t eq = rt::FindText(line, "=");
  if (eq == 0) return false;
  key_part = line.substr(0, eq - 1);
  return rt::Trim(key_part) == key;
}

// Opens the file and moves past the header of the wanted section; false when there is none.
bool SeekSection(rt::EncipheredFile& f, std::string_view section) {
  while (!f.AtEnd())
    if (IsSectionHeaderFor(f.ReadLine(), section)) return true;
  return false;
}

// Appends a line at the end of the file, first ending a last line that has no line end.
void AppendLine(rt::EncipheredFile& f, std::string_view text) {
  f.SeekEnd();
  const std::string& view = f.View();
  if (!view.empty() && view.back() != '\n') {
    f.InsertLine("");
    // InsertLine wrote "" + CR LF after the unterminated line, which is what ends it.
  }
  f.SeekEnd();
  f.InsertLine(text);
}

}  // namespace

std::string ReadIniValue(std::string_view file, std::string_view password, std::string_view section,
                         std::string_view key, std::string_view fallback) {
  rt::EncipheredFile f;
  if (!f.Open(rt::ResolveSettingsPath(file), password, rt::EncipheredFile::Mode::kReadOnly)) return {};
  if (SeekSection(f, section)) {
    while (!f.AtEnd()) {
      const std::string line = f.ReadLine();
      if (EndsSection(line)) break;
      std::string key_part;
      // The value is all after the first "=", so a value holding "=" reads back as written.
      if (EntryKeyMatches(line, key, key_part)) return line.substr(key_part.size() + 1);
    }
  }
  return std::string(fallback);
}

namespace {

// Why an item cannot be stored so that it reads back; empty when it can.
std::string ItemRefusal(const SettingsItem& item) {
  if (rt::IsBlank(item.section) || rt::IsBlank(item.key) || !IsStorable(item.section, item.key, ""))
    return "设置名称无法保存：[" + item.section + "] " + item.key;
  if (rt::IsBlank(item.value)) return "设置内容不能为空：" + item.key;
  if (HoldsLineEnd(item.value)) return "设置内容含有换行，无法保存：" + item.key;
  return {};
}

// Sets one key in the open file, as WriteIniValue describes.
void SetValue(rt::EncipheredFile& f, const SettingsItem& item) {
  const std::string entry = item.key + "=" + item.value;
  f.Seek(0);
  if (!SeekSection(f, item.section)) {
    AppendLine(f, SectionHeader(item.section));
    AppendLine(f, entry);
    return;
  }
  while (!f.AtEnd()) {
    const std::size_t start = f.Position();
    const std::string line = f.ReadLine();
    if (EndsSection(line)) {
      f.Seek(start);
      f.InsertLine(entry);
      return;
    }
    std::string key_part;
    if (EntryKeyMatches(line, item.key, key_part)) {
      // Delete the line with its own line end, whatever it is, so no other line is touched.
      const std::size_t length = f.Position() - start;
      f.Seek(start);
      f.DeleteBytes(length);
      f.InsertLine(key_part + "=" + item.value);
      return;
    }
  }
  AppendLine(f, entry);
}

bool Refuse(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return false;
}

}  // namespace

bool WriteIniValue(std::string_view file, std::string_view password, std::string_view section,
                   std::string_view key, std::string_view value) {
  return WriteIniValues(file, password, {{std::string(section), std::string(key), std::string(value)}});
}

bool WriteIniValues(std::string_view file, std::string_view password, const std::vector<SettingsItem>& items,
                    std::string* error) {
  if (rt::IsBlank(file)) return Refuse(error, "设置文件名为空，无法保存设置");
  // Every item is looked at before the file is touched: one that cannot be stored keeps them all out.
  for (const SettingsItem& item : items)
    if (std::string refusal = ItemRefusal(item); !refusal.empty()) return Refuse(error, std::move(refusal));
  if (items.empty()) return true;
  const std::string path = rt::ResolveSettingsPath(file);
  const std::string name = rt::FileNamePart(path);
  // Held from reading to replacing, so a writer in another process loses nothing of this one.
  rt::FileUpdateLock lock(path);
  if (!lock.Held()) return Refuse(error, "设置文件正被其他程序使用，无法写入：" + name);
  rt::EncipheredFile f;
  if (!f.Open(path, password, rt::EncipheredFile::Mode::kReadWrite))
    return Refuse(error, "无法读取设置文件：" + name);
  for (const SettingsItem& item : items) SetValue(f, item);
  if (!f.Close()) return Refuse(error, "无法写入设置文件：" + name);
  rt::NotifyIniWritten(file, items);
  return true;
}

bool IsDirectory(std::string_view path) { return rt::IsDirectoryPath(path); }

namespace {

bool HasExtension(std::string_view name, std::string_view extension) {
  return name.size() > extension.size() &&
         rt::EqualsIgnoreCase(name.substr(name.size() - extension.size()), extension);
}

// A memo companion whose table is in the same folder travels with its table.
bool TravelsWithItsTable(std::string_view folder, std::string_view name) {
  if (!HasExtension(name, ".edt")) return false;
  const std::string table = std::string(name.substr(0, name.size() - 4)) + ".edb";
  return rt::FileExists(rt::JoinPath(folder, table));
}

bool CopyOneFile(std::string_view source, std::string_view destination, std::string_view name,
                 rt::CopyBatch* batch, std::string* failure) {
  const std::string from = rt::JoinPath(source, name);
  const std::string to = rt::JoinPath(destination, name);
  // Tables go through the engine's copy, which refuses a table in the middle of a write.
  const bool table = HasExtension(name, ".edb");
  const bool copied = table              ? rt::CopyTableFiles(from, to, batch)
                      : batch != nullptr ? batch->Add(from, to)
                                         : rt::CopyFileReplace(from, to);
  if (!copied && failure != nullptr && failure->empty())
    *failure = std::string(name) + "：" + (table ? rt::TableLastError() : rt::FileLastError());
  return copied;
}

bool IsTableName(std::string_view name) { return HasExtension(name, ".edb"); }

void SettleTable(std::string_view path, std::string_view password) {
  if (!rt::FileExists(std::string(path) + "-journal")) return;
  rt::TableFile table;
  if (table.Open(path, password)) table.Close();
}

}  // namespace

bool IsChangeWorkFile(std::string_view name) {
  const auto ends_with = [name](std::string_view end) {
    return name.size() > end.size() && rt::EqualsIgnoreCase(name.substr(name.size() - end.size()), end);
  };
  return name.starts_with(".moves~") || ends_with("~key.edb") || ends_with("~key.edt") ||
         ends_with("~new.edb") || ends_with("~new.edt") || ends_with("~new");
}

bool CopyFolderTree(std::string_view source, std::string_view destination, rt::CopyBatch* batch,
                    std::string* failure) {
  rt::ProcessPendingEvents();
  const bool folder = rt::IsDirectoryPath(source);
  if (!folder && rt::FileExists(source)) {
    if (failure != nullptr && failure->empty()) *failure = "不是文件夹";
    return false;
  }
  if (!rt::CreateFolder(destination)) {
    if (failure != nullptr && failure->empty()) *failure = rt::FileLastError();
    return false;
  }
  bool ok = true;
  if (!folder) return true;
  for (const std::string& name : rt::ListFiles(source)) {
    rt::ProcessPendingEvents();
    if (TravelsWithItsTable(source, name) || rt::IsTableWorkFile(name) || IsChangeWorkFile(name)) continue;
    ok = CopyOneFile(source, destination, name, batch, failure) && ok;
  }
  for (const std::string& name : rt::ListFolders(source)) {
    if (IsChangeWorkFile(name)) continue;
    std::string below;
    ok = CopyFolderTree(rt::JoinPath(source, name), rt::JoinPath(destination, name), batch,
                        failure != nullptr ? &below : nullptr) &&
         ok;
    if (failure != nullptr && failure->empty() && !below.empty()) *failure = name + "\\" + below;
  }
  return ok;
}

void SettleJournals(std::string_view path, std::string_view password) {
  if (!rt::IsDirectoryPath(path)) return SettleTable(path, password);
  for (const std::string& name : rt::ListFiles(path))
    if (IsTableName(name)) SettleTable(rt::JoinPath(path, name), password);
  for (const std::string& name : rt::ListFolders(path)) SettleJournals(rt::JoinPath(path, name), password);
}

}  // namespace tarvin
