#pragma once
// A grid control on a shown form, with a log of the grid's events ("1 (2,3)" for event 1 on row
// 2, column 3) and a script that fails the test on a surprise box.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/controls/controls_fixture.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_control.h"
#include "runtime/grid/testing/grid_testing.h"

namespace grid_testing {

class GridFormTest : public controls_test::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(grid.Create(Window(), "测试表格", 10, 10, 440, 300));
    g = grid.Handle();
  }

  // Logs every event of these numbers, with the row and column it carries.
  void Log(std::initializer_list<int> numbers) {
    for (int number : numbers) {
      grid.On(rt::GridEvent(number), [this, number](rt::ControlEvent& e) {
        events.push_back(std::to_string(number) + " (" + std::to_string(e.item) + "," +
                         std::to_string(e.column) + ")" + (e.cancel ? " cancelled" : ""));
      });
    }
  }
  // A grid of rows x columns with one fixed row, shown.
  void Shape(int rows, int columns, int fixed_rows = 1, int fixed_columns = 0) {
    rt::GridSetColumnCount(g, columns);
    rt::GridSetRowCount(g, rows);
    rt::GridSetFixedRows(g, fixed_rows);
    rt::GridSetFixedColumns(g, fixed_columns);
    Show();
  }

  rt::GridControl grid;
  rt::GridHandle g = 0;
  std::vector<std::string> events;
};

}  // namespace grid_testing
