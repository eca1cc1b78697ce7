/*
 * Builds byte keys by which stored lines are matched to cells. AppendCellKey writes the goods
 * code, then one of three endings: the titles, the row and column ReadCellDigits finds, or the
 * line code itself. A letter before each part tells the endings apart, and each text carries its
 * length, so no part can run into the next.
 */
#include "core/cell_key.h"

#include <cstdint>
#include <cstring>

namespace tarvin {

namespace {

// Rows and columns are ints: nine digits always fit.
constexpr std::size_t kMostDigits = 9;

// Expects digits only, which ReadCellDigits has checked. Refusing a leading 0 also refuses 0
// itself, so numbers start at 1.
bool ReadsAsNumber(std::string_view digits, int& number) {
  if (digits.empty() || digits.size() > kMostDigits || digits.front() == '0') return false;
  number = 0;
  for (const char c : digits) number = number * 10 + (c - '0');
  return true;
}

void AppendPart(std::string& key, char kind, std::string_view bytes) {
  const auto length = static_cast<std::uint32_t>(bytes.size());
  char prefix[1 + sizeof length] = {kind};
  std::memcpy(prefix + 1, &length, sizeof length);
  key.append(prefix, sizeof prefix);
  key += bytes;
}

void AppendNumber(std::string& key, int number) {
  char bytes[sizeof number];
  std::memcpy(bytes, &number, sizeof number);
  key.append(bytes, sizeof bytes);
}

}  // namespace

std::string CellLineCode(std::string_view code, int row, int column) {
  return std::string(code) + std::to_string(row) + std::to_string(column);
}

CellDigits ReadCellDigits(std::string_view code, std::string_view line_code) {
  CellDigits digits;
  if (!line_code.starts_with(code)) return digits;
  const std::string_view rest = line_code.substr(code.size());
  for (const char c : rest)
    if (c < '0' || c > '9') return digits;
  // Tries every cut that leaves a digit on both sides. "101" reads only as 10 and 1, because "01"
  // is refused.
  for (std::size_t split = 1; split < rest.size(); ++split) {
    int row = 0;
    int column = 0;
    if (!ReadsAsNumber(rest.substr(0, split), row) || !ReadsAsNumber(rest.substr(split), column)) continue;
    if (++digits.readings == 1) {
      digits.row = row;
      digits.column = column;
    }
  }
  // With several readings the first one found is cleared, so it cannot pass for the cell.
  if (digits.readings != 1) digits.row = digits.column = 0;
  return digits;
}

void AppendCellKey(std::string& key, std::string_view code, std::string_view line_code,
                   std::string_view colour, std::string_view size) {
  AppendPart(key, 'g', code);
  std::string colour_title(colour);
  std::erase(colour_title, ' ');
  std::string size_title(size);
  std::erase(size_title, ' ');
  // One title is enough: a line with a colour but no size gets an empty size part.
  if (!colour_title.empty() || !size_title.empty()) {
    AppendPart(key, 't', colour_title);
    AppendPart(key, 's', size_title);
    return;
  }
  const CellDigits digits = ReadCellDigits(code, line_code);
  if (digits.readings == 1) {
    key += 'c';
    AppendNumber(key, digits.row);
    AppendNumber(key, digits.column);
    return;
  }
  AppendPart(key, 'l', line_code);
}

std::string CellKey(std::string_view code, std::string_view line_code, std::string_view colour,
                    std::string_view size) {
  std::string key;
  AppendCellKey(key, code, line_code, colour, size);
  return key;
}

}  // namespace tarvin
