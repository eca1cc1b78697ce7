/*
 * Exercises adding, modifying and deleting suppliers and other receivables, and how each write
 * keeps the party's record and its detail account in the chart together. Most tests run the same
 * steps for both kinds, one after the other in the same folder, and compare whole tables before
 * and after to show that a refused or failed write left nothing behind. A party is tied to its
 * account, voucher lines, opening balances and contact data by name, so renames and deletes are
 * followed into those tables. The texts a write returns as stored serve as the loaded texts of the
 * next modify. The last two tests put customers through the same rules by their own functions.
 */
#include "parties/party_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "accounting/chart/account_chart.h"
#include "accounting/chart_writers.h"
#include "accounting/ledgers/ledger_books.h"
#include "core/key_change.h"
#include "core/read_result.h"
#include "parties/customer_records.h"
#include "parties_fixture.h"
#include "runtime/files/files.h"
#include "runtime/text/text.h"
#include "support/settled_detail.h"

namespace {

using parties_test::TableTexts;
using tarvin::PartyKind;
using tarvin::PartyOutcome;
using tarvin::PartyTexts;
using tarvin::PartyWriteStep;

// Both kinds go through the same functions, but their records have different fields, so the
// helpers here hide where a value stands.
class PartyRecordsTest : public parties_test::PartiesFixture {
 protected:
  std::string Table(PartyKind kind) const { return tarvin::PartyTableOf(module, kind); }
  // A party of either kind: number, name and balance in their places.
  static PartyTexts Party(PartyKind kind, const std::string& number, const std::string& name,
                          const std::string& balance) {
    // Counted from 0, the balance stands at place 6 for a supplier and at 5 for an other
    // receivable; number and name come first in both.
    if (kind == PartyKind::kSuppliers)
      return {number, name, "gy", "钱经理", "0571", "", balance, "工业路", "服装\\男装"};
    return {number, name, "0571", "wq", "", balance};
  }
  static constexpr PartyKind kKinds[] = {PartyKind::kSuppliers, PartyKind::kOtherReceivables};
};

TEST_F(PartyRecordsTest, AnAddStoresThePartyAndItsDetailAccountOrNothing) {
  // The second kind reuses the first one's numbers and names. That works because each kind has its
  // own table and its own general account, and both are unique only within these.
  for (const PartyKind kind : kKinds) {
    const tarvin::PartyResult added = tarvin::PartyAdd(module, kind, Party(kind, "900001", "华丰", "150.5"));
    ASSERT_EQ(added.outcome, PartyOutcome::kDone);
    EXPECT_EQ(added.stored[1], "华丰");
    // Only a supplier's detail account carries the balance, here 150.5. The account of an other
    // receivable starts at 0 although the party's own record holds 150.5.
    const std::vector<std::string> expected =
        kind == PartyKind::kSuppliers ? std::vector<std::string>{"", "", "应付账款", "华丰", "150.5", "假"}
                                      : std::vector<std::string>{"", "", "其他应收款", "华丰", "0", "真"};
    EXPECT_EQ(Texts(Accounts()).back(), expected);
    // A number that is no figure, for the cases below that put blanks around it.
    ASSERT_EQ(tarvin::PartyAdd(module, kind, Party(kind, "S1", "远东", "0")).outcome, PartyOutcome::kDone);
    // Taken after both adds and compared once at the end, so these snapshots cover all the
    // refusals and the failed writes that follow.
    const auto accounts = Texts(Accounts());
    const auto parties = Texts(Table(kind));
    // Each case breaks a single rule and keeps its other texts free of clashes, so the outcome
    // shows which check refused it: 900001 comes with the unused name 华丰二, and the taken name 华丰
    // with the unused number 900002.
    const struct {
      PartyTexts texts;
      PartyOutcome outcome;
    } refused[] = {
        {Party(kind, "900002", "", "0"), PartyOutcome::kEmptyName},
        // no number: documents made with it post as a walk-in's, as "默认" would
        {Party(kind, "", "新华", "0"), PartyOutcome::kEmptyName},
        {Party(kind, "  ", "新华", "0"), PartyOutcome::kEmptyName},
        {Party(kind, "900001", "华丰二", "0"), PartyOutcome::kNumberTaken},
        // a number that is no figure, blanks at its ends: it lists as S1
        {Party(kind, "S1 ", "远东二", "0"), PartyOutcome::kNumberTaken},
        {Party(kind, " S1", "远东二", "0"), PartyOutcome::kNumberTaken},
        {Party(kind, "900002", "华丰", "0"), PartyOutcome::kNameTaken},
        // "默认" stands for no party in the documents and their ledger rows
        {Party(kind, "900002", "默认", "0"), PartyOutcome::kReservedName},
        {Party(kind, "默认", "新华", "0"), PartyOutcome::kReservedName},
    };
    for (const auto& c : refused) EXPECT_EQ(tarvin::PartyAdd(module, kind, c.texts).outcome, c.outcome);
    // A modify to that number, as spelt, is refused too, and so is one to no number.
    for (const char* number : {"S1 ", " S1", "", " "}) {
      // Only the number differs from the stored texts. The two spellings of S1 clash with 远东, and
      // the two blank ones count as a missing number, which is reported as kEmptyName.
      PartyTexts taken = added.stored;
      taken[0] = number;
      EXPECT_EQ(tarvin::PartyModify(module, kind, added.stored, taken).outcome,
                rt::IsBlank(number) ? PartyOutcome::kEmptyName : PartyOutcome::kNumberTaken)
          << number;
    }
    // The step argument makes the add fail at that write. Whether the party table or the detail
    // account fails, neither may keep a trace of 新华.
    for (const PartyWriteStep step : {PartyWriteStep::kPartyTable, PartyWriteStep::kDetailAccount})
      EXPECT_EQ(tarvin::PartyAdd(module, kind, Party(kind, "900002", "新华", "0"), step).outcome,
                PartyOutcome::kWriteFailed);
    EXPECT_EQ(Texts(Table(kind)), parties);
    EXPECT_EQ(Texts(Accounts()), accounts);
  }
}

// The balance is checked before anything is written, on an add and on a modify alike, and what
// gets stored is the plain number rather than the typed text.
TEST_F(PartyRecordsTest, ATypedBalanceIsStoredAsItsNumberOrRefusedWithNothingWritten) {
  for (const PartyKind kind : kKinds) {
    // Places in PartyTexts, counted from 0.
    const int balance = kind == PartyKind::kSuppliers ? 6 : 5;
    const auto parties = Texts(Table(kind));
    const auto accounts = Texts(Accounts());
    // 1,20 has its comma in no thousands place, and 100元 ends in something that is no digit.
    // 33.333 is a proper number with one decimal too many, so it gets a message of its own.
    for (const char* typed : {"abc", "1,20", "100元", "33.333"}) {
      SCOPED_TRACE(typed);
      const tarvin::PartyResult refused =
          tarvin::PartyAdd(module, kind, Party(kind, "900001", "华丰", typed));
      EXPECT_EQ(refused.outcome, PartyOutcome::kBadFigure);
      EXPECT_EQ(tarvin::MessageOf(refused, tarvin::PartyOperation::kAdd, kind).text,
                std::string(typed) == "33.333" ? "挂账金额：金额最多两位小数，请重新输入"
                                               : "挂账金额：金额格式错误，请重新输入");
      // Compared after each typed text, so a leftover is reported under the text that caused it.
      EXPECT_EQ(Texts(Table(kind)), parties);
      EXPECT_EQ(Texts(Accounts()), accounts);
    }
    // The balance is a text every reader takes with the stored-text rule: "1,200" would be 1.
    const tarvin::PartyResult added = tarvin::PartyAdd(module, kind, Party(kind, "900001", "华丰", "1,200"));
    ASSERT_EQ(added.outcome, PartyOutcome::kDone);
    EXPECT_EQ(added.stored[static_cast<std::size_t>(balance)], "1200");
    // The account of an other receivable does not carry the balance, so there is nothing to
    // compare for that kind.
    if (kind == PartyKind::kSuppliers) EXPECT_EQ(Texts(Accounts()).back()[4], "1200");
    PartyTexts edited = added.stored;
    // Full-width digits and a thousands comma together: both are read, and 2000.5 is stored.
    edited[static_cast<std::size_t>(balance)] = "２,０００.５";
    const tarvin::PartyResult modified = tarvin::PartyModify(module, kind, added.stored, edited);
    ASSERT_EQ(modified.outcome, PartyOutcome::kDone);
    EXPECT_EQ(modified.stored[static_cast<std::size_t>(balance)], "2000.5");
    edited = modified.stored;
    edited[static_cast<std::size_t>(balance)] = "两千";
    EXPECT_EQ(tarvin::PartyModify(module, kind, modified.stored, edited).outcome, PartyOutcome::kBadFigure);
  }
}

// The number box keeps every key: a number typed as a figure in another form is keyed by its
// digits, so it cannot stand beside the same number in plain digits; other texts stay as typed.
TEST_F(PartyRecordsTest, ANumberTypedAsAFigureIsKeyedByItsDigits) {
  for (const PartyKind kind : kKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    // A figure loses its commas and full-width forms but not its leading zeros, so 0014 stays as
    // it is. The cases around 2147483647 show that the digits are handled as text and not squeezed
    // through an int. The last one comes down to 20 digits and still fits.
    const struct {
      const char* typed;
      const char* stored;
    } cases[] = {{"９０００１２", "900012"},
                 {"900,013", "900013"},
                 {"0014", "0014"},
                 {"A-15", "A-15"},
                 {"２，１４７，４８３，６４７", "2147483647"},
                 {"2,147,483,648", "2147483648"},
                 {"１２，３４５，６７８，９０１，２３４，５６７，８９０", "12345678901234567890"}};
    // Gives each party a name of its own (华丰1, 华丰2 and so on), so that a refusal could only come
    // from the number.
    int n = 0;
    for (const auto& c : cases) {
      const tarvin::PartyResult added =
          tarvin::PartyAdd(module, kind, Party(kind, c.typed, "华丰" + std::to_string(++n), "0"));
      ASSERT_EQ(added.outcome, PartyOutcome::kDone) << c.typed;
      EXPECT_EQ(added.stored[0], c.stored);
    }
    // Clashes with the first case, which was typed in full-width digits and stored as 900012.
    EXPECT_EQ(tarvin::PartyAdd(module, kind, Party(kind, "900012", "新华", "0")).outcome,
              PartyOutcome::kNumberTaken);
    // Past an int's range too: one number in any form is one key.
    EXPECT_EQ(tarvin::PartyAdd(module, kind, Party(kind, "２１４７４８３６４８", "新华", "0")).outcome,
              PartyOutcome::kNumberTaken);
    // Its digits, not what was typed, are measured against the field.
    EXPECT_EQ(tarvin::PartyAdd(module, kind, Party(kind, "123,456,789,012,345,678,901", "新华", "0")).outcome,
              PartyOutcome::kTooLong);
    const tarvin::PartyResult first = tarvin::PartyAdd(module, kind, Party(kind, "900020", "新华", "0"));
    ASSERT_EQ(first.outcome, PartyOutcome::kDone);
    PartyTexts edited = first.stored;
    // Full-width 900013 meets the party typed as 900,013, since both come down to the same key.
    edited[0] = "９０００１３";
    EXPECT_EQ(tarvin::PartyModify(module, kind, first.stored, edited).outcome, PartyOutcome::kNumberTaken);
    // 900021 is free, so the modify goes through and stores the plain digits.
    edited[0] = "９０００２１";
    const tarvin::PartyResult renumbered = tarvin::PartyModify(module, kind, first.stored, edited);
    ASSERT_EQ(renumbered.outcome, PartyOutcome::kDone);
    EXPECT_EQ(renumbered.stored[0], "900021");
  }
}

// The ledgers find a detail account's lines and opening balances, and the opening window its
// contact data, by the account's name: they follow a rename, unless the write fails. The same
// name under another account (a customer 华丰) is another detail and keeps its name.
TEST_F(PartyRecordsTest, ARenameTakesTheDetailsLinesBalancesAndContactDataAlong) {
  for (const PartyKind kind : kKinds) {
    const std::string account(tarvin::RulesOf(kind).general_account);
    SCOPED_TRACE(account);
    const std::string number = kind == PartyKind::kSuppliers ? "900001" : "700001";
    const tarvin::PartyResult added = tarvin::PartyAdd(module, kind, Party(kind, number, "华丰", "0"));
    ASSERT_EQ(added.outcome, PartyOutcome::kDone);
    // The same name is booked under two general accounts. A rename that matched the name alone
    // would change the customer's detail as well.
    BookDetail(account, "华丰");
    BookDetail("应收账款", "华丰");
    // Each table's last name under this account, then the customer's (the contact data keep one
    // record per account and name, so the customer's may stand before this account's).
    const auto booked = [&] {
      // One pair per book table: the last name found under this account, then the last one under
      // 应收账款. Later records overwrite earlier ones, so in the second round the names just booked
      // count and not those left by the first.
      std::vector<std::vector<std::string>> last;
      for (const auto& [path, name_field] : BookTables()) {
        const parties_test::TableTexts texts = Texts(path);
        // The first row of the texts holds the field names. The place is looked up there because
        // the three tables order their fields differently.
        const auto field = [&](const std::string& name) {
          return static_cast<std::size_t>(std::find(texts[0].begin(), texts[0].end(), name) -
                                          texts[0].begin());
        };
        std::vector<std::string>& names = last.emplace_back(2);
        for (std::size_t r = 1; r < texts.size(); ++r) {
          const std::string& general = texts[r][field("总账科目")];
          if (general == account) names[0] = texts[r][field(name_field)];
          if (general == "应收账款") names[1] = texts[r][field(name_field)];
        }
      }
      return last;
    };
    const std::vector<std::vector<std::string>> old_names(3, {"华丰", "华丰"});
    // In each of the three tables only the first of the pair changes; the customer's 华丰 stays.
    const std::vector<std::vector<std::string>> new_names(3, {"华丰服饰", "华丰"});
    PartyTexts edited = added.stored;
    edited[1] = "华丰服饰";
    // The rename is made to fail at the detail account. Lines, opening balances and contact data
    // must then still carry the old name, or the ledgers would no longer find them under the
    // account.
    EXPECT_EQ(tarvin::PartyModify(module, kind, added.stored, edited, PartyWriteStep::kDetailAccount).outcome,
              PartyOutcome::kWriteFailed);
    EXPECT_EQ(booked(), old_names);
    const tarvin::PartyResult renamed = tarvin::PartyModify(module, kind, added.stored, edited);
    ASSERT_EQ(renamed.outcome, PartyOutcome::kDone);
    EXPECT_EQ(booked(), new_names);
    // Another field changed leaves the books alone.
    edited = renamed.stored;
    // Place 2 is neither number, name nor balance for either kind.
    edited[2] = "0572";
    ASSERT_EQ(tarvin::PartyModify(module, kind, renamed.stored, edited).outcome, PartyOutcome::kDone);
    EXPECT_EQ(booked(), new_names);
  }
}

// A modify writes what the person changed, not the whole record as it was loaded. Figures posted
// in between would otherwise be set back to their old values.
TEST_F(PartyRecordsTest, AModifyKeepsPostedValuesAndRenamesTheAccount) {
  for (const PartyKind kind : kKinds) {
    ASSERT_EQ(tarvin::PartyAdd(module, kind, Party(kind, "900001", "华丰", "100")).outcome,
              PartyOutcome::kDone);
    ASSERT_EQ(tarvin::PartyAdd(module, kind, Party(kind, "900002", "新华", "0")).outcome,
              PartyOutcome::kDone);
    // The texts as a window read them before the posting: the balance is still 100 and there is no
    // last document.
    const PartyTexts loaded = Party(kind, "900001", "华丰", "100");
    // A posting since the grid was filled.
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Table(kind), Password()));
    // Record 1 is 900001, the first party added to its table.
    ASSERT_TRUE(table.Goto(1));
    // The layout counts fields from 1, as the table's write does, while the texts count from 0;
    // hence the - 1 in the checks below.
    const int balance = tarvin::LayoutOf(kind).balance_field;
    const int last = tarvin::LayoutOf(kind).last_document_field;
    ASSERT_TRUE(table.Write({{balance, rt::Value("260")}, {last, rt::Value("CG0007")}}));
    table.Close();

    // Only the name is edited. The balance still reads 100, the same as loaded, so it counts as
    // untouched.
    PartyTexts edited = loaded;
    edited[1] = "华丰服饰";
    const tarvin::PartyResult result = tarvin::PartyModify(module, kind, loaded, edited);
    ASSERT_EQ(result.outcome, PartyOutcome::kDone);
    // The posted 260 survives, not the 100 the edit carried along.
    EXPECT_EQ(result.stored[static_cast<std::size_t>(balance - 1)], "260");
    EXPECT_EQ(result.stored[static_cast<std::size_t>(last - 1)], "CG0007");
    // Both kinds share one chart table. The two suppliers took records 1 and 2, so the first other
    // receivable's account is record 3.
    EXPECT_EQ(FieldOf(Accounts(), kind == PartyKind::kSuppliers ? 1 : 3, "明细科目"), "华丰服饰");
    if (kind == PartyKind::kSuppliers) {
      // The supplier's account takes the balance from the stored record, 260, and not from the
      // loaded texts.
      EXPECT_EQ(FieldOf(Accounts(), 1, "挂账金额"), "260");
    }

    const auto before = Texts(Table(kind));
    // Each attempt starts again from the stored texts, so one wrong field at a time decides the
    // outcome.
    PartyTexts taken = result.stored;
    taken[0] = "900002";
    EXPECT_EQ(tarvin::PartyModify(module, kind, result.stored, taken).outcome, PartyOutcome::kNumberTaken);
    taken = result.stored;
    taken[1] = "新华";
    EXPECT_EQ(tarvin::PartyModify(module, kind, result.stored, taken).outcome, PartyOutcome::kNameTaken);
    taken = result.stored;
    taken[1] = "默认";
    EXPECT_EQ(tarvin::PartyModify(module, kind, result.stored, taken).outcome, PartyOutcome::kReservedName);
    EXPECT_EQ(Texts(Table(kind)), before);
  }
  EXPECT_EQ(
      tarvin::MessageOf(PartyOutcome::kDone, tarvin::PartyOperation::kModify, PartyKind::kOtherReceivables)
          .text,
      "完成！");
}

// A party that is owed or owes, or whose detail account has voucher lines, an opening amount or a
// balance, keeps its record and account, and the box says what holds it; a failed write changes
// nothing; one nothing holds goes with its account and its contact data.
TEST_F(PartyRecordsTest, ADeleteIsRefusedWhileAHolderKeepsItAndAFailureChangesNothing) {
  for (const PartyKind kind : kKinds) {
    const std::string account(tarvin::RulesOf(kind).general_account);
    SCOPED_TRACE(account);
    const std::string label = kind == PartyKind::kSuppliers ? "供应商" : "其他应收款";
    // 华丰 is held by its own balance of 5, 新华 by the voucher line of 10 that BookDetail writes, and
    // 丰泽 by its opening of 80. Each party has one reason for the refusal, and the message must
    // name that one.
    ASSERT_EQ(tarvin::PartyAdd(module, kind, Party(kind, "900001", "华丰", "5")).outcome,
              PartyOutcome::kDone);
    ASSERT_EQ(tarvin::PartyAdd(module, kind, Party(kind, "900002", "新华", "0")).outcome,
              PartyOutcome::kDone);
    BookDetail(account, "新华");
    ASSERT_EQ(tarvin::PartyAdd(module, kind, Party(kind, "900003", "丰泽", "0")).outcome,
              PartyOutcome::kDone);
    // 丰泽's opening of 80 as 上年初始化's 上明 tab stores it.
    ASSERT_TRUE(tarvin::StoreOpeningFigures(
        tarvin::AccountingModule(context), rt::JoinPath(module.AccountingFolder(), "mxbb.edb"),
        tarvin::OpeningForm::kDetailBalance, {2024, 12, account, "丰泽", 0, 0, 80, "假"}));
    // The state with the three held parties. The delete of a fourth party further down has to lead
    // back to exactly this.
    const auto parties = Texts(Table(kind));
    const auto accounts = Texts(Accounts());
    const struct {
      const char* number;
      std::string said;
    } held[] = {
        {"900001", "发现" + label + "“华丰”有挂账金额，不能删除\n请先在" + label + "设置中将挂账金额改为0"},
        {"900002", label + "“新华”的明细科目" + account + "\\新华尚有余额10，不能删除\n请先结清余额后再删除"},
        {"900003", "发现" + label + "“丰泽”的明细科目" + account +
                       "\\丰泽已有余额数据且金额不为0，不能删除\n请先在上年初始化中将其余额改为0"},
    };
    for (const auto& c : held) {
      const tarvin::PartyResult result = tarvin::PartyDelete(module, kind, c.number);
      EXPECT_EQ(result.outcome, PartyOutcome::kHeld) << c.number;
      EXPECT_EQ(tarvin::MessageOf(result, tarvin::PartyOperation::kDelete, kind).text, c.said);
    }
    // Zero balance, no voucher line and no opening amount: contact data alone do not hold a party.
    ASSERT_EQ(tarvin::PartyAdd(module, kind, Party(kind, "900004", "远洋", "0")).outcome,
              PartyOutcome::kDone);
    {
      // Only the contact data the opening window keeps names it, as its 往来单位信息设置 saves it.
      tarvin::CounterpartyInfo info{};
      info[0] = account;
      info[2] = "远洋";
      ASSERT_TRUE(tarvin::SaveCounterparty(tarvin::AccountingModule(context), info));
    }
    // A second snapshot, now with 远洋. The failed deletes are compared with this one, the
    // successful delete with the earlier one.
    const auto with_fourth = Texts(Table(kind));
    const auto accounts_with_fourth = Texts(Accounts());
    // A failure at either write must leave both the party and its account in place, never one
    // without the other.
    for (const PartyWriteStep step : {PartyWriteStep::kPartyTable, PartyWriteStep::kDetailAccount})
      EXPECT_EQ(tarvin::PartyDelete(module, kind, "900004", step).outcome, PartyOutcome::kWriteFailed);
    EXPECT_EQ(Texts(Table(kind)), with_fourth);
    EXPECT_EQ(Texts(Accounts()), accounts_with_fourth);
    EXPECT_EQ(tarvin::PartyDelete(module, kind, "900004").outcome, PartyOutcome::kDone);
    EXPECT_EQ(Texts(Table(kind)), parties);
    EXPECT_EQ(Texts(Accounts()), accounts);
    // Place 2 is the 单位名称 that was saved through info[2] above. The first row holds the field
    // names and cannot match.
    for (const auto& row : Texts(rt::JoinPath(module.AccountingFolder(), "dwxx.edb")))
      EXPECT_NE(row[2], "远洋");
    // A number that no party has is reported as a failed write; there is no separate outcome for
    // it.
    EXPECT_EQ(tarvin::PartyDelete(module, kind, "900009").outcome, PartyOutcome::kWriteFailed);
  }
}

// A settled party deleted leaves its detail in the books as history, which keeps its name from a
// new party and from another party's rename, each box saying which deleted record keeps it. Its
// record gone, 科目设置 renames the kept detail with its lines (the ledger lists it under the new
// name), and the name is given again; a living party's detail stays its window's.
TEST_F(PartyRecordsTest, ADeletedPartysKeptNameIsFreedByRenamingItsDetailInTheChart) {
  const tarvin::AccountingModule books(context);
  // What one kind of party needs for the shared steps below. The functions add and rename return
  // the text of the message box, or an empty text when the write was done, so one comparison
  // checks success and wording alike.
  struct Kind {
    const char* account;
    const char* label;
    const char* side;
    std::function<std::string(const std::string& number, const std::string& name)> add;
    std::function<std::string(const std::string& number, const std::string& to)> rename;
    std::function<bool(const std::string& number)> remove;
  };
  // Reads the stored customer first, so that the modify differs from the record in its name only.
  const auto customer_rename = [this](const std::string& number, const std::string& to) {
    tarvin::CustomerTexts loaded;
    EXPECT_TRUE(tarvin::ReadStoredCustomer(module, number, loaded)) << number;
    tarvin::CustomerTexts edited = loaded;
    edited[tarvin::customer_field::k单位名称 - 1] = to;
    const tarvin::CustomerResult result =
        tarvin::CustomerModify(module, loaded, edited, {loaded[tarvin::customer_field::k折扣 - 1], "否"});
    return result.outcome == tarvin::CustomerOutcome::kDone
               ? std::string()
               : tarvin::MessageOf(result, tarvin::CustomerOperation::kModify).text;
  };
  // Builds the add and the rename for one kind. Both capture the kind by value because they are
  // called long after this function has returned.
  const auto party = [this](PartyKind kind) {
    return std::pair{[this, kind](const std::string& number, const std::string& name) {
                       const tarvin::PartyResult result =
                           tarvin::PartyAdd(module, kind, Party(kind, number, name, "0"));
                       return result.outcome == PartyOutcome::kDone
                                  ? std::string()
                                  : tarvin::MessageOf(result, tarvin::PartyOperation::kAdd, kind).text;
                     },
                     [this, kind](const std::string& number, const std::string& to) {
                       const TableTexts stored = Texts(Table(kind));
                       PartyTexts loaded;
                       // Finds the party by its number in the first column; row 0 holds the field
                       // names.
                       for (std::size_t r = 1; r < stored.size(); ++r)
                         if (stored[r][0] == number) loaded = stored[r];
                       PartyTexts edited = loaded;
                       edited[1] = to;
                       const tarvin::PartyResult result = tarvin::PartyModify(module, kind, loaded, edited);
                       return result.outcome == PartyOutcome::kDone
                                  ? std::string()
                                  : tarvin::MessageOf(result, tarvin::PartyOperation::kModify, kind).text;
                     }};
  };
  const auto [supplier_add, supplier_rename] = party(PartyKind::kSuppliers);
  const auto [other_add, other_rename] = party(PartyKind::kOtherReceivables);
  // Customers go through their own functions and the other two through the shared ones, yet all
  // must say the same. The label is the word the messages use for the party; for other receivables
  // it equals the account's name.
  const Kind kinds[] = {
      {"应收账款", "客户", "真",
       [this](const std::string& number, const std::string& name) {
         const tarvin::CustomerResult result =
             tarvin::CustomerAdd(module, parties_test::CustomerOf({number, name, name, "普通"}), {"1", "否"});
         return result.outcome == tarvin::CustomerOutcome::kDone
                    ? std::string()
                    : tarvin::MessageOf(result, tarvin::CustomerOperation::kAdd).text;
       },
       customer_rename,
       [this](const std::string& number) {
         return tarvin::CustomerDelete(module, number).outcome == tarvin::CustomerOutcome::kDone;
       }},
      {"应付账款", "供应商", "假", supplier_add, supplier_rename,
       [this](const std::string& number) {
         return tarvin::PartyDelete(module, PartyKind::kSuppliers, number).outcome == PartyOutcome::kDone;
       }},
      {"其他应收款", "其他应收款", "真", other_add, other_rename,
       [this](const std::string& number) {
         return tarvin::PartyDelete(module, PartyKind::kOtherReceivables, number).outcome ==
                PartyOutcome::kDone;
       }},
  };
  for (const Kind& kind : kinds) {
    const std::string account = kind.account;
    const std::string label = kind.label;
    // The general account has to stand in the chart as a three-column account before its details
    // can be renamed there.
    accounting_test::AddAccount(books, account, kind.side, tarvin::kThreeColumnAccount);
    // 吴用 will be deleted and leave its detail behind; 李明 stays and later tries to take over that
    // name.
    ASSERT_EQ(kind.add("1", "吴用"), "") << account;
    ASSERT_EQ(kind.add("2", "李明"), "") << account;
    // The booked amounts settle each other, so no balance holds 吴用 and the delete below goes
    // through, while the lines stay in the books.
    testing_support::BookSettledDetail(books, account, "吴用", 50);
    ASSERT_TRUE(kind.remove("1")) << account;

    // The add and the rename share this beginning and the way forward; only the middle differs.
    // For a customer it reads 新客户不能使用这个名称 on an add and 客户不能改用这个名称 on a rename.
    const std::string kept = "明细科目" + account + "\\吴用是已删除" + label + "“吴用”留在账中的历史，";
    const std::string way = "\n" + std::string(tarvin::kKeptNameWayForward);
    EXPECT_EQ(kind.add("3", "吴用"), "名称重复，请修改\n" + kept + "新" + label + "不能使用这个名称" + way);
    EXPECT_EQ(kind.rename("2", "吴用"), "名称重复，请修改\n" + kept + label + "不能改用这个名称" + way);
    // A living party's detail is renamed in its own window.
    EXPECT_EQ(tarvin::RenameThreeColumnDetail(books, account, "李明", "李四").message,
              std::string(tarvin::kPartyDetailMessage));

    ASSERT_TRUE(tarvin::RenameThreeColumnDetail(books, account, "吴用", "吴用（旧）").done) << account;
    // Finding both lines under the new name shows that the rename took them along and did not just
    // change the chart.
    const tarvin::LedgerBook ledger = tarvin::ReadLedgerBook(
        books, tarvin::LedgerSource::kVoucherLines, {"2025", "1", "12"}, {account, "吴用（旧）", kind.side});
    ASSERT_TRUE(ledger.lines.has_value()) << account;
    EXPECT_EQ(ledger.lines->size(), 2u) << account;
    // The very add that was refused above, with the same number and name: the rename freed the
    // name, and the refusal had not used up the number.
    EXPECT_EQ(kind.add("3", "吴用"), "") << account;
    std::vector<std::string> details;
    ASSERT_TRUE(tarvin::ReadDetailNames(books, "slkm.edb", account, details));
    // The renamed detail keeps its place at the head of the list, and the new party gets a fresh
    // account at the end instead of taking over the old history.
    EXPECT_EQ(details, (std::vector<std::string>{"吴用（旧）", "李明", "吴用"})) << account;
  }
}

// A write of any party kind that meets an unreadable table (slkm.edb cut in half) says which table
// and why before its word, never a bare 添加失败 or 删除失败, and leaves every party table as it was:
// an add, a modify that renames (through the key holders) and one that does not, and a delete.
TEST_F(PartyRecordsTest, AFailedWriteSaysTheTableAndWhyAndWritesNothing) {
  AddLevel("普通", 1.0, "否");
  AddRegion(10001, "城东");
  const tarvin::CustomerResult customer =
      tarvin::CustomerAdd(module, parties_test::CustomerOf({"800001", "李明"}), {"1", "否"});
  ASSERT_EQ(customer.outcome, tarvin::CustomerOutcome::kDone);
  // The stored texts are kept because the modifies below must start from the record as it is.
  std::vector<std::pair<PartyKind, PartyTexts>> parties;
  for (const PartyKind kind : kKinds) {
    const tarvin::PartyResult added = tarvin::PartyAdd(module, kind, Party(kind, "900001", "华丰", "0"));
    ASSERT_EQ(added.outcome, PartyOutcome::kDone);
    parties.emplace_back(kind, added.stored);
  }
  const std::vector<std::string> tables = {Customers(), Table(PartyKind::kSuppliers),
                                           Table(PartyKind::kOtherReceivables)};
  // Read before the damage. Only the party tables are compared later, since the chart table itself
  // can no longer be read.
  std::vector<TableTexts> before;
  for (const std::string& table : tables) before.push_back(Texts(table));
  const std::filesystem::path accounts = rt::ToOsPath(Accounts());
  // Half a file still exists but cannot be read as a table, so each write meets a read error and
  // not a missing table.
  std::filesystem::resize_file(accounts, std::filesystem::file_size(accounts) / 2);

  using Op = tarvin::PartyOperation;
  // The write runs only when said is called, in the loop at the end, and its message comes back.
  // The word is what that message must end with.
  struct Case {
    std::string what;
    std::function<std::string()> said;
    std::string word;
  };
  std::vector<Case> cases;
  for (const auto& [kind, stored] : parties) {
    const auto said = [kind](const tarvin::PartyResult& r, Op op) {
      return tarvin::MessageOf(r, op, kind).text;
    };
    // Two modifies per party: a new name has to reach the books, while the new text at place 2
    // leaves them alone. Both must still report the damaged table.
    PartyTexts renamed = stored;
    renamed[1] = "华丰新";
    PartyTexts contact = stored;
    contact[2] = "newcode";
    const std::string name = kind == PartyKind::kSuppliers ? "suppliers " : "others ";
    // Everything is captured by value, because the texts and the kind belong to this round of the
    // loop and are gone when the case runs.
    cases.push_back(
        {name + "add",
         [=, this] { return said(PartyAdd(module, kind, Party(kind, "900002", "远东", "0")), Op::kAdd); },
         "添加失败"});
    cases.push_back({name + "rename",
                     [=, this] { return said(PartyModify(module, kind, stored, renamed), Op::kModify); },
                     "添加失败"});
    cases.push_back({name + "modify",
                     [=, this] { return said(PartyModify(module, kind, stored, contact), Op::kModify); },
                     "添加失败"});
    cases.push_back({name + "delete",
                     [=, this] { return said(PartyDelete(module, kind, "900001"), Op::kDelete); },
                     "删除失败"});
  }
  using COp = tarvin::CustomerOperation;
  tarvin::CustomerTexts renamed = customer.stored;
  renamed[1] = "李明明";
  tarvin::CustomerTexts contact = customer.stored;
  contact[6] = "人民路2号";
  // The customer was added with its level left blank, so both edits fill in the level listed at
  // the start, at place 3.
  for (tarvin::CustomerTexts* texts : {&renamed, &contact}) (*texts)[3] = "普通";
  cases.push_back({"customers add",
                   [this] {
                     return MessageOf(tarvin::CustomerAdd(
                                          module, parties_test::CustomerOf({"800002", "王芳"}), {"1", "否"}),
                                      COp::kAdd)
                         .text;
                   },
                   "添加失败"});
  // References are enough here: the customer and both edited texts live until the end of the test,
  // after the cases have run.
  cases.push_back({"customers rename",
                   [&] {
                     return MessageOf(tarvin::CustomerModify(module, customer.stored, renamed, {"1", "否"}),
                                      COp::kModify)
                         .text;
                   },
                   "添加失败"});
  cases.push_back({"customers modify",
                   [&] {
                     return MessageOf(tarvin::CustomerModify(module, customer.stored, contact, {"1", "否"}),
                                      COp::kModify)
                         .text;
                   },
                   "添加失败"});
  cases.push_back({"customers delete",
                   [this] { return MessageOf(tarvin::CustomerDelete(module, "800001"), COp::kDelete).text; },
                   "删除失败"});

  // The beginning of every expected message, up to the bracket that opens the reason.
  const std::string table = "无法读取 " + tarvin::ShownFileName(Accounts()) + "（";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = c.said();
    // Searching backwards from position 0 can match only at the very start, so this means the text
    // begins with the table's name.
    EXPECT_EQ(text.rfind(table, 0), 0u) << text;
    // The 4 are the bytes of the closing bracket and comma before the word. A message with an
    // empty reason would have exactly this length, so a longer one proves that a reason is given.
    EXPECT_GT(text.size(), table.size() + c.word.size() + 4) << "the engine's reason: " << text;
    // The minimum keeps the start of the cut inside the text when a message is shorter than the
    // word; the check then fails instead of throwing.
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), c.word.size())), c.word) << text;
    // Compared after each case, so a table that changed is reported with the write that changed
    // it.
    for (std::size_t t = 0; t < tables.size(); ++t) EXPECT_EQ(Texts(tables[t]), before[t]) << tables[t];
  }
}

}  // namespace
