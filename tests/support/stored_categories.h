#pragma once
// Goods categories stored as the category editor's 保存 stores its tree: WriteTreeRecords over the
// tree box and its hidden twin that holds each item's code among its siblings. The tree file
// spk\spfl.dat is left out: each window that lists the tree writes it anew from the table first.
// Header only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/tree_table.h"
#include "runtime/controls/form.h"
#include "runtime/controls/tree_box.h"
#include "runtime/table/table.h"

namespace testing_support {

// One category in tree order: its title, its level (1 for the top) and its code among its siblings
// (empty: the first code no sibling has, as the editor gives a new one).
struct StoredCategory {
  std::string title;
  int level = 1;
  std::string code;
};

// The table at `path` rewritten with the categories.
inline void StoreCategoryRows(const std::string& path, const std::string& password,
                              const std::vector<StoredCategory>& items) {
  rt::Form holder;
  rt::TreeBox tree, codes;
  ASSERT_TRUE(holder.Create("分类", "分类") && tree.Create(holder.Handle(), "分类设置框", 0, 0, 200, 300) &&
              codes.Create(holder.Handle(), "CategoryCodeTree", 0, 0, 200, 300));
  std::vector<int> parents = {-1};
  for (const StoredCategory& item : items) {
    parents.resize(static_cast<std::size_t>(item.level));
    const int parent = parents.back();
    std::string code = item.code;
    for (int n = 1; code.empty(); ++n) {
      code = std::to_string(n);
      for (int k = 0; k < codes.Count(); ++k)
        if (codes.Parent(k) == parent && codes.Title(k) == code) code.clear();
    }
    codes.AddItem(parent, code);
    parents.push_back(tree.AddItem(parent, item.title));
  }
  rt::TableFile table;
  ASSERT_TRUE(table.Open(path, password));
  ASSERT_TRUE(table.Begin() && tarvin::dialogs::WriteTreeRecords(table, tree, &codes) && table.Commit())
      << rt::TableLastError();
}

}  // namespace testing_support
