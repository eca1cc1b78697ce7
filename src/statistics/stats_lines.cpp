#include "statistics/stats_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "runtime/table/table_select.h"
#include "statistics/stats_tables.h"

namespace tarvin {

namespace {

// Positions in StatsLineFields.
constexpr std::size_t kCode = 0;
constexpr std::size_t kDocument = 10;
constexpr std::size_t kFigures[] = {5, 7, 8};  // 数量, 金额, 利润

double Negated(double x) { return std::fabs(x) > rt::TableFilter::kTolerance ? -x : x; }

void AppendNumber(std::string& bytes, char kind, double x) {
  if (x == 0) x = 0;  // -0 is 0
  char raw[sizeof x];
  std::memcpy(raw, &x, sizeof x);
  bytes += kind;
  bytes.append(raw, sizeof raw);
}

std::uint64_t Fingerprint(const rt::FieldRow& line, bool negate) {
  static std::string bytes;  // the engine and the views run on one thread
  bytes.clear();
  for (std::size_t i = 0; i < line.values.size(); ++i) {
    const rt::Value& value = line.values[i];
    switch (value.kind()) {
      case rt::Value::Kind::Empty:
        bytes += 'e';
        break;
      case rt::Value::Kind::Integer:
      case rt::Value::Kind::Logical:
      case rt::Value::Kind::Real:
      case rt::Value::Kind::DateTime: {
        const bool figure = std::find(std::begin(kFigures), std::end(kFigures), i) != std::end(kFigures);
        const double x = value.ToNumber();
        AppendNumber(bytes, 'n', negate && figure && value.kind() == rt::Value::Kind::Real ? Negated(x) : x);
        break;
      }
      case rt::Value::Kind::Text:
      case rt::Value::Kind::Bytes: {
        const std::string text = value.ToText();
        const auto size = static_cast<std::uint32_t>(text.size());
        char length[sizeof size];
        std::memcpy(length, &size, sizeof size);
        bytes += 't';
        bytes.append(length, sizeof length);
        bytes += text;
        break;
      }
    }
  }
  return std::hash<std::string_view>{}(bytes);
}

}  // namespace

const std::vector<std::string>& StatsLineFields() {
  static const std::vector<std::string> fields = [] {
    std::vector<std::string> all = StatsCopyFields();
    all.push_back("单位名");
    all.push_back("大类名称");
    return all;
  }();
  return fields;
}

std::uint64_t LineFingerprint(const rt::FieldRow& line) { return Fingerprint(line, false); }

void NetFigures(rt::FieldRow& line) {
  for (const std::size_t i : kFigures) {
    rt::Value& value = line.values[i];
    if (value.kind() == rt::Value::Kind::Real) value = rt::Value(Negated(value.ToNumber()));
  }
}

std::uint32_t StatsRunLines::GoodsOf(const std::string& code, bool add) {
  const auto found = goods_of_code_.find(code);
  if (found != goods_of_code_.end()) return found->second;
  if (!add) return UINT32_MAX;
  const auto n = static_cast<std::uint32_t>(goods_.size());
  goods_of_code_.emplace(code, n);
  goods_.emplace_back();
  return n;
}

std::uint32_t StatsRunLines::DocumentOf(const std::string& number) {
  // The lines of one document come together.
  if (!documents_.empty() && documents_.back() == number)
    return static_cast<std::uint32_t>(documents_.size() - 1);
  const auto [at, added] = document_of_number_.emplace(number, static_cast<std::uint32_t>(documents_.size()));
  if (added) documents_.push_back(number);
  return at->second;
}

void StatsRunLines::Add(const rt::FieldRow& line, int part, bool netted) {
  const std::uint32_t goods = GoodsOf(line.values[kCode].ToText(), true);
  goods_[goods].push_back({Fingerprint(line, netted), DocumentOf(line.values[kDocument].ToText()),
                           static_cast<std::uint32_t>(part)});
  ++count_;
}

void StatsRunLines::Finish() {
  // The pass gives record order; the run counts source by source.
  for (std::vector<Line>& lines : goods_) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.part < b.part; });
  }
  document_of_number_ = {};
}

const std::vector<StatsRunLines::Line>& StatsRunLines::LinesOf(std::string_view code) const {
  static const std::vector<Line> none;
  const auto found = goods_of_code_.find(std::string(code));
  return found == goods_of_code_.end() ? none : goods_[found->second];
}

StatsRunLines::Match::Match(const StatsRunLines& run) : run_(run), next_(run.goods_.size(), 0) {}

bool StatsRunLines::Match::Take(const rt::FieldRow& line) {
  const auto found = run_.goods_of_code_.find(line.values[kCode].ToText());
  if (found == run_.goods_of_code_.end()) return false;
  const std::vector<Line>& lines = run_.goods_[found->second];
  std::uint32_t& next = next_[found->second];
  if (next >= lines.size() || lines[next].fingerprint != Fingerprint(line, false)) return false;
  ++next;
  return true;
}

bool StatsRunLines::Match::Complete() const {
  for (std::size_t g = 0; g < next_.size(); ++g) {
    if (next_[g] != run_.goods_[g].size()) return false;
  }
  return true;
}

}  // namespace tarvin
