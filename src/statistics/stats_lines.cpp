#include "statistics/stats_lines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "runtime/table/table_select.h"

namespace tarvin {

namespace {

constexpr std::size_t kFigures[] = {kLineQuantity, kLineAmount, kLineProfit};

double Negated(double x) { return std::fabs(x) > rt::TableFilter::kTolerance ? -x : x; }

std::uint64_t Mix(std::uint64_t h, std::uint64_t x) {
  h = (h ^ x) * 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 29);
}

// A text's bytes mixed eight at a time: the run hashes five texts of each of a year's lines, short
// ones, where the general string hash spent more on its set-up than on the bytes.
std::uint64_t TextHash(std::string_view text) {
  std::uint64_t h = 0x243F6A8885A308D3ULL ^ text.size();
  const char* at = text.data();
  std::size_t left = text.size();
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    h = Mix(h, word);
  }
  if (left > 0) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, left);
    h = Mix(h, word);
  }
  return Mix(h, 0x13198A2E03707344ULL);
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
        x = TextHash(value.bytes);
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

rt::HashSlots::Look StatsRunLines::LookUp(std::uint64_t goods) const {
  // The codes' hashes are the keys: two codes of one hash are one goods item, as LinesOf finds them.
  return goods_places_.Find(Mix(0, goods), [&](std::uint32_t g) { return goods_[g] == goods; });
}

std::uint32_t StatsRunLines::Place(std::uint64_t goods) {
  const rt::HashSlots::Look look = LookUp(goods);
  if (look.found) return look.value;
  goods_.push_back(goods);
  goods_places_.Add(look, Mix(0, goods), static_cast<std::uint32_t>(goods_.size() - 1));
  return static_cast<std::uint32_t>(goods_.size() - 1);
}

void StatsRunLines::Add(LineView line, int part, bool netted) {
  std::string_view number;
  const LineKey key = KeyOf(line, netted, &number);
  Keep(key.fingerprint, number, Place(key.goods), part);
}

void StatsRunLines::Add(LineView line, int part, bool netted, std::uint32_t group) {
  std::string_view number;
  const LineKey key = KeyOf(line, netted, &number);
  // A year's lines over tens of thousands of goods items: a probe of the goods' table for each
  // missed the cache more often than not, and cost more than the fingerprint.
  if (group >= group_goods_.size())
    group_goods_.resize(std::max<std::size_t>(group + 1, 2 * group_goods_.size()), 0);
  std::uint32_t& goods = group_goods_[group];
  if (goods == 0) goods = Place(key.goods) + 1;
  Keep(key.fingerprint, number, goods - 1, part);
}

void StatsRunLines::Keep(std::uint64_t fingerprint, std::string_view number, std::uint32_t goods, int part) {
  // The lines of one document come together; a document met again only gets another entry.
  if (document_end_.empty() || Document(static_cast<std::uint32_t>(document_end_.size() - 1)) != number) {
    documents_ += number;
    document_end_.push_back(static_cast<std::uint32_t>(documents_.size()));
  }
  lines_.push_back({fingerprint, static_cast<std::uint32_t>(document_end_.size() - 1), goods});
  parts_.push_back(static_cast<std::uint8_t>(part));
}

void StatsRunLines::Finish() {
  // The pass gives record order; the run counts source by source. The lines are put in order by
  // goods item (in the order first met) and source with a stable radix sort of a few passes, each
  // writing into a couple of thousand places at a time: one pass that put every line straight into
  // its place missed the cache on nearly every line.
  std::uint32_t parts = 1;
  for (const std::uint8_t part : parts_) parts = std::max<std::uint32_t>(parts, part + 1U);
  const std::uint64_t keys = static_cast<std::uint64_t>(goods_.size()) * parts;
  std::vector<std::uint32_t> per_goods(goods_.size() + 1, 0);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    ++per_goods[lines_[i].goods + 1];
    lines_[i].goods = lines_[i].goods * parts + parts_[i];  // the order's key until sorted
  }
  parts_ = {};
  constexpr int kBits = 11;
  std::vector<Line> other(lines_.size());
  std::vector<std::uint32_t> start((std::size_t{1} << kBits) + 1);
  for (int shift = 0; !lines_.empty() && (shift == 0 || ((keys - 1) >> shift) != 0); shift += kBits) {
    std::fill(start.begin(), start.end(), 0);
    const auto bucket = [&](const Line& line) { return (line.goods >> shift) & ((1U << kBits) - 1); };
    for (const Line& line : lines_) ++start[bucket(line) + 1];
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    for (const Line& line : lines_) other[start[bucket(line)]++] = line;
    lines_.swap(other);
  }
  for (Line& line : lines_) line.goods /= parts;
  for (std::size_t g = 1; g < per_goods.size(); ++g) per_goods[g] += per_goods[g - 1];
  goods_start_ = std::move(per_goods);
  group_goods_ = {};
}

std::size_t StatsRunLines::GoodsOf(std::uint64_t goods) const {
  const rt::HashSlots::Look look = LookUp(goods);
  return look.found ? look.value : goods_.size();
}

std::span<const StatsRunLines::Line> StatsRunLines::LinesOf(std::string_view code) const {
  const std::size_t g = GoodsOf(TextHash(code));
  if (g == goods_.size()) return {};
  return std::span<const Line>(lines_).subspan(goods_start_[g], goods_start_[g + 1] - goods_start_[g]);
}

StatsRunLines::Match::Match(const StatsRunLines& run)
    : run_(run),
      next_(run.goods_start_.begin(), run.goods_start_.end() - (run.goods_start_.empty() ? 0 : 1)) {}

bool StatsRunLines::Match::Take(LineView line) {
  std::uint32_t goods = kNoGoods;
  return Take(line, goods);
}

bool StatsRunLines::Match::Take(LineView line, std::uint32_t& goods) {
  const LineKey key = KeyOf(line, false);
  const std::size_t g = goods != kNoGoods ? goods : run_.GoodsOf(key.goods);
  if (g == run_.goods_.size()) return false;
  goods = static_cast<std::uint32_t>(g);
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
