/*
 * Draws from the set source if there is one, else from a generator seeded on first use.
 */
#include "runtime/text/random.h"

#include <algorithm>
#include <random>
#include <utility>

namespace rt {
namespace {

std::function<int(int, int)>& FixedSource() {
  static std::function<int(int, int)> source;
  return source;
}

}  // namespace

int RandomInt(int low, int high) {
  // Returns before either source is asked; clamp and the distribution both need low <= high.
  if (high <= low) return low;
  if (FixedSource()) return std::clamp(FixedSource()(low, high), low, high);
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(low, high)(engine);
}

void SetRandomForTest(std::function<int(int, int)> source) { FixedSource() = std::move(source); }

}  // namespace rt
