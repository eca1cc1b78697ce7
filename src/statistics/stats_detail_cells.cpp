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

}  // namespace

void StatsDetailCells::AddText(std::string_view text) {
  texts_ += text;
  text_end_.push_back(static_cast<std::uint32_t>(texts_.size()));
}

std::size_t StatsDetailCells::Find(bool& added) {
  if (2 * (key_end_.size() + 1) > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(1024, 2 * old.size()), Slot{});
    for (const Slot& slot : old) {
      if (slot.cell == 0) continue;
      std::size_t at = slot.hash & (slots_.size() - 1);
      while (slots_[at].cell != 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = slot;
    }
  }
  const std::uint64_t hash = std::hash<std::string_view>{}(key_);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.cell == 0) {
      keys_ += key_;
      key_end_.push_back(static_cast<std::uint32_t>(keys_.size()));
      slot = {hash, static_cast<std::uint32_t>(key_end_.size())};
      added = true;
      return slot.cell - 1;
    }
    if (slot.hash == hash) {
      const std::size_t begin = slot.cell == 1 ? 0 : key_end_[slot.cell - 2];
      if (std::string_view(keys_).substr(begin, key_end_[slot.cell - 1] - begin) == key_) {
        added = false;
        return slot.cell - 1;
      }
    }
  }
}

void StatsDetailCells::AddLine(LineView line) {
  key_.clear();
  AppendKey(line[kLineCode], key_);
  AppendKey(line[kLineCell], key_);
  bool added = false;
  const std::size_t cell = Find(added);
  if (added) {
    std::string scratch;
    AddText(TextOfView(line[kLineCode], scratch));
    AddText(TextOfView(line[kLineCell], scratch));
    for (const std::size_t field : kDescribing) AddText(TextOfView(line[field], scratch));
    sums_.push_back({});
  }
  // As total(), in the order met; a NULL reads as +0, and a sum that starts at +0 never becomes -0,
  // so adding it changes nothing.
  std::array<double, kSums>& sums = sums_[cell];
  sums[kQuantity] += line[kLineQuantity].number;
  sums[kAmount] += line[kLineAmount].number;
  sums[kProfit] += line[kLineProfit].number;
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

void StatsDetailCells::Finish() {
  keys_ = {};
  key_end_ = {};
  slots_ = {};
  key_ = {};
}

}  // namespace tarvin
