#pragma once
// A program folder's data as the program reads it, for whole-data checks (a restore, an import, a
// cleanup): every record of every table through the engine, with the installation's own keys, so
// two installations with different keys compare by content, never by file bytes.
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A table is its field names and then one line per record in record order (fields joined by "|",
// a deleted record marked "*"); any other file is one line, its bytes, or an enciphered settings
// file's deciphered text.
struct StoredFile {
  bool table = false;
  std::vector<std::string> lines;
  friend bool operator==(const StoredFile&, const StoredFile&) = default;
};

struct DataSetState {
  std::map<std::string, StoredFile> files;  // keyed by the path below the program folder
  friend bool operator==(const DataSetState&, const DataSetState&) = default;
};
// For test failures: each file with its count of lines (DataSetDifferences says what differs).
void PrintTo(const DataSetState& state, std::ostream* out);

struct DataSetKeys {
  std::string table_password;
  // Deciphers the settings files named in `enciphered` (tzrb.ini).
  std::string settings_key;
  std::vector<std::string> enciphered = {"tzrb.ini"};
};

// Reads each entry of `entries` below `program_folder`: a folder with everything below it, or a
// single file. The tables' memo companions (.edt, a header only) and lock files are left out; a
// 0-byte .edb (a marker) is a file. A table that does not open with the password reads as
// "<unreadable>", so it differs from any readable one.
DataSetState ReadDataSetState(const std::string& program_folder, const std::vector<std::string>& entries,
                              const DataSetKeys& keys);

// What differs between two states, one line per difference (a file on one side only, a table's
// fields, a record, a count of records), at most `limit` lines; empty when they are equal.
std::vector<std::string> DataSetDifferences(const DataSetState& expected, const DataSetState& actual,
                                            std::size_t limit = 20);

}  // namespace testing_support
