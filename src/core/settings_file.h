#pragma once
// The program's own settings files (tzrb.ini and the like): INI-style text read and written
// through the enciphered-file layer, plain when the password is empty. Every call opens the
// file, does its work and closes it; nothing is cached.
//
// A section is found only by a header line equal to "[" + section + "]" ignoring letter case
// (no blanks around it); any line that trims to "[...]" ends a section. A key is the text before
// the first "=", trimmed, compared byte for byte; the value is everything after that "=", blanks
// included. Only the first of two equal sections or keys counts.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ini/ini.h"

namespace rt {
class CopyBatch;
}

namespace tarvin {

// The value; `fallback` when the file opens but has no such section or key; "" when the file
// cannot be opened (a missing file gives "" even with a fallback).
std::string ReadIniValue(std::string_view file, std::string_view password, std::string_view section,
                         std::string_view key, std::string_view fallback = "");

// Sets the key, adding the key line (as the last line of its section) and the section when
// needed. False, touching nothing, when the file name, section, key or value is empty or blank,
// when the text cannot be stored so that it reads back (a CR or LF anywhere; a key with blanks at
// either end, an "=" or a leading "["; a section or key ending in the first byte of a
// double-byte character), or when the file cannot be locked, opened or written. The whole file
// is replaced atomically under the file's update lock, so writers in several processes lose
// nothing. Lines are read up to CR LF, LF or a lone CR; the lines written end with CR LF.
bool WriteIniValue(std::string_view file, std::string_view password, std::string_view section,
                   std::string_view key, std::string_view value);

// One key of a write of several: section, key and value, as for the plain INI files.
using SettingsItem = rt::IniItem;
// Writes all the items as one change of the file: each is checked as WriteIniValue checks it
// before the file is opened, and the file is replaced once with all of them, so it holds all or
// none. False, touching nothing, with the reason in `error` (the first item that cannot be stored,
// or the file's name when it cannot be locked, read or written).
bool WriteIniValues(std::string_view file, std::string_view password, const std::vector<SettingsItem>& items,
                    std::string* error = nullptr);

// True when `path` names an existing folder.
bool IsDirectory(std::string_view path);

// Whether `name` (a file or folder name, GBK) is one the program's changes build or journal beside
// the shop's tables and never leave behind: a work copy "<table>~key.edb" (a change over more tables
// than one change holds), "<table>~new.edb" or a folder "<unit>~new" (a table or unit built before
// it takes its name), with their memo companions, or a journal of moves ".moves~…". Whatever of
// them lies in the data once every journal is finished belongs to no change: folder copies leave
// them out, a restore leaves them out, the start clears them.
bool IsChangeWorkFile(std::string_view name);

// Copies every file and sub-folder of `source` into `destination`, creating folders as it goes
// (hidden ones included), letting the window system breathe between files. Table files (.edb, with
// their .edt) go through the engine's copy, which refuses a table with an unfinished write. A
// missing source gives an empty destination folder. Engine work files and change work files
// (IsChangeWorkFile) stay behind. False when any file or folder could not be
// copied, or the source is a file; it still copies all it can. With `batch` the copies wait in it
// for its Commit. With `failure`, the first file that could not be copied is named there, below
// `source`, with the reason ("gysz.edb：表文件…").
bool CopyFolderTree(std::string_view source, std::string_view destination, rt::CopyBatch* batch = nullptr,
                    std::string* failure = nullptr);

// Opens, once, every table of `path` (a table file, or a folder and its sub-folders) that has a
// journal beside it, so that the journal a killed change left is played back before the table is
// copied whole. Every whole-file copy of tables settles them first: the engine's copy refuses a
// table with a live journal.
void SettleJournals(std::string_view path, std::string_view password);

}  // namespace tarvin
