#pragma once
// Event routines: business routines the UI library calls with up to ten 32-bit values. A routine
// declares as many leading values as it needs; the rest are dropped. The library calls every
// routine through CallByPointer, which skips an empty routine.
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace tarvin::ui {

class UiEventRoutine {
 public:
  using Args = std::array<std::int32_t, 10>;

  UiEventRoutine() = default;
  UiEventRoutine(std::nullptr_t) {}

  // Any callable taking 0 to 10 int32 values; a void result counts as 0.
  template <typename F>
  requires(!std::same_as<std::decay_t<F>, UiEventRoutine> && !std::same_as<std::decay_t<F>, std::nullptr_t>)
      UiEventRoutine(F f)
      : call_(Adapt(std::move(f))) {}

  explicit operator bool() const { return static_cast<bool>(call_); }
  std::int32_t Call(const Args& args) const { return call_ ? call_(args) : 0; }

 private:
  template <typename F, std::size_t... I>
  static constexpr bool TakesExactly(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, decltype((void)I, std::int32_t{})...>;
  }

  template <std::size_t N, typename F>
  static std::function<std::int32_t(const Args&)> AdaptWith(F f) {
    return [f = std::move(f)](const Args& args) mutable -> std::int32_t {
      return [&]<std::size_t... I>(std::index_sequence<I...>)->std::int32_t {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, decltype((void)I, std::int32_t{})...>>) {
          f(args[I]...);
          return 0;
        } else {
          return static_cast<std::int32_t>(f(args[I]...));
        }
      }
      (std::make_index_sequence<N>{});
    };
  }

  // The widest argument count the callable accepts.
  template <std::size_t N = 10, typename F>
  static std::function<std::int32_t(const Args&)> Adapt(F f) {
    if constexpr (TakesExactly<F>(std::make_index_sequence<N>{})) {
      return AdaptWith<N>(std::move(f));
    } else {
      static_assert(N > 0, "an event routine takes up to ten 32-bit values");
      return Adapt<N - 1>(std::move(f));
    }
  }

  std::function<std::int32_t(const Args&)> call_;
};

// Calls a routine with up to ten values (missing ones are 0) and returns its result unchanged;
// an empty routine yields 0 and nothing is called.
inline std::int32_t CallByPointer(const UiEventRoutine& routine,
                                  std::initializer_list<std::int32_t> values = {}) {
  if (!routine) return 0;
  UiEventRoutine::Args args{};
  std::size_t i = 0;
  for (std::int32_t v : values) {
    if (i == args.size()) break;
    args[i++] = v;
  }
  return routine.Call(args);
}

}  // namespace tarvin::ui
