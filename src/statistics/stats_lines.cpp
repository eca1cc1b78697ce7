#include "statistics/stats_lines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>

#include "runtime/table/table_select.h"

namespace tarvin {

namespace {

constexpr std::size_t kFigures[] = {kLineQuantity, kLineAmount, kLineProfit};

double Negated(double x) { return std::fabs(x) > rt::TableFilter::kTolerance ? -x : x; }

std::uint64_t Mix(std::uint64_t h, std::uint64_t x) {
  h = (h ^ x) * 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 29);
}

struct LineKey {
  std::uint64_t fingerprint = 0;
  std::uint64_t goods = 0;  // the hash of 编号, as LinesOf hashes a code
};

// The key fields' values mixed, each text by its hash: no copy of the line is built, for the run
// takes this of every line of the year. `document` gets 单据号's bytes.
LineKey KeyOf(LineView line, bool negate, std::string_view* document = nullptr) {
  LineKey key;
  std::uint64_t h = 0xCBF29CE484222325ULL;
  for (std::size_t i = 0; i < kLineKeyFields; ++i) {
    const rt::ValueView& value = line[i];
    std::uint64_t x = 0;
    switch (value.kind) {
      case rt::Value::Kind::Empty:
        break;
      case rt::Value::Kind::Text:
      case rt::Value::Kind::Bytes:
        x = std::hash<std::string_view>{}(value.bytes);
        if (i == kLineCode) key.goods = x;
        if (i == kLineDocument && document != nullptr) *document = value.bytes;
        break;
      default: {
        const bool figure = i == kLineQuantity || i == kLineAmount || i == kLineProfit;
        double number = value.number;
        if (negate && figure && value.kind == rt::Value::Kind::Real) number = Negated(number);
        if (number == 0) number = 0;  // -0 is 0
        std::memcpy(&x, &number, sizeof x);
      }
    }
    h = Mix(h, x ^ (static_cast<std::uint64_t>(value.kind) << 56));
  }
  key.fingerprint = h;
  return key;
}

LineKey KeyOf(const rt::FieldRow& line, bool negate) {
  rt::ValueView views[kLineKeyFields];
  for (std::size_t i = 0; i < kLineKeyFields; ++i) views[i] = line.values[i].View();
  return KeyOf(views, negate);
}

}  // namespace

const std::vector<std::string>& StatsLineFields() {
  static const std::vector<std::string> fields = {"编号", "单据号", "实际编号", "数量",     "金额",
                                                  "利润", "日期",   "单位名",   "大类名称", "名称",
                                                  "颜色", "尺码",   "单位"};
  return fields;
}

const std::vector<std::string>& StatsLineKeyFields() {
  static const std::vector<std::string> fields(StatsLineFields().begin(),
                                               StatsLineFields().begin() + kLineKeyFields);
  return fields;
}

std::uint64_t LineFingerprint(const rt::FieldRow& line) { return KeyOf(line, false).fingerprint; }

void NetFigures(rt::FieldRow& line) {
  for (const std::size_t i : kFigures) {
    rt::Value& value = line.values[i];
    if (value.kind() == rt::Value::Kind::Real) value = rt::Value(Negated(value.ToNumber()));
  }
}

void StatsRunLines::Reserve(std::size_t lines) {
  lines_.reserve(lines);
  parts_.reserve(lines);
}

std::size_t StatsRunLines::SlotOf(std::uint64_t goods) const {
  const std::size_t mask = goods_slots_.size() - 1;
  std::size_t at = Mix(0, goods) & mask;
  while (goods_slots_[at].place != 0 && goods_slots_[at].goods != goods) at = (at + 1) & mask;
  return at;
}

std::uint32_t StatsRunLines::Place(std::uint64_t goods) {
  if (2 * (goods_.size() + 1) > goods_slots_.size()) {
    goods_slots_.assign(std::max<std::size_t>(1024, 2 * goods_slots_.size()), GoodsSlot{});
    for (std::size_t g = 0; g < goods_.size(); ++g)
      goods_slots_[SlotOf(goods_[g])] = {goods_[g], static_cast<std::uint32_t>(g + 1)};
  }
  GoodsSlot& slot = goods_slots_[SlotOf(goods)];
  if (slot.place == 0) {
    goods_.push_back(goods);
    slot = {goods, static_cast<std::uint32_t>(goods_.size())};
  }
  return slot.place - 1;
}

void StatsRunLines::Add(LineView line, int part, bool netted) {
  std::string_view number;
  const LineKey key = KeyOf(line, netted, &number);
  // The lines of one document come together; a document met again only gets another entry.
  if (document_end_.empty() || Document(static_cast<std::uint32_t>(document_end_.size() - 1)) != number) {
    documents_ += number;
    document_end_.push_back(static_cast<std::uint32_t>(documents_.size()));
  }
  lines_.push_back({key.fingerprint, static_cast<std::uint32_t>(document_end_.size() - 1), Place(key.goods)});
  parts_.push_back(static_cast<std::uint8_t>(part));
}

void StatsRunLines::Finish() {
  // The pass gives record order; the run counts source by source. A counting sort by goods item and
  // source keeps record order within each, and costs a few passes over the lines where a sort of a
  // year's lines cost several times that.
  std::uint32_t parts = 1;
  for (const std::uint8_t part : parts_) parts = std::max<std::uint32_t>(parts, part + 1U);
  // The goods items ascending by hash, the order the lines are kept in.
  std::vector<std::uint32_t> order(goods_.size());
  std::iota(order.begin(), order.end(), 0U);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return goods_[a] < goods_[b]; });
  std::vector<std::uint32_t> rank(goods_.size());
  std::vector<std::uint64_t> sorted_goods(goods_.size());
  for (std::size_t r = 0; r < order.size(); ++r) {
    rank[order[r]] = static_cast<std::uint32_t>(r);
    sorted_goods[r] = goods_[order[r]];
  }
  goods_.clear();
  goods_slots_.clear();
  for (const std::uint64_t goods : sorted_goods) Place(goods);
  // Where each (goods item, source) begins, then each line put in its place.
  std::vector<std::uint32_t> start(goods_.size() * parts + 1, 0);
  for (std::size_t i = 0; i < lines_.size(); ++i) ++start[rank[lines_[i].goods] * parts + parts_[i] + 1];
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  goods_start_.clear();
  goods_start_.reserve(goods_.size() + 1);
  for (std::size_t g = 0; g <= goods_.size(); ++g) goods_start_.push_back(start[g * parts]);
  std::vector<Line> ordered(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line line = lines_[i];
    line.goods = rank[line.goods];
    ordered[start[line.goods * parts + parts_[i]]++] = line;
  }
  lines_ = std::move(ordered);
  parts_ = {};
}

std::size_t StatsRunLines::GoodsOf(std::uint64_t goods) const {
  if (goods_slots_.empty()) return goods_.size();
  const std::uint32_t place = goods_slots_[SlotOf(goods)].place;
  return place == 0 ? goods_.size() : place - 1;
}

std::span<const StatsRunLines::Line> StatsRunLines::LinesOf(std::string_view code) const {
  const std::size_t g = GoodsOf(std::hash<std::string_view>{}(code));
  if (g == goods_.size()) return {};
  return std::span<const Line>(lines_).subspan(goods_start_[g], goods_start_[g + 1] - goods_start_[g]);
}

StatsRunLines::Match::Match(const StatsRunLines& run)
    : run_(run),
      next_(run.goods_start_.begin(), run.goods_start_.end() - (run.goods_start_.empty() ? 0 : 1)) {}

bool StatsRunLines::Match::Take(LineView line) {
  const LineKey key = KeyOf(line, false);
  const std::size_t g = run_.GoodsOf(key.goods);
  if (g == run_.goods_.size()) return false;
  std::uint32_t& next = next_[g];
  if (next >= run_.goods_start_[g + 1] || run_.lines_[next].fingerprint != key.fingerprint) return false;
  ++next;
  return true;
}

bool StatsRunLines::Match::Complete() const {
  for (std::size_t g = 0; g < next_.size(); ++g) {
    if (next_[g] != run_.goods_start_[g + 1]) return false;
  }
  return true;
}

}  // namespace tarvin
