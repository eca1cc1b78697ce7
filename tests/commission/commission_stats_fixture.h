#pragma once
// A program folder for the commission statistics: the commission tables, the roster and the
// commission people, and sales year tables in their real layouts, filled line by line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commission/commission_tables.h"
#include "core/shared_context.h"
#include "core/sub_application_module.h"
#include "core/table_schema.h"
#include "core/year_letters.h"
#include "dialogs/print_services.h"
#include "documents/posting/stored_document.h"
#include "runtime/cipher/cipher.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/win/testing/win_testing.h"
#include "support/temp_folder.h"

namespace commission_stats_test {

using Rows = std::vector<std::vector<std::string>>;
using Box = std::pair<std::string, int>;  // text and icon of a message box

inline rt::DateTime Day(int year, int month, int day, int hour = 0) {
  return rt::DateTime::FromParts(year, month, day, hour);
}

// One sales line: the fields the commission statistics read.
struct Line {
  Line(rt::DateTime date, std::string name, std::string customer, double amount, std::string person = {},
       double commission = 0, std::string object = {}, double rate = 0)
      : date(date),
        name(std::move(name)),
        customer(std::move(customer)),
        amount(amount),
        person(std::move(person)),
        commission(commission),
        object(std::move(object)),
        rate(rate) {}
  rt::DateTime date;
  std::string name;       // 名称
  std::string customer;   // 单位名
  double amount = 0;      // 金额
  std::string person;     // 提成人
  double commission = 0;  // 提成金额
  std::string object;     // 关联人
  double rate = 0;        // 提成比例
  bool returned = false;  // a customer return's line: stored positive, under an XT number
};

// The line of a customer return, as posting stores it: its figures as typed, positive.
inline Line Returned(Line line) {
  line.returned = true;
  return line;
}

// One document header.
struct Header {
  rt::DateTime date;
  std::string number;      // 单据号
  std::string customer;    // 单位名
  double amount = 0;       // 金额
  double commission = 0;   // 提成额
  std::string settlement;  // 结算
  std::string person;      // 提成人
};

class CommissionStatsTest : public ::testing::Test {
 protected:
  CommissionStatsTest() {
    context.key_text = "test-key";
    context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData("表密码", context.key_text);
    tarvin::SetFolderValues(context, folder.path());
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterCommissionTables(registry);
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
    rt::CreateFolder(context.sales_folder);
    MakeTable(rt::JoinPath(context.personnel_folder, "hmc.edb"), {{"姓名", rt::FieldType::Text, 20}});
  }
  std::string Password() const { return std::string(tarvin::TablePassword(context).View()); }

  void MakeTable(const std::string& path, const std::vector<rt::FieldDesc>& fields) {
    ASSERT_TRUE(rt::CreateTable(path, fields));
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    ASSERT_TRUE(table.ChangePassword(Password()));
  }
  void Append(const std::string& path, const std::vector<std::vector<rt::FieldValue>>& records) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, Password())) << path;
    for (const auto& record : records) {
      ASSERT_TRUE(table.AppendBlank());
      ASSERT_TRUE(table.Write(record));
    }
  }
  void Clear(const std::string& path) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, Password()));
    ASSERT_TRUE(table.RemoveAll());
  }
  std::string YearTable(int year, const char* kind) {
    const std::string path = rt::JoinPath(context.sales_folder, tarvin::YearLetters(year) + kind);
    if (!rt::FileExists(path))
      MakeTable(path, std::string(kind) == "spltw.edb" ? tarvin::DocumentLineFields()
                                                       : tarvin::DocumentHeaderFields());
    return path;
  }
  void AddLines(const std::vector<Line>& lines) {
    for (const Line& l : lines) {
      Append(YearTable(l.date.Year(), "spltw.edb"),
             {{{"日期", l.date},
               {"单据号", std::string(l.returned ? "XT0001" : "LS0001")},
               {"单据类别", l.returned ? 4 : 1},
               {"名称", l.name},
               {"单位名", l.customer},
               {"金额", l.amount},
               {"提成人", l.person},
               {"提成比例", l.rate},
               {"提成金额", l.commission},
               {"关联人", l.object}}});
    }
  }
  void AddHeaders(const std::vector<Header>& headers) {
    for (const Header& h : headers) {
      Append(YearTable(h.date.Year(), "spltt.edb"), {{{"日期", h.date},
                                                      {"单据号", h.number},
                                                      {"单位名", h.customer},
                                                      {"金额", h.amount},
                                                      {"提成额", h.commission},
                                                      {"结算", h.settlement},
                                                      {"提成人", h.person}}});
    }
  }
  void AddPeople(const char* table, const std::vector<std::string>& names) {
    for (const std::string& name : names)
      Append(rt::JoinPath(context.personnel_folder, table), {{{"姓名", name}}});
  }
  std::string CommissionTable(const char* name) const {
    return rt::JoinPath(context.commission_folder, name);
  }

  // Creates a statistics window and sets its period to May 2024.
  template <typename Window>
  static void OpenForMay(Window& window) {
    ASSERT_TRUE(window.Create());
    window.日期框1.SetValue(Day(2024, 5, 1));
    window.日期框2.SetValue(Day(2024, 5, 31));
  }
  static Rows GridRows(rt::GridHandle grid) {
    Rows rows;
    for (int r = 0; r < rt::GridRowCount(grid); ++r) {
      rows.emplace_back();
      for (int c = 0; c < rt::GridColumnCount(grid); ++c) rows.back().push_back(rt::GridCellText(grid, r, c));
    }
    return rows;
  }
  // The boxes `action` shows, answered with OK.
  template <typename Action>
  std::vector<Box> Boxes(Action action, int expected = 1) {
    std::vector<Box> boxes;
    for (int i = 0; i < expected; ++i) {
      script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& l) -> std::optional<int> {
        boxes.emplace_back(l.text, l.icon);
        return rt::kAnswerOk;
      });
    }
    action();
    EXPECT_EQ(script.Pending(), 0);
    return boxes;
  }

  testing_support::TempFolder folder;
  tarvin::SharedContext context;
  tarvin::SubApplicationModule module{context};
  tarvin::dialogs::PrintServices print;
  rt::test::ModalScript script{[](const std::string& what) { ADD_FAILURE() << what; }};
};

}  // namespace commission_stats_test
