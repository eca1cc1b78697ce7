#pragma once
// The texts that every table of typed boxes runs through, and what each reads as by kind of box:
// nullopt when that kind refuses it. A box with bounds of its own refuses more.
#include <optional>

namespace testing_support {

struct TypedInput {
  const char* text;
  std::optional<double> amount;    // money: ￥ and cents
  std::optional<double> quantity;  // a plain figure (a measure), decimals allowed
  std::optional<double> whole;     // a whole number that goes into an int
};

inline const TypedInput kTypedInputs[] = {
    {"1,200", 1200, 1200, 1200},
    {"１，２００", 1200, 1200, 1200},
    {"￥1,200.50", 1200.5, std::nullopt, std::nullopt},
    {"1,20", std::nullopt, std::nullopt, std::nullopt},
    {"1.2.3", std::nullopt, std::nullopt, std::nullopt},
    {"2025年", std::nullopt, std::nullopt, std::nullopt},
    {"1e5", std::nullopt, std::nullopt, std::nullopt},
    {"abc", std::nullopt, std::nullopt, std::nullopt},
    {"3000000000", 3000000000.0, 3000000000.0, std::nullopt},
    {"0,125", std::nullopt, std::nullopt, std::nullopt},
    {"33.333", std::nullopt, 33.333, std::nullopt},  // below the cent
};

}  // namespace testing_support
