#include "core/settings_file.h"

#include "runtime/cipher/enciphered_file.h"
#include "runtime/files/files.h"
#include "runtime/files/update_lock.h"
#include "runtime/ini/ini.h"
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

bool WriteIniValue(std::string_view file, std::string_view password, std::string_view section,
                   std::string_view key, std::string_view value) {
  if (rt::IsBlank(file) || rt::IsBlank(section) || rt::IsBlank(key) || rt::IsBlank(value)) return false;
  if (!IsStorable(section, key, value)) return false;
  const std::string path = rt::ResolveSettingsPath(file);
  // Held from reading to replacing, so a writer in another process loses nothing of this one.
  rt::FileUpdateLock lock(path);
  if (!lock.Held()) return false;
  rt::EncipheredFile f;
  if (!f.Open(path, password, rt::EncipheredFile::Mode::kReadWrite)) return false;
  const std::string entry = std::string(key) + "=" + std::string(value);
  if (!SeekSection(f, section)) {
    AppendLine(f, SectionHeader(section));
    AppendLine(f, entry);
    return f.Close();
  }
  while (!f.AtEnd()) {
    const std::size_t start = f.Position();
    const std::string line = f.ReadLine();
    if (EndsSection(line)) {
      f.Seek(start);
      f.InsertLine(entry);
      return f.Close();
    }
    std::string key_part;
    if (EntryKeyMatches(line, key, key_part)) {
      // Delete the line with its own line end, whatever it is, so no other line is touched.
      const std::size_t length = f.Position() - start;
      f.Seek(start);
      f.DeleteBytes(length);
      f.InsertLine(key_part + "=" + std::string(value));
      return f.Close();
    }
  }
  AppendLine(f, entry);
  return f.Close();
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

bool CopyOneFile(std::string_view source, std::string_view destination, std::string_view name) {
  const std::string from = rt::JoinPath(source, name);
  const std::string to = rt::JoinPath(destination, name);
  // Tables go through the engine's copy, which refuses a table in the middle of a write.
  if (HasExtension(name, ".edb")) return rt::CopyTableFiles(from, to);
  return rt::CopyFileReplace(from, to);
}

}  // namespace

bool CopyFolderTree(std::string_view source, std::string_view destination) {
  rt::ProcessPendingEvents();
  const bool folder = rt::IsDirectoryPath(source);
  if (!folder && rt::FileExists(source)) return false;
  if (!rt::CreateFolder(destination)) return false;
  bool ok = true;
  if (!folder) return true;
  for (const std::string& name : rt::ListFiles(source)) {
    rt::ProcessPendingEvents();
    if (TravelsWithItsTable(source, name) || rt::IsTableWorkFile(name)) continue;
    ok = CopyOneFile(source, destination, name) && ok;
  }
  for (const std::string& name : rt::ListFolders(source))
    ok = CopyFolderTree(rt::JoinPath(source, name), rt::JoinPath(destination, name)) && ok;
  return ok;
}

}  // namespace tarvin
