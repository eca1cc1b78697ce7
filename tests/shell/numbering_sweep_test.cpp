// Every routine that gives a record its number, swept alike on a shop made by the real first run:
// on both dates of every pair whose unpadded month and day run together (11 January and 1 November),
// a number typed by hand first, then automatic ones, each record stored by the routine its window
// calls. No number comes twice in its scope, and each automatic serial is the one after the highest
// of its scope, the typed one included.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/voucher_writers.h"
#include "core/key_change.h"
#include "core/number_after.h"
#include "core/year_letters.h"
#include "documents/doc_numbering.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/drafts.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_docs_entry.h"
#include "finance_docs/finance_name_lists.h"
#include "finance_docs/finance_tables.h"
#include "parties/parties_entry.h"
#include "parties/party_tables.h"
#include "parties/stored_value_cards.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "shop_day_fixture.h"
#include "support/colliding_dates.h"
#include "support/finance_saving.h"
#include "support/stored_documents.h"

namespace {

constexpr int kYear = 2024;

std::string DateText(const rt::DateTime& day) {
  return tarvin::NumberDateText(day.Year(), day.Month(), day.Day());
}

// A number's serial: what follows its last "t" (a document's) or "-" (a voucher's month-number).
int SerialOf(const std::string& number) {
  const std::size_t at = number.find_last_of("t-");
  return at == std::string::npos ? 0 : std::stoi(number.substr(at + 1));
}

// One numbering routine: what a person types on `day` as the window takes it (empty where nothing
// is typed), the next automatic number of `day` as the window gives it, and the record of `day`
// stored under a number by the routine the window calls.
struct Numbering {
  const char* name;
  std::function<std::string(const rt::DateTime& day)> typed;
  std::function<void(const rt::DateTime& day, const std::string& number)> store;
  std::function<std::string(const rt::DateTime& day)> next;
};

class NumberingSweep : public shell_test::ShopDayTest {
 protected:
  // The shop starts after the swept days, so every one of them is a day past.
  NumberingSweep() { rt::SetClockForTest(rt::DateTime::FromParts(kYear, 12, 31, 9, 0)); }
  ~NumberingSweep() override { rt::SetClockForTest(std::nullopt); }

  std::string Password() { return std::string(tarvin::TablePassword(Context()).View()); }
  std::string Scratch() { return rt::JoinPath(Context().program_folder, "lsk\\lsbh.edb"); }
  // The executed documents' header table of the day's year in a document area.
  static std::string YearHeaders(const std::string& area, const rt::DateTime& day) {
    return rt::JoinPath(area, tarvin::YearLetters(day.Year()) + "spltt.edb");
  }
  // Whether another record keeps a document number, as the document window asks.
  std::function<tarvin::KeyUse(const std::string&)> DocumentNumberTaken() {
    return [this](const std::string& number) {
      return tarvin::KeyInUse(Context(), tarvin::KeyKind::kDocumentNumber, number);
    };
  }
  // A customer added as the customer window adds one.
  tarvin::KeyRef NewCustomer() {
    const tarvin::KeySample* sample = Context().key_holders.SampleOf(tarvin::KeyKind::kCustomer);
    EXPECT_NE(sample, nullptr);
    const std::optional<tarvin::KeyRef> key =
        sample != nullptr ? sample->add(Context(), ++customers_) : std::nullopt;
    EXPECT_TRUE(key);
    return key.value_or(tarvin::KeyRef{});
  }

  // Wholesale sales executed in the sales area: the number the window executes under (CheckDocNumber,
  // every holder of a document number asked), stored as posting stores the document.
  Numbering BusinessDocuments(const tarvin::KeyRef& customer) {
    const std::string area = Context().sales_folder;
    const auto executed_under = [this, area](const rt::DateTime& day, const std::string& typed) {
      const tarvin::NumberCheck check{.auto_numbering = typed.empty(),
                                      .code = "PF",
                                      .typed = typed,
                                      .boxes = tarvin::DateBoxesOf(day),
                                      .date = day,
                                      .taken = DocumentNumberTaken()};
      const tarvin::CheckedDocNumber checked =
          tarvin::CheckDocNumber(check, {YearHeaders(area, day), Scratch(), Password(), true});
      EXPECT_EQ(rt::GbkToUtf8(checked.refusal), "") << typed;
      return checked.number;
    };
    return {"business documents",
            [=](const rt::DateTime& day) { return executed_under(day, "PF" + DateText(day) + "t2"); },
            [this, area, customer](const rt::DateTime& day, const std::string& number) {
              tarvin::PostingDocument sale;
              sale.type = tarvin::doc_type::kWholesale;
              sale.date = day;
              sale.boxes = tarvin::DateBoxesOf(day);
              sale.number = number;
              sale.party = customer.name;
              sale.party_code = customer.code;
              sale.warehouse = "主仓库";
              sale.warehouse_code = "401";
              sale.discount = "1";
              sale.subtotal = "120";
              sale.amounts = {120, 120, 0, 0, 0, 0};
              sale.lines = {testing_support::PlainDocLine("A001", "衬衫", 1, 120)};
              testing_support::StoreExecutedDocuments(area, tarvin::YearLetters(day.Year()), Password(),
                                                      {sale});
            },
            [=](const rt::DateTime& day) { return executed_under(day, ""); }};
  }

  // Purchases kept as drafts in the purchase area, whose year holds no executed document: the draft
  // line entry stores first, under the number typed or NextDraftNumber's.
  Numbering Drafts() {
    const std::string area = Context().purchase_folder;
    const std::string drafts = rt::JoinPath(area, "lszdt.edb");
    return {"drafts",
            [this](const rt::DateTime& day) {
              const std::string typed = "CG" + DateText(day) + "t2";
              EXPECT_FALSE(DocumentNumberTaken()(typed).held) << typed;
              return typed;
            },
            [this, drafts](const rt::DateTime& day, const std::string& number) {
              tarvin::DocHeader header;
              header.type_index = "0";
              header.party = "默认";
              header.warehouse = "主仓库";
              header.warehouse_code = "401";
              header.maker = "管理员";
              header.discount = "1";
              header.date = day.ToDateText();
              header.freight = " ";
              tarvin::DraftValues values;
              values.date = day;
              values.header = tarvin::BuildDocHeaderText(header);
              values.party = header.party;
              EXPECT_TRUE(tarvin::AddDraftRecord(drafts, Password(), number, values)) << number;
            },
            [this, area, drafts](const rt::DateTime& day) {
              std::string refusal;
              const std::optional<std::string> number =
                  tarvin::NextDraftNumber({{drafts, Scratch(), Password(), false},
                                           {YearHeaders(area, day), Scratch(), Password(), true},
                                           "CG",
                                           tarvin::DateBoxesOf(day),
                                           day,
                                           DocumentNumberTaken()},
                                          &refusal);
              EXPECT_EQ(rt::GbkToUtf8(refusal), "");
              return number.value_or("");
            }};
  }

  // Expense claims (日常报销) saved as the finance window saves them, its date boxes unpadded.
  Numbering FinanceDocuments() {
    std::vector<std::string> expenses;
    EXPECT_TRUE(tarvin::DetailAccounts(rt::JoinPath(Context().accounting_folder, "dlkm.edb"), Password(),
                                       "管理费用", expenses));
    EXPECT_FALSE(expenses.empty());
    const std::string expense = expenses.empty() ? std::string() : expenses.front();
    constexpr int kType = tarvin::fin_type::k日常报销;
    return {"finance documents", [](const rt::DateTime& day) { return "TX" + DateText(day) + "t2"; },
            [this, expense](const rt::DateTime& day, const std::string& number) {
              tarvin::FinanceDocument d;
              d.type_index = kType;
              d.type_text = tarvin::FinanceTypeItems()[kType];
              d.year = std::to_string(day.Year());
              d.month = std::to_string(day.Month());
              d.day = std::to_string(day.Day());
              d.date = day;
              d.number = number;
              d.name = expense;
              d.amount = "10";
              d.fund_type = 0;
              d.maker = "管理员";
              const tarvin::FinanceSaveResult saved =
                  testing_support::SaveFinanceAsTheWindowSaves(Context(), d, "管理员");
              EXPECT_TRUE(saved.ok) << number << " "
                                    << rt::GbkToUtf8(saved.messages.empty() ? rt::TableLastError()
                                                                            : saved.messages[0].text);
            },
            [this](const rt::DateTime& day) {
              const std::string year = std::to_string(day.Year());
              const tarvin::FinanceDocumentsModule module(Context());
              const int serial = tarvin::FinanceDocNumber(module.SavePaths(year).year_table, Password(), day);
              return serial == 0 ? std::string()
                                 : tarvin::FinanceDocNumberText(kType, year, std::to_string(day.Month()),
                                                                std::to_string(day.Day()), serial);
            }};
  }

  // Top-ups of two customers' cards, taken in turn: a day's serial counts across customers. Card
  // receipts are never typed; the number is the one the receipt writes.
  Numbering CardReceipts() {
    std::vector<tarvin::KeyRef> holders;
    for (const char* card : {"K8601", "K8602"}) {
      holders.push_back(NewCustomer());
      const tarvin::CardResult opened = tarvin::CardOpen(
          *customers_module_, {holders.back().code, card, holders.back().name, "6543", "100"},
          rt::DateTime::FromParts(kYear, 3, 5));
      EXPECT_EQ(opened.outcome, tarvin::CardOutcome::kDone) << rt::GbkToUtf8(opened.error);
    }
    const auto receipts = std::make_shared<std::size_t>(0);
    const auto holder = [holders, receipts] { return holders[*receipts % holders.size()]; };
    return {"card receipts", [](const rt::DateTime&) { return std::string(); },
            [this, holder, receipts](const rt::DateTime& day, const std::string& number) {
              const tarvin::KeyRef customer = holder();
              const tarvin::CardResult received =
                  tarvin::CardTopUp(*customers_module_, customer.code, customer.name, 50, day);
              EXPECT_EQ(received.outcome, tarvin::CardOutcome::kDone) << rt::GbkToUtf8(received.error);
              EXPECT_EQ(received.document_number, number);
              ++*receipts;
            },
            [this, holder](const rt::DateTime& day) {
              const std::string path =
                  tarvin::CardDocumentTablePath(customers_module_->GoodsFolder(), day.Year());
              rt::TableFile table;
              EXPECT_TRUE(table.Open(path, Password()));
              return tarvin::CardSerialNext(table, tarvin::kCardNumberPrefix, holder().code, day).text;
            }};
  }

  // The month's voucher numbers of the sales, finance documents, card receipts and payroll (the
  // vouchers the routines above made among them): a 第号 typed in the voucher window one past the
  // number the month would give, then the writers' own, each voucher saved as the window saves it.
  Numbering Vouchers() {
    const auto month_next = [this](const rt::DateTime& day) {
      rt::TableFile vouchers;
      EXPECT_TRUE(books_->OpenAccountingTable(rt::JoinPath(Context().accounting_folder, "pz.edb"), vouchers));
      return tarvin::NextVoucherNumber(vouchers, day.Year(), day.Month());
    };
    return {"vouchers",
            [=](const rt::DateTime& day) {
              return std::to_string(day.Month()) + "-" + std::to_string(month_next(day) + 1);
            },
            [this](const rt::DateTime& day, const std::string& number) {
              const int voucher = std::stoi(number.substr(number.find('-') + 1));
              window_vouchers_->Line({day.Year(), day.Month(), voucher}, day.Day(), "现金", "", 10, 0, "真",
                                     "收款");
            },
            [=](const rt::DateTime& day) {
              return std::to_string(day.Month()) + "-" + std::to_string(month_next(day));
            }};
  }

  // The routines on the shop's first day, each with what it needs made by the windows' routines.
  std::vector<Numbering> Routines() {
    customers_module_ = std::make_unique<tarvin::CustomerModule>(Context());
    books_ = std::make_unique<tarvin::AccountingModule>(Context());
    window_vouchers_ = std::make_unique<accounting_test::WindowVouchers>(*books_, "实收资本", "假");
    return {BusinessDocuments(NewCustomer()), Drafts(), FinanceDocuments(), CardReceipts(), Vouchers()};
  }

  int customers_ = 0;
  std::unique_ptr<tarvin::CustomerModule> customers_module_;
  std::unique_ptr<tarvin::AccountingModule> books_;
  std::unique_ptr<accounting_test::WindowVouchers> window_vouchers_;
};

TEST_F(NumberingSweep, NoNumberTwiceAndEachAfterTheHighestOfItsScope) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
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
          ASSERT_NO_FATAL_FAILURE(routine.store(day, last));
        }
        for (int n = 0; n < 2; ++n) {
          const std::string number = routine.next(day);
          ASSERT_FALSE(number.empty());
          EXPECT_TRUE(given.insert(number).second) << number << " given twice";
          // The serial after the highest of the day (the month for vouchers), typed ones included.
          EXPECT_EQ(SerialOf(number), (last.empty() ? 0 : SerialOf(last)) + 1) << number << " after " << last;
          if (number.find('t') != std::string::npos)
            EXPECT_NE(number.find(DateText(day) + "t"), std::string::npos) << number;
          ASSERT_NO_FATAL_FAILURE(routine.store(day, number));
          last = number;
        }
      }
    }
  }
}

}  // namespace
