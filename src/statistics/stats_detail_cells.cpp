#include "statistics/stats_detail_cells.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/cell_key.h"
#include "runtime/text/date_time.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// 名称, 颜色, 尺码 and 单位 follow the key fields.
constexpr std::size_t kDescribing[] = {kLineKeyFields, kLineKeyFields + 1, kLineKeyFields + 2,
                                       kLineKeyFields + 3};

// A viewed value as Value::ToText gives it; texts are viewed where they lie.
std::string_view TextOfView(const rt::ValueView& value, std::string& scratch) {
  switch (value.kind) {
    case rt::Value::Kind::Text:
    case rt::Value::Kind::Bytes:
      return value.bytes;
    case rt::Value::Kind::Empty:
      return {};
    case rt::Value::Kind::Integer:
      scratch = rt::Value(static_cast<long long>(value.number)).ToText();
      break;
    case rt::Value::Kind::Logical:
      scratch = rt::Value(value.number != 0).ToText();
      break;
    case rt::Value::Kind::DateTime:
      scratch = rt::Value(rt::DateTime(value.number)).ToText();
      break;
    case rt::Value::Kind::Real:
      scratch = rt::NumberToText(value.number);
      break;
  }
  return scratch;
}

constexpr std::size_t kSumBytes = sizeof(double) * StatsDetailCells::kSums;
constexpr std::size_t kHeadBytes = kSumBytes + sizeof(std::uint32_t);  // the sums and the goods item

}  // namespace

void StatsDetailCells::AddText(std::string_view text) {
  texts_ += text;
  text_end_.push_back(static_cast<std::uint32_t>(texts_.size()));
}

StatsDetailCells::Look StatsDetailCells::FindKey() {
  Look look;
  look.hash = std::hash<std::string_view>{}(key_);
  // A key's bytes say where they end (each part carries its kind and length), so the bytes after
  // another key's place match only that same key.
  look.cell = places_.Find(look.hash, [&](std::uint32_t place) {
    return place + kHeadBytes + key_.size() <= grouping_.size() &&
           std::memcmp(grouping_.data() + place + kHeadBytes, key_.data(), key_.size()) == 0;
  });
  look.found = look.cell.found;
  if (look.found) std::memcpy(&look.goods, grouping_.data() + look.cell.value + kSumBytes, sizeof look.goods);
  return look;
}

StatsDetailCells::Look StatsDetailCells::Find(LineView line) {
  key_.clear();
  std::string code_text;
  std::string cell_text;
  std::string colour_text;
  std::string size_text;
  AppendCellKey(key_, TextOfView(line[kLineCode], code_text), TextOfView(line[kLineCell], cell_text),
                TextOfView(line[kLineColour], colour_text), TextOfView(line[kLineSize], size_text));
  return FindKey();
}

void StatsDetailCells::Add(LineView line, const Look& look, std::uint32_t goods) {
  std::size_t place = look.cell.value;
  if (!look.found) {
    // The slot Find left is still empty: nothing was added since.
    place = grouping_.size();
    grouping_.append(kSumBytes, '\0');
    grouping_.append(reinterpret_cast<const char*>(&goods), sizeof goods);
    grouping_ += key_;
    places_.Add(look.cell, look.hash, static_cast<std::uint32_t>(place));
    std::string scratch;
    AddText(TextOfView(line[kLineCode], scratch));
    AddText(TextOfView(line[kLineCell], scratch));
    for (const std::size_t field : kDescribing) AddText(TextOfView(line[field], scratch));
  }
  // As total(), in the order met; a NULL reads as +0, and a sum that starts at +0 never becomes -0,
  // so adding it changes nothing.
  std::array<double, kSums> sums;
  std::memcpy(sums.data(), grouping_.data() + place, sizeof sums);
  sums[kQuantity] += line[kLineQuantity].number;
  sums[kAmount] += line[kLineAmount].number;
  sums[kProfit] += line[kLineProfit].number;
  std::memcpy(grouping_.data() + place, sums.data(), sizeof sums);
}

void StatsDetailCells::Finish() {
  for (const std::uint32_t place : places_.Values()) {
    std::array<double, kSums>& sums = sums_.emplace_back();
    std::memcpy(sums.data(), grouping_.data() + place, sizeof sums);
  }
  grouping_ = {};
  places_ = {};
  key_ = {};
}

}  // namespace tarvin
