#include "statistics/stats_detail_cells.h"

#include <algorithm>
#include <cstring>
#include <functional>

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

std::string_view TextOfValue(const rt::Value& value, std::string& scratch) {
  const rt::ValueView view = value.View();
  if (view.kind == rt::Value::Kind::Text || view.kind == rt::Value::Kind::Bytes) return view.bytes;
  scratch = value.ToText();
  return scratch;
}

// A key's bytes as the grouping compares them: texts and bytes (stored as blobs) by their bytes,
// numbers by value with -0 as 0.
void AppendKey(const rt::ValueView& value, std::string& key) {
  if (value.kind == rt::Value::Kind::Text || value.kind == rt::Value::Kind::Bytes) {
    const auto length = static_cast<std::uint32_t>(value.bytes.size());
    char prefix[1 + sizeof length] = {'b'};
    std::memcpy(prefix + 1, &length, sizeof length);
    key.append(prefix, sizeof prefix);
    key += value.bytes;
    return;
  }
  double number = value.number;
  if (number == 0) number = 0;
  char bytes[1 + sizeof number] = {'n'};
  std::memcpy(bytes + 1, &number, sizeof number);
  key.append(bytes, sizeof bytes);
}

// The bytes of one part of a key as AppendKey wrote it, from its first.
std::size_t KeyPartSize(const char* at) {
  if (*at == 'n') return 1 + sizeof(double);
  std::uint32_t length = 0;
  std::memcpy(&length, at + 1, sizeof length);
  return 1 + sizeof length + length;
}

constexpr std::size_t kSumBytes = sizeof(double) * StatsDetailCells::kSums;
constexpr std::size_t kHeadBytes = kSumBytes + sizeof(std::uint32_t);  // the sums and the goods item

}  // namespace

std::uint64_t StatsDetailCells::HashOfPlace(std::size_t place) const {
  const char* key = grouping_.data() + place + kHeadBytes;
  const std::size_t first = KeyPartSize(key);
  return std::hash<std::string_view>{}(std::string_view(key, first + KeyPartSize(key + first)));
}

void StatsDetailCells::AddText(std::string_view text) {
  texts_ += text;
  text_end_.push_back(static_cast<std::uint32_t>(texts_.size()));
}

StatsDetailCells::Look StatsDetailCells::FindKey() {
  const std::uint64_t hash = std::hash<std::string_view>{}(key_);
  // Filled to three quarters at most; the slot's place is taken from the hash's low bits.
  if (4 * (place_.size() + 1) > 3 * slots_.size()) {
    // The cells in the order made, which reads their keys one after the other.
    slots_.assign(std::max<std::size_t>(1024, 2 * slots_.size()), Slot{});
    for (const std::uint32_t place : place_) {
      const std::uint64_t old = HashOfPlace(place);
      std::size_t at = old & (slots_.size() - 1);
      while (slots_[at].place != 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = {static_cast<std::uint32_t>(old >> 32), place + 1};
    }
  }
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.place == 0) return {false, at, 0, tag};
    // A key's bytes say where they end (each part carries its kind and length), so the bytes
    // after another key's place match only that same key.
    const std::size_t place = slot.place - 1;
    if (slot.hash == tag && place + kHeadBytes + key_.size() <= grouping_.size() &&
        std::memcmp(grouping_.data() + place + kHeadBytes, key_.data(), key_.size()) == 0) {
      Look look{true, place, 0, tag};
      std::memcpy(&look.goods, grouping_.data() + place + kSumBytes, sizeof look.goods);
      return look;
    }
  }
}

StatsDetailCells::Look StatsDetailCells::Find(LineView line) {
  key_.clear();
  AppendKey(line[kLineCode], key_);
  AppendKey(line[kLineCell], key_);
  return FindKey();
}

void StatsDetailCells::Add(LineView line, const Look& look, std::uint32_t goods) {
  std::size_t place = look.place;
  if (!look.found) {
    // The slot Find left is still empty: nothing was added since.
    place = grouping_.size();
    grouping_.append(kSumBytes, '\0');
    grouping_.append(reinterpret_cast<const char*>(&goods), sizeof goods);
    grouping_ += key_;
    place_.push_back(static_cast<std::uint32_t>(place));
    slots_[look.place] = {look.tag, static_cast<std::uint32_t>(place + 1)};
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
  for (const std::uint32_t place : place_) {
    std::array<double, kSums>& sums = sums_.emplace_back();
    std::memcpy(sums.data(), grouping_.data() + place, sizeof sums);
  }
  grouping_ = {};
  place_ = {};
  slots_ = {};
  key_ = {};
}

void StatsDetailCells::AddRow(rt::GroupSumRow& row) {
  std::string scratch;
  for (const rt::Value& key : row.keys) AddText(TextOfValue(key, scratch));
  for (const rt::Value& first : row.first) AddText(TextOfValue(first, scratch));
  sums_.push_back({row.sums[0], row.sums[1], row.sums[2]});
  row.keys = {};
  row.first = {};
  row.sums = {};
}

}  // namespace tarvin
