#pragma once
// A program folder for the commission statistics: the commission tables, the roster and the
// commission people (through the record editor and 提成人管理), and the sales area's drafts and year tables,
// its documents stored as posting stores them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commission/commission_entry.h"
#include "commission/commission_tables.h"
#include "commission_writers.h"
#include "core/shared_context.h"
#include "core/sub_application_module.h"
#include "core/table_schema.h"
#include "core/year_letters.h"
#include "dialogs/print_services.h"
#include "documents/doc_numbering.h"
#include "documents/doc_types.h"
#include "documents/drafts.h"
#include "documents/posting/stored_document.h"
#include "personnel/personnel_tables.h"
#include "runtime/cipher/cipher.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/testing/win_testing.h"
#include "support/stored_documents.h"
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
    tarvin::RegisterDocumentTables(registry);
    tarvin::RegisterPersonnelTables(registry);
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
  }
  std::string Password() const { return std::string(tarvin::TablePassword(context).View()); }

  // Documents' headers, stored with their lines by the next AddLines.
  void AddHeaders(const std::vector<Header>& headers) {
    pending_headers_.insert(pending_headers_.end(), headers.begin(), headers.end());
  }
  // Stores the lines, and the headers added before, as posting stores executed documents
  // (StoreDocument): a line goes into the first header of its day, customer and person (a return's
  // line into an XT number's); a line no header takes is a document of its own, numbered LS or XT
  // with its month and day. A header's 结算 is the checkout's six amounts (missing ones are 0).
  void AddLines(const std::vector<Line>& lines) {
    std::vector<tarvin::PostingDocument> documents;
    for (const Header& h : pending_headers_) {
      tarvin::PostingDocument d = Document(h.date, h.number, h.customer, h.person);
      d.subtotal = rt::NumberToText(h.amount);
      d.commission = rt::NumberToText(h.commission);
      const std::vector<std::string> paid = rt::Split(h.settlement, "$");
      double* amounts[] = {&d.amounts.due_with_deposit, &d.amounts.cash, &d.amounts.credit, &d.amounts.card,
                           &d.amounts.points,           &d.amounts.gift};
      for (std::size_t i = 0; i < paid.size() && i < std::size(amounts); ++i)
        *amounts[i] = rt::TextToNumber(paid[i]);
      documents.push_back(std::move(d));
    }
    pending_headers_.clear();
    const std::size_t headed = documents.size();
    for (const Line& l : lines) {
      const std::string type_code = l.returned ? "XT" : "LS";
      const auto takes = [&](const tarvin::PostingDocument& d) {
        return d.date == l.date.DatePart() && d.party == l.customer && d.staff == l.person &&
               d.number.starts_with(type_code);
      };
      auto at = std::find_if(documents.begin(), documents.begin() + static_cast<long>(headed), takes);
      if (at == documents.begin() + static_cast<long>(headed)) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%02d%02d%03d", type_code.c_str(), l.date.Month(),
                      l.date.Day(), ++documents_made_);
        tarvin::PostingDocument d = Document(l.date, number, l.customer, l.person);
        d.subtotal = rt::NumberToText(l.amount);
        d.commission = rt::NumberToText(l.commission);
        d.amounts = {l.amount, l.amount, 0, 0, 0, 0};
        documents.push_back(std::move(d));
        at = documents.end() - 1;
      }
      namespace c = tarvin::line_col;
      tarvin::DocLine line = testing_support::PlainDocLine(l.name, l.name, 1, l.amount);
      line[c::kRate] = rt::NumberToText(l.rate);
      line[c::kCommission] = rt::NumberToText(l.commission);
      at->association = l.object;
      at->lines.push_back(std::move(line));
    }
    std::map<int, std::vector<tarvin::PostingDocument>> by_year;
    for (tarvin::PostingDocument& d : documents) {
      ASSERT_FALSE(d.lines.empty()) << d.number << ": a document has lines";
      by_year[d.date.Year()].push_back(std::move(d));
    }
    for (auto& [year, stored] : by_year)
      testing_support::StoreExecutedDocuments(context.sales_folder, tarvin::YearLetters(year), Password(),
                                              std::move(stored));
  }
  // Employees saved by the record editor.
  void AddRoster(const std::vector<std::string>& names) { commission_writers::AddEmployees(module, names); }
  // Commission people as 提成人管理 picks them: those not on the roster put there first.
  void AddCommissionPeople(const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    {
      tarvin::CommissionPeopleLists lists;
      ASSERT_TRUE(tarvin::ReloadCommissionPeopleList(module, lists));
      for (const std::string& name : names)
        if (std::find(lists.roster_names.begin(), lists.roster_names.end(), name) == lists.roster_names.end())
          missing.push_back(name);
    }
    AddRoster(missing);
    std::vector<commission_writers::Person> people;
    for (const std::string& name : names) people.push_back({name, ""});
    commission_writers::AddCommissionPeople(module, script, people);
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
  tarvin::CommissionModule module{context};
  tarvin::dialogs::PrintServices print;
  rt::test::ModalScript script{[](const std::string& what) { ADD_FAILURE() << what; }};

 private:
  static tarvin::PostingDocument Document(rt::DateTime date, std::string number, std::string customer,
                                          std::string person) {
    tarvin::PostingDocument d;
    d.type = number.starts_with("XT") ? tarvin::doc_type::kCustomerReturn : tarvin::doc_type::kRetail;
    d.boxes = tarvin::DateBoxesOf(date);
    d.date = date.DatePart();
    d.number = std::move(number);
    // A customer chosen in the window comes with her number; only a walk-in sale has none.
    d.party_code = customer;  // its name stands for her number here
    d.party = std::move(customer);
    d.staff = std::move(person);
    d.warehouse = "总仓";
    d.warehouse_code = "401";
    d.maker = "操作员";
    d.discount = "1";
    return d;
  }
  std::vector<Header> pending_headers_;
  int documents_made_ = 0;
};

}  // namespace commission_stats_test
