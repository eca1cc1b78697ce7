#pragma once
// Small account tables (number, balance, round) for the tests of changes across tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_table.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace table_test {

inline const std::vector<rt::FieldDesc>& AccountFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"编号", rt::FieldType::Text, 10}, {"余额", rt::FieldType::Double}, {"轮次", rt::FieldType::Integer}};
  return fields;
}

struct Account {
  std::string number;
  double balance;
  int round;
};

// Creates `name` (its folder too) with these accounts under `password`, and returns its path.
inline std::string MakeAccounts(const testing_support::TempFolder& folder, const std::string& name,
                                const std::vector<Account>& accounts, const std::string& password = "") {
  const std::string path = folder.File(name);
  rt::CreateFolder(rt::FolderPart(path));
  EXPECT_TRUE(rt::CreateTable(path, AccountFields())) << rt::GbkToUtf8(rt::TableLastError());
  rt::TableFile t;
  EXPECT_TRUE(t.Open(path, ""));
  if (!password.empty()) {
    EXPECT_TRUE(t.ChangePassword(password));
  }
  for (const Account& a : accounts) EXPECT_TRUE(t.Append({a.number, a.balance, a.round}));
  return path;
}

// Every account of an open table, in record order.
inline std::vector<Account> Accounts(rt::TableFile& t) {
  std::vector<Account> out;
  for (t.First(); !t.AtEnd(); t.Next())
    out.push_back({t.ReadText("编号"), t.ReadNumber("余额"), static_cast<int>(t.ReadInt("轮次"))});
  return out;
}

// The same for a table file that is opened for the look and closed again.
inline std::vector<Account> AccountsIn(const std::string& path, const std::string& password = "") {
  rt::TableFile t;
  EXPECT_TRUE(t.Open(path, password)) << rt::GbkToUtf8(rt::TableLastError());
  return Accounts(t);
}

inline bool operator==(const Account& a, const Account& b) {
  return a.number == b.number && a.balance == b.balance && a.round == b.round;
}

inline void PrintTo(const Account& a, std::ostream* os) {
  *os << rt::GbkToUtf8(a.number) << " " << a.balance << " #" << a.round;
}

}  // namespace table_test
