#include "support/data_set_state.h"

#include <algorithm>
#include <functional>

#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"

namespace testing_support {
namespace {

// Between a record's fields: a byte no stored text holds, so a difference is said by field.
constexpr char kFieldMark[] = "\x1f";

StoredFile TableLines(const std::string& path, std::string_view password) {
  rt::TableFile table;
  if (!table.Open(path, password)) return {true, {"<unreadable>"}};
  std::vector<std::string> names;
  for (int f = 1; f <= table.FieldCount(); ++f) names.push_back(table.FieldName(f));
  std::vector<std::string> lines = {rt::Join(names, kFieldMark)};
  for (bool more = table.First(); more; more = table.Next()) {
    // The mark is put before field 1 without a separator, so the field count stays the same and a
    // differing deletion is reported under the first field.
    std::string line = table.IsDeleted() ? "*" : "";
    for (int f = 1; f <= table.FieldCount(); ++f)
      line += std::string(f > 1 ? kFieldMark : "") + table.ReadText(f);
    lines.push_back(std::move(line));
  }
  return {true, std::move(lines)};
}

// `name` is the path below the program folder and must equal an entry of `keys.enciphered` in
// full: "tzrb.ini" matches at the top, the same name inside a subfolder does not.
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
  // An empty folder adds nothing to the map, so states that differ only in empty folders are
  // equal.
  for (const std::string& name : rt::ListFolders(path))
    ReadBelow(program_folder, rt::JoinPath(relative, name), keys, state);
  for (const std::string& name : rt::ListFiles(path))
    ReadBelow(program_folder, rt::JoinPath(relative, name), keys, state);
}

// The byte where a character of GBK text starts, at or before `at`.
std::size_t CharacterStart(const std::string& gbk, std::size_t at) {
  // GBK can only be walked from the front, as a second byte may look like a first one. With a
  // one-byte character and then a two-byte one, `at` 2 falls inside the second, so the result is
  // 1; `at` 3 gives 3.
  std::size_t i = 0;
  while (i < gbk.size()) {
    // A lead byte that ends the text counts as one byte, which keeps the walk from passing the
    // end.
    const std::size_t width = static_cast<unsigned char>(gbk[i]) >= 0x81 && i + 1 < gbk.size() ? 2 : 1;
    if (i + width > at) break;
    i += width;
  }
  return i;
}

// At most 160 bytes of the text from `from` on, shown as UTF-8 with the fields apart by "|".
std::string Shown(const std::string& gbk, std::size_t from = 0) {
  constexpr std::size_t kShownBytes = 160;
  const std::size_t start = CharacterStart(gbk, from);
  std::string part = gbk.substr(start, CharacterStart(gbk, start + kShownBytes) - start);
  if (start + part.size() < gbk.size()) part += "…";
  if (start > 0) part = "…" + part;
  std::replace(part.begin(), part.end(), kFieldMark[0], '|');
  return rt::GbkToUtf8(part);
}

// The fields of a record that differ, each with the text from a little before its first difference.
void NoteFieldDifferences(const std::string& path, std::size_t record, const std::string& names,
                          const std::string& expected, const std::string& found,
                          const std::function<void(const std::string&)>& note) {
  const std::vector<std::string> fields = rt::Split(names, kFieldMark);
  const std::vector<std::string> a = rt::Split(expected, kFieldMark);
  const std::vector<std::string> b = rt::Split(found, kFieldMark);
  // The loop below indexes all three lists by the same number, so unequal counts fall back to
  // showing the whole record.
  if (a.size() != b.size() || a.size() != fields.size()) {
    note(Shown(path) + " record " + std::to_string(record) + ": expected " + Shown(expected) + ", found " +
         Shown(found));
    return;
  }
  for (std::size_t f = 0; f < a.size(); ++f) {
    if (a[f] == b[f]) continue;
    std::size_t first = 0;
    while (first < a[f].size() && first < b[f].size() && a[f][first] == b[f][first]) ++first;
    // Keeps 40 bytes of context: a first difference at byte 55 shows the text from 15, one at 30
    // from the start. Shown moves that back if it splits a character.
    const std::size_t from = first > 40 ? first - 40 : 0;
    note(Shown(path) + " record " + std::to_string(record) + " " + Shown(fields[f]) + ": expected " +
         Shown(a[f], from) + ", found " + Shown(b[f], from));
  }
}

}  // namespace

DataSetState ReadDataSetState(const std::string& program_folder, const std::vector<std::string>& entries,
                              const DataSetKeys& keys) {
  DataSetState state;
  // An absent entry is skipped, so it later shows as a path missing on one side.
  for (const std::string& entry : entries)
    if (rt::FileSize(rt::JoinPath(program_folder, entry)) >= 0 ||
        rt::IsDirectoryPath(rt::JoinPath(program_folder, entry)))
      ReadBelow(program_folder, entry, keys, state);
  return state;
}

void PrintTo(const DataSetState& state, std::ostream* out) {
  *out << state.files.size() << " files:";
  // A table's count includes its line of field names: 3 records print as 4.
  for (const auto& [path, file] : state.files) *out << " " << Shown(path) << "(" << file.lines.size() << ")";
}

std::vector<std::string> DataSetDifferences(const DataSetState& expected, const DataSetState& actual,
                                            std::size_t limit) {
  std::vector<std::string> differences;
  // Notes past `limit` are dropped while the comparison runs on.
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
    // Records are paired by position. With A, B, C expected and B, C found, records 1 and 2 are
    // both noted, and C shows only in the count above.
    for (std::size_t i = 0; i < std::min(lines.size(), other.size()); ++i) {
      if (lines[i] == other[i]) continue;
      if (file.table && i > 0) {
        NoteFieldDifferences(path, i, lines[0], lines[i], other[i], note);
        continue;
      }
      const std::string what = !file.table ? "" : " fields";
      note(Shown(path) + what + ": expected " + Shown(lines[i]) + ", found " + Shown(other[i]));
    }
  }
  for (const auto& [path, file] : actual.files)
    if (!expected.files.contains(path)) note(Shown(path) + ": only in the data found");
  return differences;
}

}  // namespace testing_support
