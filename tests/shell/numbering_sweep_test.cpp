// Every routine that gives a record its number, swept alike: on both dates of every pair whose
// unpadded month and day run together (11 January and 1 November), a number typed by hand first,
// then automatic ones. No number comes twice in its scope, and each automatic serial is the one
// after the highest of its scope, the typed one included.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "core/number_after.h"
#include "documents/doc_numbering.h"
#include "documents/drafts.h"
#include "documents/posting/stored_document.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_tables.h"
#include "parties/party_tables.h"
#include "parties/stored_value_cards.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "support/colliding_dates.h"
#include "support/temp_folder.h"

namespace {

constexpr int kYear = 2024;

// Appends a record with these fields to the table at `path`, made from `fields` when missing.
void Store(const std::string& path, const std::vector<rt::FieldDesc>& fields,
           const std::vector<rt::FieldValue>& values) {
  if (!rt::FileExists(path)) ASSERT_TRUE(rt::CreateTable(path, fields)) << path;
  rt::TableFile table;
  ASSERT_TRUE(table.Open(path, ""));
  ASSERT_TRUE(table.AppendBlank() && table.Write(values)) << rt::TableLastError();
}

std::string DateText(const rt::DateTime& day) {
  return tarvin::NumberDateText(day.Year(), day.Month(), day.Day());
}

// A number's serial: what follows its last "t" (a document's) or "-" (a voucher's month-number).
int SerialOf(const std::string& number) {
  const std::size_t at = number.find_last_of("t-");
  return at == std::string::npos ? 0 : std::stoi(number.substr(at + 1));
}

// The month's next voucher number as the voucher window works it out before it is typed over.
int NextVoucher(const std::string& vouchers, const rt::DateTime& day) {
  if (!rt::FileExists(vouchers)) EXPECT_TRUE(rt::CreateTable(vouchers, tarvin::VoucherLineFields()));
  rt::TableFile table;
  EXPECT_TRUE(table.Open(vouchers, ""));
  return tarvin::NextVoucherNumber(table, day.Year(), day.Month());
}

// One numbering routine: what a person types on `day` (empty where nothing is typed), and the next
// automatic number of `day`, stored as the routine's caller stores it.
struct Numbering {
  const char* name;
  std::function<std::string(const rt::DateTime& day)> typed;
  std::function<void(const rt::DateTime& day, const std::string& number)> store;
  std::function<std::string(const rt::DateTime& day)> next;
};

class NumberingSweep : public testing::Test {
 protected:
  std::string Path(std::string_view name) const { return folder.File(name); }

  std::vector<Numbering> Routines() {
    const std::string year_table = Path("spltt.edb");
    const std::string drafts = Path("lszdt.edb");
    const std::string drafts_year = Path("drafts_spltt.edb");  // the drafts' own year, no document yet
    const std::string scratch = Path("lsbh.edb");
    const std::string finance = Path("cwltt.edb");
    const std::string cards = Path("czltt.edb");
    const std::string vouchers = Path("pz.edb");
    const auto document_store = [](const std::string& table, const std::vector<rt::FieldDesc>& fields) {
      return [table, fields](const rt::DateTime& day, const std::string& number) {
        Store(table, fields, {{"日期", rt::Value(day)}, {"单据号", rt::Value(number)}});
      };
    };
    return {
        {"business documents", [](const rt::DateTime& day) { return "PF" + DateText(day) + "t2"; },
         document_store(year_table, tarvin::DocumentHeaderFields()),
         [=](const rt::DateTime& day) {
           const tarvin::NumberCheck check{true, "PF", "", tarvin::DateBoxesOf(day), day};
           const tarvin::CheckedDocNumber checked =
               tarvin::CheckDocNumber(check, {year_table, scratch, "", true});
           EXPECT_EQ(checked.refusal, "");
           return checked.number;
         }},
        {"drafts", [](const rt::DateTime& day) { return "PF" + DateText(day) + "t2"; },
         document_store(drafts, tarvin::DraftTableFields()),
         [=](const rt::DateTime& day) {
           return tarvin::NextDraftNumber({{drafts, scratch, "", false},
                                           {drafts_year, scratch, "", true},
                                           "PF",
                                           tarvin::DateBoxesOf(day),
                                           day})
               .value_or("");
         }},
        {"finance documents", [](const rt::DateTime& day) { return "TX" + DateText(day) + "t2"; },
         document_store(finance, tarvin::FinanceDocumentFields()),
         [=](const rt::DateTime& day) {
           // The window's date boxes hold the month and day unpadded.
           const int serial = tarvin::FinanceDocNumber(finance, "", day);
           return serial == 0 ? std::string()
                              : tarvin::FinanceDocNumberText(
                                    tarvin::fin_type::k日常报销, std::to_string(day.Year()),
                                    std::to_string(day.Month()), std::to_string(day.Day()), serial);
         }},
        // Card receipts are never typed; the day's serial counts across customers.
        {"card receipts", [](const rt::DateTime&) { return std::string(); },
         [=](const rt::DateTime& day, const std::string& number) {
           const std::optional<double> serial = tarvin::DocSerialOf(number);
           Store(cards, tarvin::CardDocumentFields(),
                 {{"日期", rt::Value(day)},
                  {"单据编号", rt::Value(number)},
                  {"总流水号", rt::Value(static_cast<int>(serial.value_or(0)))}});
         },
         [=](const rt::DateTime& day) {
           if (!rt::FileExists(cards)) EXPECT_TRUE(rt::CreateTable(cards, tarvin::CardDocumentFields()));
           rt::TableFile table;
           EXPECT_TRUE(table.Open(cards, ""));
           return tarvin::CardSerialNext(table, "CZ", "800001", day).text;
         }},
        // The month's voucher numbers of the sales, finance documents, card receipts and payroll: a
        // 第号 typed in the voucher window, then the writers' own.
        {"vouchers",
         [=](const rt::DateTime& day) {
           // A 第号 typed one past the number the month would give.
           return std::to_string(day.Month()) + "-" + std::to_string(NextVoucher(vouchers, day) + 1);
         },
         [=](const rt::DateTime& day, const std::string& number) {
           const std::string voucher = number.substr(number.find('-') + 1);
           Store(vouchers, tarvin::VoucherLineFields(),
                 {{"年", rt::Value(day.Year())},
                  {"月", rt::Value(day.Month())},
                  {"号", rt::Value(std::stoi(voucher))}});
         },
         [=](const rt::DateTime& day) {
           return std::to_string(day.Month()) + "-" + std::to_string(NextVoucher(vouchers, day));
         }},
    };
  }

  testing_support::TempFolder folder;
};

TEST_F(NumberingSweep, NoNumberTwiceAndEachAfterTheHighestOfItsScope) {
  const auto pairs = testing_support::CollidingDatePairs(kYear);
  ASSERT_EQ(pairs.size(), 18u);
  for (const Numbering& routine : Routines()) {
    SCOPED_TRACE(routine.name);
    std::set<std::string> given;
    for (const auto& [first, second] : pairs) {
      for (const rt::DateTime& day : {first, second}) {
        SCOPED_TRACE(day.ToDateText());
        std::string last = routine.typed(day);
        if (!last.empty()) {
          EXPECT_TRUE(given.insert(last).second) << last << " typed twice";
          routine.store(day, last);
        }
        for (int n = 0; n < 2; ++n) {
          const std::string number = routine.next(day);
          ASSERT_FALSE(number.empty());
          EXPECT_TRUE(given.insert(number).second) << number << " given twice";
          // The serial after the highest of the day (the month for vouchers), typed ones included.
          EXPECT_EQ(SerialOf(number), (last.empty() ? 0 : SerialOf(last)) + 1) << number << " after " << last;
          if (number.find('t') != std::string::npos)
            EXPECT_NE(number.find(DateText(day) + "t"), std::string::npos) << number;
          routine.store(day, number);
          last = number;
        }
      }
    }
  }
}

}  // namespace
