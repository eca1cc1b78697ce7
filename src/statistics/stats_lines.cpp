#include "statistics/stats_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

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

void StatsRunLines::Reserve(std::size_t lines) { lines_.reserve(lines); }

void StatsRunLines::Add(LineView line, int part, bool netted) {
  std::string_view number;
  const LineKey key = KeyOf(line, netted, &number);
  // The lines of one document come together; a document met again only gets another entry.
  if (documents_.empty() || documents_.back() != number) documents_.emplace_back(number);
  lines_.push_back({key.fingerprint, key.goods, static_cast<std::uint32_t>(documents_.size() - 1),
                    static_cast<std::uint32_t>(part)});
}

void StatsRunLines::Finish() {
  // The pass gives record order; the run counts source by source.
  std::stable_sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) {
    return a.goods != b.goods ? a.goods < b.goods : a.part < b.part;
  });
  lines_.shrink_to_fit();
  goods_.clear();
  goods_start_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0 && lines_[i].goods == lines_[i - 1].goods) continue;
    goods_.push_back(lines_[i].goods);
    goods_start_.push_back(static_cast<std::uint32_t>(i));
  }
  goods_start_.push_back(static_cast<std::uint32_t>(lines_.size()));
}

std::size_t StatsRunLines::GoodsOf(std::uint64_t goods) const {
  const auto at = std::lower_bound(goods_.begin(), goods_.end(), goods);
  return at != goods_.end() && *at == goods ? static_cast<std::size_t>(at - goods_.begin()) : goods_.size();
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
