#include "runtime/ini/ini.h"

#include "runtime/files/files.h"
#include "runtime/files/update_lock.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"

namespace rt {
namespace {

struct Line {
  std::string text;  // without its line end
  std::string end;   // "\r\n", "\n", "\r" or "" for a last line without one
};

// CR LF, LF and a lone CR all end a line; CR and LF are never part of a GBK character.
std::vector<Line> SplitLines(const std::string& bytes) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(Line{bytes.substr(pos), std::string()});
      break;
    }
    const std::size_t end_length =
        (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
    lines.push_back(Line{bytes.substr(pos, end - pos), bytes.substr(end, end_length)});
    pos = end + end_length;
  }
  return lines;
}

// The section name of a header line, or false. The "]" is looked for at character boundaries, so
// a trail byte 0x5D (癩) is part of its name.
bool SectionOf(const std::string& line, std::string& name) {
  const std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return false;
  const std::size_t close = FindText(t, "]", 2);
  if (close == 0) return false;
  name = Trim(t.substr(1, close - 2));
  return true;
}

bool KeyValueOf(const std::string& line, std::string& key, std::string& value) {
  const std::size_t eq = FindText(line, "=");
  if (eq == 0) return false;
  const std::string t = TrimLeft(line);
  if (!t.empty() && (t[0] == ';' || t[0] == '#')) return false;
  key = Trim(line.substr(0, eq - 1));
  value = Trim(line.substr(eq));
  return !key.empty();
}

std::string LoadFile(std::string_view file, bool& exists) {
  std::string bytes;
  exists = ReadFileBytes(ResolveSettingsPath(file), bytes);
  return bytes;
}

bool HoldsLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A name the line it is written on reads back: no line end, and no last byte that would swallow
// the "]" or "=" written after it.
bool IsStorableName(std::string_view name) { return !HoldsLineEnd(name) && !EndsWithLoneLeadByte(name); }

bool IsStorableSection(std::string_view section) {
  return !section.empty() && IsStorableName(section) && FindText(section, "]") == 0;
}

// Not read as a comment or a section header, and not split at its own "=".
bool IsStorableKey(std::string_view key) {
  return !key.empty() && IsStorableName(key) && FindText(key, "=") == 0 && key[0] != ';' && key[0] != '#' &&
         key[0] != '[';
}

std::string& LastErrorText() {
  thread_local std::string text;
  return text;
}

bool Fail(std::string reason) {
  LastErrorText() = std::move(reason);
  return false;
}

}  // namespace

const std::string& IniLastError() { return LastErrorText(); }

std::string ResolveSettingsPath(std::string_view file) {
  if (file.find('\\') != std::string_view::npos || file.find('/') != std::string_view::npos)
    return std::string(file);
  return JoinPath(SystemFolder(), file);
}

std::string ReadIniItem(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback) {
  bool exists = false;
  const std::string bytes = LoadFile(file, exists);
  if (!exists) return std::string(fallback);
  bool in_section = false;
  const std::string wanted_section = Trim(section);
  const std::string wanted_key = Trim(key);
  for (const Line& line : SplitLines(bytes)) {
    std::string name, k, v;
    if (SectionOf(line.text, name)) {
      if (in_section) break;
      in_section = EqualsIgnoreCase(name, wanted_section);
    } else if (in_section && KeyValueOf(line.text, k, v) && EqualsIgnoreCase(k, wanted_key)) {
      return v;
    }
  }
  return std::string(fallback);
}

namespace {

// Why an item cannot be stored so that it reads back; empty when it can.
std::string ItemRefusal(const IniItem& item) {
  if (!IsStorableSection(Trim(item.section)) || !IsStorableKey(Trim(item.key)))
    return "设置名称无法保存：[" + item.section + "] " + item.key;
  if (HoldsLineEnd(item.value)) return "设置内容含有换行，无法保存：" + item.key;
  return {};
}

// Sets one item in the file's lines: the key's line replaced, or a line added after the last entry
// of its section, or the section added at the end.
void SetItem(std::vector<Line>& lines, const IniItem& item, const std::string& eol) {
  const std::string wanted_section = Trim(item.section);
  const std::string wanted_key = Trim(item.key);
  const std::string entry = wanted_key + "=" + item.value;
  std::ptrdiff_t section_line = -1;
  std::ptrdiff_t last_entry = -1;
  std::ptrdiff_t key_line = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string name, k, v;
    if (SectionOf(lines[i].text, name)) {
      if (section_line >= 0) break;
      if (EqualsIgnoreCase(name, wanted_section)) {
        section_line = static_cast<std::ptrdiff_t>(i);
        last_entry = section_line;
      }
    } else if (section_line >= 0) {
      if (!IsBlank(lines[i].text)) last_entry = static_cast<std::ptrdiff_t>(i);
      if (KeyValueOf(lines[i].text, k, v) && EqualsIgnoreCase(k, wanted_key)) {
        key_line = static_cast<std::ptrdiff_t>(i);
        break;
      }
    }
  }
  if (!lines.empty() && lines.back().end.empty()) lines.back().end = eol;
  if (key_line >= 0) {
    lines[key_line].text = entry;
  } else if (section_line >= 0) {
    lines.insert(lines.begin() + last_entry + 1, Line{entry, eol});
  } else {
    lines.push_back(Line{"[" + wanted_section + "]", eol});
    lines.push_back(Line{entry, eol});
  }
}

}  // namespace

bool WriteIniItem(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value) {
  return WriteIniItems(file, {{std::string(section), std::string(key), std::string(value)}});
}

bool WriteIniItems(std::string_view file, const std::vector<IniItem>& items) {
  if (file.empty()) return Fail("设置文件名为空，无法保存设置");
  // Every item is looked at before the file is touched: one that cannot be stored keeps them all out.
  for (const IniItem& item : items)
    if (std::string refusal = ItemRefusal(item); !refusal.empty()) return Fail(std::move(refusal));
  if (items.empty()) return true;
  const std::string path = ResolveSettingsPath(file);
  FileUpdateLock lock(path);
  if (!lock.Held()) {
    if (!IsDirectoryPath(FolderPart(path))) return Fail("无法写入设置文件：" + path + "（文件夹不存在）");
    return Fail("设置文件正被其他程序使用，无法写入：" + path);
  }
  std::string bytes;
  // A file that is there but cannot be read is never replaced by one holding only these entries.
  if (!ReadFileBytes(path, bytes) && FileExists(path)) return Fail("无法读取设置文件：" + path);
  std::vector<Line> lines = SplitLines(bytes);
  // New lines follow the file's own line ends.
  std::string eol = "\r\n";
  for (const Line& l : lines)
    if (!l.end.empty()) {
      eol = l.end;
      break;
    }
  for (const IniItem& item : items) SetItem(lines, item, eol);
  std::string out;
  for (const Line& l : lines) out += l.text + l.end;
  if (!WriteFileBytes(path, out)) return Fail(FileLastError());
  NotifyIniWritten(file, items);
  return true;
}

namespace {
IniWriteObserver& WriteObserver() {
  static IniWriteObserver observer;
  return observer;
}
}  // namespace

void SetIniWriteObserverForTest(IniWriteObserver observer) { WriteObserver() = std::move(observer); }

void NotifyIniWritten(std::string_view file, const std::vector<IniItem>& items) {
  if (!WriteObserver()) return;
  for (const IniItem& item : items) WriteObserver()(file, item);
}

std::vector<std::string> ReadIniSections(std::string_view file) {
  bool exists = false;
  std::vector<std::string> names;
  for (const Line& line : SplitLines(LoadFile(file, exists))) {
    std::string name;
    if (SectionOf(line.text, name)) names.push_back(name);
  }
  return names;
}

std::vector<std::string> ReadIniKeys(std::string_view file, std::string_view section) {
  bool exists = false;
  std::vector<std::string> keys;
  bool in_section = false;
  for (const Line& line : SplitLines(LoadFile(file, exists))) {
    std::string name, k, v;
    if (SectionOf(line.text, name)) {
      if (in_section) break;
      in_section = EqualsIgnoreCase(name, Trim(section));
    } else if (in_section && KeyValueOf(line.text, k, v)) {
      keys.push_back(k);
    }
  }
  return keys;
}

}  // namespace rt
