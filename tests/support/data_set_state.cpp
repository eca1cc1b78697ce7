#include "support/data_set_state.h"

#include <algorithm>

#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"

namespace testing_support {
namespace {

StoredFile TableLines(const std::string& path, std::string_view password) {
  rt::TableFile table;
  if (!table.Open(path, password)) return {true, {"<unreadable>"}};
  std::vector<std::string> names;
  for (int f = 1; f <= table.FieldCount(); ++f) names.push_back(table.FieldName(f));
  std::vector<std::string> lines = {rt::Join(names, "|")};
  for (bool more = table.First(); more; more = table.Next()) {
    std::string line = table.IsDeleted() ? "*" : "";
    for (int f = 1; f <= table.FieldCount(); ++f) line += (f > 1 ? "|" : "") + table.ReadText(f);
    lines.push_back(std::move(line));
  }
  return {true, std::move(lines)};
}

StoredFile FileLines(const std::string& path, const std::string& name, const DataSetKeys& keys) {
  std::string bytes;
  if (!rt::ReadFileBytes(path, bytes)) return {false, {"<unreadable>"}};
  const bool enciphered =
      std::find(keys.enciphered.begin(), keys.enciphered.end(), name) != keys.enciphered.end();
  if (!enciphered) return {false, {bytes}};
  std::string plain;
  return {false, {rt::DecipherData(bytes, keys.settings_key, plain) ? plain : "<undecipherable>"}};
}

void ReadBelow(const std::string& program_folder, const std::string& relative, const DataSetKeys& keys,
               DataSetState& state) {
  const std::string path = rt::JoinPath(program_folder, relative);
  if (!rt::IsDirectoryPath(path)) {
    // Memo companions, lock files and the engine's work files (a change's empty main file, journals)
    // are no data: copies leave the work files out.
    if (rt::EndsWith(relative, ".edt") || rt::EndsWith(relative, ".lock") ||
        rt::IsTableWorkFile(rt::FileNamePart(relative)))
      return;
    const bool table = rt::EndsWith(relative, ".edb") && rt::FileSize(path) > 0;
    state.files[relative] = table ? TableLines(path, keys.table_password) : FileLines(path, relative, keys);
    return;
  }
  for (const std::string& name : rt::ListFolders(path))
    ReadBelow(program_folder, rt::JoinPath(relative, name), keys, state);
  for (const std::string& name : rt::ListFiles(path))
    ReadBelow(program_folder, rt::JoinPath(relative, name), keys, state);
}

std::string Shown(const std::string& gbk) {
  constexpr std::size_t kShownBytes = 160;
  return rt::GbkToUtf8(gbk.size() > kShownBytes ? gbk.substr(0, kShownBytes) + "…" : gbk);
}

}  // namespace

DataSetState ReadDataSetState(const std::string& program_folder, const std::vector<std::string>& entries,
                              const DataSetKeys& keys) {
  DataSetState state;
  for (const std::string& entry : entries)
    if (rt::FileSize(rt::JoinPath(program_folder, entry)) >= 0 ||
        rt::IsDirectoryPath(rt::JoinPath(program_folder, entry)))
      ReadBelow(program_folder, entry, keys, state);
  return state;
}

void PrintTo(const DataSetState& state, std::ostream* out) {
  *out << state.files.size() << " files:";
  for (const auto& [path, file] : state.files) *out << " " << Shown(path) << "(" << file.lines.size() << ")";
}

std::vector<std::string> DataSetDifferences(const DataSetState& expected, const DataSetState& actual,
                                            std::size_t limit) {
  std::vector<std::string> differences;
  const auto note = [&](const std::string& text) {
    if (differences.size() < limit) differences.push_back(text);
  };
  for (const auto& [path, file] : expected.files) {
    const auto found = actual.files.find(path);
    if (found == actual.files.end()) {
      note(Shown(path) + ": only in the expected data");
      continue;
    }
    const std::vector<std::string>& lines = file.lines;
    const std::vector<std::string>& other = found->second.lines;
    if (file.table && lines.size() != other.size())
      note(Shown(path) + ": " + std::to_string(lines.size() - 1) + " records expected, " +
           std::to_string(other.size() - 1) + " found");
    for (std::size_t i = 0; i < std::min(lines.size(), other.size()); ++i) {
      if (lines[i] == other[i]) continue;
      const std::string what = !file.table ? "" : i == 0 ? " fields" : " record " + std::to_string(i);
      note(Shown(path) + what + ": expected " + Shown(lines[i]) + ", found " + Shown(other[i]));
    }
  }
  for (const auto& [path, file] : actual.files)
    if (!expected.files.contains(path)) note(Shown(path) + ": only in the data found");
  return differences;
}

}  // namespace testing_support
