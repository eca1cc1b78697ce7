#pragma once
// The dates of a year whose month and day, written without leading zeros, run together into one
// text (1 November and 11 January both "111"): the pairs a dated number must tell apart.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/text/date_time.h"

namespace testing_support {

inline std::vector<std::pair<rt::DateTime, rt::DateTime>> CollidingDatePairs(int year) {
  std::map<std::string, std::vector<rt::DateTime>> by_text;
  for (rt::DateTime day = rt::DateTime::FromParts(year, 1, 1); day.Year() == year; day = day.AddDays(1))
    by_text[std::to_string(day.Month()) + std::to_string(day.Day())].push_back(day);
  std::vector<std::pair<rt::DateTime, rt::DateTime>> pairs;
  for (const auto& [text, days] : by_text) {
    if (days.size() == 2) pairs.emplace_back(days[0], days[1]);
  }
  return pairs;
}

}  // namespace testing_support
