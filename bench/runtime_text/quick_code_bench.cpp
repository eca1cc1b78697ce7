// Quick codes of a goods table's worth of names (50,000), against lower-casing the same names, a
// plain byte pass with the same allocation per name: the initials lookup should add nothing
// measurable to it.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/pinyin.h"
#include "runtime/text/text.h"

namespace {

constexpr int kNames = 50'000;

// Names like a shop's goods: Chinese words, sizes, codes, a few odd byte counts.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    const char* words[] = {"纯棉短袖T恤", "牛仔裤", "休闲运动鞋", "羊毛围巾", "棒球帽", "羽绒服", "真皮皮鞋"};
    const char* sizes[] = {"", "XL", "42码", "均码", "M"};
    const char* years[] = {"", "2024新款", "秋冬"};
    std::vector<std::string> all;
    all.reserve(kNames);
    for (int i = 0; i < kNames; ++i)
      all.push_back(std::string(years[i % 3]) + words[i % 7] + sizes[(i / 7) % 5]);
    return all;
  }();
  return names;
}

// Runs a name routine over every name.
template <std::string (*Routine)(std::string_view)>
void OverAllNames(benchmark::State& state) {
  const auto& names = Names();
  for (auto _ : state) {
    for (const auto& name : names) benchmark::DoNotOptimize(Routine(name));
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(OverAllNames<rt::QuickCodeOf>)->Name("QuickCodeOf")->Unit(benchmark::kMillisecond);
BENCHMARK(OverAllNames<rt::ToLower>)->Name("LowerCaseSameNames")->Unit(benchmark::kMillisecond);

}  // namespace
