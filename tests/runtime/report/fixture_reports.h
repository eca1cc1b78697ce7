#pragma once
// Loading the template fixtures of tests/fixtures/grf and filling reports in tests.
#include <functional>
#include <string>
#include <vector>

#include "runtime/report/report.h"

namespace report_test {

// Loads tests/fixtures/grf/<name>; fails the test with the reader's reason when it cannot.
void LoadFixture(rt::report::Report& report, const std::string& name);

// A fetch event that posts one record per row, each row's texts going to the named fields.
using Rows = std::vector<std::vector<std::string>>;
std::function<void()> PostRows(rt::report::Report& report, std::vector<std::string> fields, Rows rows);

// Posts `count` records filling every field: numbers run 1 … 13, texts and dates change every
// fifth record, so grouped templates get runs of several records.
void PostFilled(rt::report::Report& report, int count);

}  // namespace report_test
