#pragma once
// The row-identity sweep (header only). A list window whose rows a command acts on is shown with
// its key columns hidden and two records ("twins") that share every shown field: each command run
// on each twin's row must change that twin's record and no other. A window that finds a row's
// record by a field the row shows (the first record of a number, a name) or by a hidden cell it
// left empty acts on the other twin, on a third record or on nothing, and fails, naming the window,
// the command and the twin. The reach is printed per window and command.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/grid/grid.h"

namespace row_identity {

// A twin: the row that shows it and its stored record as `ListWindow::stored` gives it.
struct Twin {
  int row = 0;
  std::string record;
};

// A command of the window, run on a row already chosen the way the operator chooses it.
struct Command {
  std::string name;  // "删除", "修改 (花名册编辑)"
  // Chooses `row` and runs the command, answering its questions so that it goes on.
  std::function<void(int row)> run;
  // True when the command rewrites the record (修改), false when it takes it away (删除).
  bool rewrites = false;
};

struct ListWindow {
  std::string name;
  // Starts afresh: the stored records, the window shown with its key columns hidden, the twins on
  // rows. Gives the two twins.
  std::function<std::vector<Twin>()> show;
  // What a row shows the operator: its shown cells, in order.
  std::function<std::string(int row)> shown;
  // Every stored record, one text each (the twins differ in a field no row shows).
  std::function<std::vector<std::string>()> stored;
  std::vector<Command> commands;
};

// A grid row as the operator sees it: the cells of the columns shown (width above 0).
inline std::string ShownCells(rt::GridHandle grid, int row) {
  std::string text;
  for (int column = 0; column < rt::GridColumnCount(grid); ++column)
    if (rt::GridColumnWidth(grid, column) > 0) text += rt::GridCellText(grid, row, column) + "|";
  return text;
}

// Each record of a table's texts (its first row the field names) as one text.
inline std::vector<std::string> RecordTexts(const std::vector<std::vector<std::string>>& texts) {
  std::vector<std::string> records;
  for (std::size_t record = 1; record < texts.size(); ++record) {
    std::string text;
    for (const std::string& field : texts[record]) text += field + "|";
    records.push_back(text);
  }
  return records;
}

// The texts of `from` that `minus` lacks, as many times as they are missing.
inline std::vector<std::string> Without(std::vector<std::string> from, std::vector<std::string> minus) {
  std::sort(from.begin(), from.end());
  std::sort(minus.begin(), minus.end());
  std::vector<std::string> left;
  std::set_difference(from.begin(), from.end(), minus.begin(), minus.end(), std::back_inserter(left));
  return left;
}

inline void Sweep(const std::vector<ListWindow>& windows) {
  for (const ListWindow& window : windows) {
    for (const Command& command : window.commands) {
      for (std::size_t twin = 0; twin < 2; ++twin) {
        SCOPED_TRACE(window.name + " | " + command.name + " | twin " + std::to_string(twin + 1));
        const std::vector<Twin> twins = window.show();
        ASSERT_EQ(twins.size(), 2u);
        // The rows are alike on screen and stand for two records.
        ASSERT_EQ(window.shown(twins[0].row), window.shown(twins[1].row));
        ASSERT_NE(twins[0].record, twins[1].record);
        const std::vector<std::string> before = window.stored();
        command.run(twins[twin].row);
        const std::vector<std::string> after = window.stored();
        EXPECT_EQ(Without(before, after), std::vector<std::string>{twins[twin].record})
            << "the command must change the record of the row it ran on, and no other";
        EXPECT_EQ(Without(after, before).size(), command.rewrites ? 1u : 0u);
      }
      std::cout << "row identity swept: " << window.name << " | " << command.name << "\n";
    }
  }
}

}  // namespace row_identity
