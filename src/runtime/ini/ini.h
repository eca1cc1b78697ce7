#pragma once
// The run time's plain INI commands, for zovo.ini, bl.ini, cspz.ini, updata.ini and the like.
// Section and key names match ignoring ASCII letter case; blanks around keys and values are
// dropped. Files are GBK, scanned at character boundaries (a trail byte 0x5D is no "]"); CR LF,
// LF and a lone CR all end a line. A write keeps every other line, their order and their line
// ends (new lines take the file's first line end), holds the file's update lock
// (runtime/files/update_lock.h) from reading to replacing, so writers in several processes lose
// nothing, and replaces the file atomically.
// A bare file name (no "\" or "/") is looked up in the system folder.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// `fallback` when the file, the section or the key is missing.
std::string ReadIniItem(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback = "");
// Creates the file, the section and the key as needed. False, writing nothing, when the file
// cannot be read, locked or written, or when the text cannot be stored so that it reads back:
// an empty section or key; a CR or LF anywhere; a section holding "]"; a key holding "=" or
// starting with ";", "#" or "["; a section or key ending in the first byte of a double-byte
// character.
bool WriteIniItem(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value);
// One item of a write of several.
struct IniItem {
  std::string section;
  std::string key;
  std::string value;
};
// Writes all the items as one change of the file: every item is checked as WriteIniItem checks it
// before the file is read, and the file is replaced once with all of them, so it holds all or none.
// A key named twice takes its last value. False, writing nothing, on the first item that cannot be
// stored (IniLastError names it and why) or when the file cannot be read, locked or written.
bool WriteIniItems(std::string_view file, const std::vector<IniItem>& items);
// Why the last failed WriteIniItem of this thread failed (GBK, names the file where there is
// one), as the system shows it to the user; empty before the first failure.
const std::string& IniLastError();

// Names of the sections of a file, and of the keys of one section, in file order.
std::vector<std::string> ReadIniSections(std::string_view file);
std::vector<std::string> ReadIniKeys(std::string_view file, std::string_view section);

// Tests: told each item a write of a settings file stored, plain (WriteIniItems) or enciphered
// (the program's own settings writer calls NotifyIniWritten), with the file as the writer named it.
// An empty observer stops the calls.
using IniWriteObserver = std::function<void(std::string_view file, const IniItem& item)>;
void SetIniWriteObserverForTest(IniWriteObserver observer);
void NotifyIniWritten(std::string_view file, const std::vector<IniItem>& items);

// The path a bare settings-file name stands for.
std::string ResolveSettingsPath(std::string_view file);

}  // namespace rt
