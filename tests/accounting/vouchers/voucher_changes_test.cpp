/*
 * Checks that saving, modifying and deleting a voucher keep four tables in step: the voucher
 * table, the allocation table of a multi-column account, and the year and month copies. Most tests
 * start from the fixture's three March vouchers, place shares in a working table with Prepare,
 * call WriteVoucher or DeleteStoredVoucher, then read the tables back. A refused or failed write
 * must leave the tables' bytes unchanged. Records may lie out of number order in the file, so file
 * order and book order are checked separately.
 */
#include "accounting/vouchers/voucher_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/vouchers/voucher_report.h"
#include "core/read_result.h"
#include "core/table_schema.h"
#include "runtime/table/table_change.h"
#include "support/write_limits.h"
#include "voucher_fixture.h"

namespace {

using tarvin::VoucherDraft;
using tarvin::VoucherKey;
using tarvin::VoucherLineRecord;
using tarvin::VoucherWriteResult;
using vouchers_test::MultiColumn;
using vouchers_test::Plain;

// Starts each test with vouchers 1, 3 and 5 of March 2024, two lines each, in records 1 to 6.
// Number 3 has the multi-column line and so the allocation row. The gaps at 2, 4 and above 5 are
// the free numbers the tests save under, and the expected record positions depend on this layout.
class VoucherChangesTest : public vouchers_test::VoucherFixture {
 protected:
  VoucherChangesTest() {
    Store({2024, 3, 1}, {Plain(1, "现金", 80, 0), Plain(2, "银行存款", 0, 80)});
    Store({2024, 3, 3}, {MultiColumn(1, 100), Plain(2, "现金", 0, 100)});
    Store({2024, 3, 5}, {Plain(1, "现金", 10, 0), Plain(2, "银行存款", 0, 10)});
    // The copies are built after the vouchers are stored, so both begin with the same six lines as
    // the voucher table.
    EXPECT_TRUE(tarvin::BuildYearCopy(module, paths, 2024));
    EXPECT_TRUE(tarvin::BuildMonthCopy(module, paths, 3));
  }

  // Rows come back in record order, which shows where a write put each line.
  std::vector<std::vector<double>> Keys(const std::string& path) { return Rows(path, {"月", "号", "行次"}); }
  // The same in the books' order, as every reader meets them.
  std::vector<std::vector<double>> BookKeys(const std::string& path) {
    rt::TableFile table;
    EXPECT_TRUE(module.OpenAccountingTable(path, table)) << path;
    std::vector<std::vector<double>> rows;
    // A failed read becomes an empty list, so the caller's comparison reports it as a mismatch.
    for (const rt::FieldRow& row :
         table.ReadFields({"月", "号", "行次"}, tarvin::InBookOrder()).value_or(std::vector<rt::FieldRow>{}))
      rows.push_back({row.values[0].ToNumber(), row.values[1].ToNumber(), row.values[2].ToNumber()});
    return rows;
  }
};

TEST_F(VoucherChangesTest, RefusalsWriteNothing) {
  struct Case {
    std::string name;
    // Empty for a new voucher; otherwise the key the voucher is stored under, which may differ
    // from the key in the draft.
    std::optional<VoucherKey> old_key;
    VoucherDraft draft;
    bool prepare;  // the multi-column line's working row exists
    double wages;  // its shares: wages + 40 on 房租
    std::string message;
  };
  VoucherLineRecord no_account = Plain(2, "", 0, 30);
  // The direction is cleared along with the account, so the credit of 30 is all that marks this
  // line as filled in.
  no_account.方向.clear();
  std::vector<VoucherLineRecord> ten_accounts;
  // Ten different account names, since the refusal concerns the number of multi-column accounts in
  // one voucher.
  for (int n = 1; n <= 10; ++n) ten_accounts.push_back(MultiColumn(n, 1, "费用" + std::to_string(n)));
  const std::vector<VoucherLineRecord> balanced{MultiColumn(1, 100), Plain(2, "现金", 0, 100)};
  // Texts longer than their fields: refused whole, never stored cut.
  const auto signed_by = [](std::string VoucherLineRecord::*field, const std::string& name) {
    // The member pointer lets one helper overfill whichever signature field a case names, on both
    // lines of an otherwise balanced voucher.
    std::vector<VoucherLineRecord> rows{Plain(1, "现金", 5, 0), Plain(2, "银行存款", 0, 5)};
    for (VoucherLineRecord& row : rows) row.*field = name;
    return rows;
  };
  std::vector<VoucherLineRecord> long_summary{Plain(1, "现金", 5, 0), Plain(2, "银行存款", 0, 5)};
  // The text has 60 characters, but the last takes more than one byte, so it passes 60 bytes.
  // Counting characters would let it through.
  long_summary[1].摘要 = std::string(59, 'a') + "王";
  // The last digit of the two allocation messages tells the causes apart: 1 when there is no
  // working table, 2 when the shares do not match the line, as with 50 + 40 = 90 against 100. A
  // voucher saved under its own key is no duplicate, but one moved onto another voucher's key is.
  const Case cases[] = {
      {"number used in the month",
       {},
       {{2024, 3, 1}, {Plain(1, "现金", 1, 1)}},
       false,
       0,
       "编号重复，请修改"},
      {"renumbered onto a used number",
       VoucherKey{2024, 3, 3},
       {{2024, 3, 5}, balanced},
       true,
       60,
       "编号重复，请修改"},
      {"year box moved onto a used key",
       VoucherKey{2024, 3, 5},
       {{2024, 3, 1}, {Plain(1, "现金", 1, 1)}},
       false,
       0,
       "编号重复，请修改"},
      {"amount without an account",
       {},
       {{2024, 3, 7}, {Plain(1, "现金", 30, 0), no_account}},
       false,
       0,
       "第2行有金额但没有选择科目"},
      {"no working table", {}, {{2024, 3, 7}, balanced}, false, 0, "发现多栏科目没有分摊，请分摊以后再保存1"},
      {"shares short of the line",
       {},
       {{2024, 3, 7}, balanced},
       true,
       50,
       "发现多栏科目没有分摊，请分摊以后再保存2"},
      {"ten multi-column accounts",
       {},
       {{2024, 3, 7}, ten_accounts},
       false,
       0,
       "凭证中多栏科目太多，不能保存"},
      {"stored voucher gone",
       VoucherKey{2024, 3, 9},
       {{2024, 3, 9}, {Plain(1, "现金", 1, 1)}},
       false,
       0,
       "记录不存在"},
      {"a 21-byte 审核",
       {},
       {{2024, 3, 7}, signed_by(&VoucherLineRecord::审核, std::string(21, 'a'))},
       false,
       0,
       "审核不能超过20个字节，请修改"},
      {"a 会计主管 whose last character crosses the width",
       {},
       {{2024, 3, 7}, signed_by(&VoucherLineRecord::会计主管, std::string(19, 'a') + "王")},
       false,
       0,
       "会计主管不能超过20个字节，请修改"},
      {"an operator whose older name is longer than 制单, modifying",
       VoucherKey{2024, 3, 5},
       {{2024, 3, 5}, signed_by(&VoucherLineRecord::制单, "欧阳司马诸葛上官令狐张")},
       false,
       0,
       "制单不能超过20个字节，请修改"},
      {"a line's 摘要", {}, {{2024, 3, 7}, long_summary}, false, 0, "第2行摘要不能超过60个字节，请修改"},
      {"account that is no file name",
       {},
       {{2024, 3, 7}, {MultiColumn(1, 1, "..\\管理费用")}},
       false,
       0,
       "..\\管理费用创建失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the working folder keeps one case's shares from serving the next; the case without
    // a working table depends on it.
    rt::RemoveFolderTree(paths.ftk);
    rt::CreateFolder(paths.ftk);
    if (c.prepare) Prepare("管理费用", c.draft.key, 1, c.wages, 40);
    // The bytes are taken after Prepare and just before the write, so any difference comes from
    // WriteVoucher itself.
    const std::string vouchers = Bytes(paths.vouchers);
    const std::string allocation = Bytes(Allocation());
    const std::string year_copy = Bytes(paths.year_copy);
    const VoucherWriteResult result = tarvin::WriteVoucher(module, paths, c.draft, c.old_key);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(Bytes(paths.vouchers), vouchers);
    EXPECT_EQ(Bytes(Allocation()), allocation);
    EXPECT_EQ(Bytes(paths.year_copy), year_copy);
  }
}

// A multi-column line whose working allocation table cannot be read (a file cut short) is refused
// naming that table and the engine's reason before 保存失败 or 修改失败, with the error icon; nothing
// is written.
TEST_F(VoucherChangesTest, AWorkingAllocationThatCannotBeReadIsNamedAndNothingIsWritten) {
  const std::vector<tarvin::VoucherLineRecord> balanced{MultiColumn(1, 100), Plain(2, "现金", 0, 100)};
  const struct {
    const char* name;
    std::optional<VoucherKey> old_key;
    VoucherKey key;
    const char* word;
  } cases[] = {
      {"a new voucher", {}, {2024, 3, 7}, "，保存失败"},
      {"a stored one", VoucherKey{2024, 3, 3}, {2024, 3, 3}, "，修改失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rt::RemoveFolderTree(paths.ftk);
    rt::CreateFolder(paths.ftk);
    // The shares of 60 and 40 match the line's 100, so the damage done to the file below is what
    // stops the write.
    Prepare("管理费用", c.key, 1, 60, 40);
    const std::string working = paths.WorkingAllocation("管理费用");
    const std::string whole = Bytes(working);
    ASSERT_FALSE(whole.empty());
    // The engine's open tables are closed before the file is replaced beneath them, so that the
    // write has to open the shortened file.
    rt::Tables().CloseAll();
    ASSERT_TRUE(rt::WriteFileBytes(working, whole.substr(0, whole.size() / 2)));
    const std::string vouchers = Bytes(paths.vouchers);
    const std::string allocation = Bytes(Allocation());
    const std::string year_copy = Bytes(paths.year_copy);
    const VoucherWriteResult result = tarvin::WriteVoucher(module, paths, {c.key, balanced}, c.old_key);
    EXPECT_FALSE(result.ok);
    // The text must start with the table's shown name and an opening bracket. The reason inside is
    // not compared, so the engine's wording may change without breaking this test.
    EXPECT_EQ(result.message.rfind("无法读取 " + tarvin::ShownFileName(working) + "（", 0), 0u)
        << result.message;
    EXPECT_TRUE(result.message.ends_with(c.word)) << result.message;
    EXPECT_EQ(result.icon, 16);
    EXPECT_EQ(Bytes(paths.vouchers), vouchers);
    EXPECT_EQ(Bytes(Allocation()), allocation);
    EXPECT_EQ(Bytes(paths.year_copy), year_copy);
  }
}

// A 多栏 detail whose column holds an allocated amount is not deleted ("-删除" of 科目设置): the
// next structure build would drop the amount. Its voucher deleted, as the refusal says, it goes;
// a detail whose column holds nothing goes at once.
TEST_F(VoucherChangesTest, AnAllocatedMultiColumnDetailIsDeletedOnceItsVoucherIs) {
  tarvin::RegisterAccountingKeyHolders(context.key_holders);  // the delete asks every holder
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterAccountingTables(registry);  // dlkm with the shipped details of 管理费用
  std::string error;
  // Adds the chart tables the fixture did not make; without them there would be no detail names to
  // read or delete.
  ASSERT_TRUE(
      tarvin::MakeMissingTables(registry, program.path(), tarvin::TablePassword(context).View(), &error))
      << error;
  const auto details = [&] {
    std::vector<std::string> names;
    EXPECT_TRUE(tarvin::ReadDetailNames(module, "dlkm.edb", "管理费用", names));
    return names;
  };
  ASSERT_EQ(details(), (std::vector<std::string>{"工资", "房租", "水电费", "办公费", "差旅费", "其他"}));
  // Voucher 3 of the fixture has its amount allocated to 房租, and that stored row is what holds the
  // detail.
  const tarvin::ChartOutcome refused = tarvin::DeleteMultiColumnDetail(module, "管理费用", "房租");
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.message, "该多栏明细科目已有分摊金额，不能删除\n请先删除或修改用到该科目的凭证");
  for (const char* held_nothing : {"水电费", "办公费"})
    EXPECT_TRUE(tarvin::DeleteMultiColumnDetail(module, "管理费用", held_nothing).done) << held_nothing;
  // Deleting the voucher also removes its allocation row, which frees the 房租 column for the delete
  // that follows.
  ASSERT_TRUE(tarvin::DeleteStoredVoucher(module, paths, {2024, 3, 3}).ok);
  const tarvin::ChartOutcome deleted = tarvin::DeleteMultiColumnDetail(module, "管理费用", "房租");
  EXPECT_TRUE(deleted.done) << deleted.message;
  // Of the six details, 水电费 and 办公费 went at once and 房租 after its voucher, which leaves three in
  // their old order.
  EXPECT_EQ(details(), (std::vector<std::string>{"工资", "差旅费", "其他"}));
}

// A line may book a 多栏 detail by name without allocating it (a payroll's 管理费用\工资, a detail
// picked in the voucher window): the chart keeps that detail as it keeps a 三栏 one a line uses.
TEST_F(VoucherChangesTest, AMultiColumnDetailALineBooksIsDeletedOnceItsVoucherIs) {
  tarvin::RegisterAccountingKeyHolders(context.key_holders);
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterAccountingTables(registry);  // dlkm with the shipped details of 管理费用
  ASSERT_TRUE(tarvin::MakeMissingTables(registry, program.path(), tarvin::TablePassword(context).View()));
  // Plain gives a line without an allocation, so the detail name set next is the one thing that
  // ties 水电费 to this voucher. The refusal therefore has a different text from that of an allocated
  // detail.
  tarvin::VoucherLineRecord booked = Plain(1, "管理费用", 30, 0);
  booked.明细科目 = "水电费";
  Store({2024, 4, 1}, {booked, Plain(2, "现金", 0, 30)});
  const tarvin::ChartOutcome refused = tarvin::DeleteMultiColumnDetail(module, "管理费用", "水电费");
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.message, "发现该科目已制作凭证，不能删除\n请先删除或修改用到该科目的凭证");
  ASSERT_TRUE(tarvin::DeleteStoredVoucher(module, paths, {2024, 4, 1}).ok);
  const tarvin::ChartOutcome deleted = tarvin::DeleteMultiColumnDetail(module, "管理费用", "水电费");
  EXPECT_TRUE(deleted.done) << deleted.message;
  std::vector<std::string> names;
  ASSERT_TRUE(tarvin::ReadDetailNames(module, "dlkm.edb", "管理费用", names));
  EXPECT_EQ(std::count(names.begin(), names.end(), "水电费"), 0);
}

TEST_F(VoucherChangesTest, RenumberingMovesTheLinesAndTheirAllocationRows) {
  // The working row is made under the old number 3, while the draft is saved as 6. The save has to
  // find it by the old key and store it under the new one; 70 + 50 covers the new amount of 120.
  Prepare("管理费用", {2024, 3, 3}, 1, 70, 50);
  const VoucherWriteResult result = tarvin::WriteVoucher(
      module, paths, {{2024, 3, 6}, {MultiColumn(1, 120), Plain(2, "现金", 0, 120)}}, VoucherKey{2024, 3, 3});
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.message, "修改成功");
  // The lines take the old ones' records; the books meet them after number 5.
  EXPECT_EQ(Keys(paths.vouchers), (std::vector<std::vector<double>>{
                                      {3, 1, 1}, {3, 1, 2}, {3, 6, 1}, {3, 6, 2}, {3, 5, 1}, {3, 5, 2}}));
  EXPECT_EQ(BookKeys(paths.vouchers), (std::vector<std::vector<double>>{
                                          {3, 1, 1}, {3, 1, 2}, {3, 5, 1}, {3, 5, 2}, {3, 6, 1}, {3, 6, 2}}));
  // One row for the line, under its new number, with the new shares; none left under 3.
  EXPECT_EQ(Rows(Allocation(), {"号", "行次", "工资", "房租"}),
            (std::vector<std::vector<double>>{{6, 1, 70, 50}}));
  // Keys compares record order too, so the copies must repeat the voucher table's layout as well
  // as its lines.
  EXPECT_EQ(Keys(paths.year_copy), Keys(paths.vouchers));
  EXPECT_EQ(Keys(paths.month_copy), Keys(paths.vouchers));
  EXPECT_FALSE(rt::FileExists(paths.WorkingAllocation("管理费用")));  // used up
}

// The allocation window took the line as it was then; its summary may be edited after it.
TEST_F(VoucherChangesTest, AnAllocationRowTakesTheSummaryOfTheLineAsSaved) {
  Prepare("管理费用", {2024, 3, 7}, 1, 70, 50);  // made for 付房租
  VoucherLineRecord line = MultiColumn(1, 120);
  // Changed after the shares were prepared, so the working row still has the earlier summary when
  // the save begins.
  line.摘要 = "付三月房租及押金";
  const VoucherWriteResult saved =
      tarvin::WriteVoucher(module, paths, {{2024, 3, 7}, {line, Plain(2, "现金", 0, 120)}}, std::nullopt);
  ASSERT_TRUE(saved.ok) << saved.message;
  rt::TableFile rows;
  ASSERT_TRUE(module.OpenAccountingTable(Allocation(), rows));
  rt::TableFilter seven;
  // The fixture's voucher 3 has a row in the same table, so the new one must be looked up by its
  // number.
  seven.NumberEquals("号", 7);
  ASSERT_TRUE(rows.Find(seven));
  EXPECT_EQ(rows.ReadText("摘要"), "付三月房租及押金");
  EXPECT_EQ(rows.ReadNumber("借方金额"), 120);
  // The shares still come from the working row, 70 + 50, though the summary comes from the line.
  EXPECT_EQ(rows.ReadNumber("工资") + rows.ReadNumber("房租"), 120);
}

TEST_F(VoucherChangesTest, AReSaveUnderItsKeyRewritesOnlyItsOwnRecords) {
  struct Case {
    std::string name;
    std::vector<VoucherLineRecord> lines;
    int shift;  // of the records after the voucher: a surplus of old lines is purged
    std::vector<std::vector<double>> records;  // the voucher's records and 行次 after the re-save
    std::vector<std::vector<double>> allocation;
  };
  // A third line goes to the end of the file, record 7, because 5 and 6 belong to voucher 5. With
  // one line instead of two, record 4 is removed and voucher 5 moves from records 5 and 6 to 4 and
  // 5, hence the shift of -1. That line is not multi-column, so no allocation row remains even
  // though shares were prepared.
  const Case cases[] = {
      {"more lines",
       {MultiColumn(1, 120), Plain(2, "现金", 0, 100), Plain(3, "银行存款", 0, 20)},
       0,
       {{3, 1}, {4, 2}, {7, 3}},
       {{3, 1, 70, 50}}},
      {"as many lines",
       {MultiColumn(1, 120), Plain(2, "银行存款", 0, 120)},
       0,
       {{3, 1}, {4, 2}},
       {{3, 1, 70, 50}}},
      {"fewer lines", {Plain(1, "现金", 9, 9)}, -1, {{3, 1}}, {}},
  };
  const VoucherKey key{2024, 3, 3};  // records 3 and 4 of 6
  // Reads all fields of each row together with its record number, so a comparison catches a
  // changed value as well as a moved row.
  const auto all = [this](const std::string& path) {
    rt::TableFile table;
    EXPECT_TRUE(module.OpenAccountingTable(path, table)) << path;
    std::vector<std::string> fields;
    for (const rt::FieldDesc& field : table.Fields()) fields.push_back(field.name);
    return table.ReadFields(fields).value_or(std::vector<rt::FieldRow>{});
  };
  const auto others = [&all](const std::string& path, int shift) {
    std::vector<rt::FieldRow> rows;
    for (rt::FieldRow row : all(path)) {
      // Position 3 is 号 and position 4 is 行次 in the table's own field order. Changing the order of
      // the fields means changing these positions too.
      const int number = static_cast<int>(row.values[3].ToInt());
      if (number == 3) continue;
      // The shift is applied to the rows read before the save, to predict where they should be
      // afterwards; the later call passes 0 and reads them as they are.
      if (number > 3) row.record += shift;
      rows.push_back(std::move(row));
    }
    return rows;
  };
  // Each case starts from the fixture's tables.
  const std::vector<std::string> tables{paths.vouchers, Allocation(), paths.year_copy, paths.month_copy};
  for (const std::string& table : tables) ASSERT_TRUE(rt::CopyTableFiles(table, table + ".kept"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& table : tables) ASSERT_TRUE(rt::CopyTableFiles(table + ".kept", table));
    rt::RemoveFolderTree(paths.ftk);
    rt::CreateFolder(paths.ftk);
    Prepare("管理费用", key, 1, 70, 50);
    const std::vector<rt::FieldRow> before = others(paths.vouchers, c.shift);
    // Vouchers 1 and 5 have two lines each. The check keeps the comparison below from passing on
    // two empty lists.
    ASSERT_EQ(before.size(), 4u);
    const VoucherWriteResult result = tarvin::WriteVoucher(module, paths, {key, c.lines}, key);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, "修改成功");
    EXPECT_EQ(others(paths.vouchers, 0), before);
    // The voucher keeps its records; a further line is appended, and the books meet it in its place.
    std::vector<std::vector<double>> lines;
    for (const rt::FieldRow& row : all(paths.vouchers)) {
      if (row.values[3].ToInt() == 3)
        lines.push_back({static_cast<double>(row.record), row.values[4].ToNumber()});
    }
    EXPECT_EQ(lines, c.records);
    std::vector<std::vector<double>> books;
    // Keeps the 行次 of voucher 3 as the books meet them. With a line in record 7 they still come
    // out as 1, 2, 3, which record order alone would not give between vouchers 3 and 5.
    for (const std::vector<double>& key : BookKeys(paths.vouchers))
      if (key[1] == 3) books.push_back({key[2]});
    EXPECT_EQ(books.size(), c.lines.size());
    EXPECT_TRUE(std::is_sorted(books.begin(), books.end()));
    EXPECT_EQ(Rows(Allocation(), {"号", "行次", "工资", "房租"}), c.allocation);
    // The year and month copies hold the same records in the same places.
    EXPECT_EQ(all(paths.year_copy), all(paths.vouchers));
    EXPECT_EQ(all(paths.month_copy), all(paths.vouchers));
  }
}

// The readers (凭证打印's 查询 and 全部连打, the ledgers) meet a month's vouchers in number order after
// any save or re-save, wherever the writes left the records.
TEST_F(VoucherChangesTest, AReSaveKeepsEachMonthInNumberOrderForItsReaders) {
  struct Case {
    std::string name;
    std::optional<VoucherKey> old_key;  // none: a new voucher
    VoucherKey key;
    std::vector<VoucherLineRecord> lines;
    std::vector<double> march, april;  // 号 of each line in record order
  };
  const std::optional<VoucherKey> first = VoucherKey{2024, 3, 1};
  const std::vector<VoucherLineRecord> two{Plain(1, "现金", 7, 0), Plain(2, "银行存款", 0, 7)};
  const std::vector<VoucherLineRecord> three{Plain(1, "现金", 7, 0), Plain(2, "银行存款", 0, 5),
                                             Plain(3, "银行存款", 0, 2)};
  // The cases change the number of lines, the number and the month, since each leaves the records
  // in a different order. Moving voucher 1 to April 2, for example, takes its lines out of March
  // and puts them after April 1. All drafts use plain lines, so none needs a working table.
  const Case cases[] = {
      {"same number, fewer lines", first, {2024, 3, 1}, {Plain(1, "现金", 9, 9)}, {1, 3, 3, 5, 5}, {1}},
      {"same number, as many lines", first, {2024, 3, 1}, two, {1, 1, 3, 3, 5, 5}, {1}},
      {"same number, more lines", first, {2024, 3, 1}, three, {1, 1, 1, 3, 3, 5, 5}, {1}},
      {"new number", first, {2024, 3, 6}, three, {3, 3, 5, 5, 6, 6, 6}, {1}},
      {"new month", first, {2024, 4, 2}, two, {3, 3, 5, 5}, {1, 2, 2}},
      {"a free number below others", VoucherKey{2024, 3, 5}, {2024, 3, 2}, two, {1, 1, 2, 2, 3, 3}, {1}},
      {"a new voucher below others", std::nullopt, {2024, 3, 2}, three, {1, 1, 2, 2, 2, 3, 3, 5, 5}, {1}},
  };
  Store({2024, 4, 1}, {Plain(1, "现金", 1, 1)});  // April's voucher follows March's in pz.edb
  const std::vector<std::string> tables{paths.vouchers, Allocation(), paths.year_copy, paths.month_copy};
  for (const std::string& table : tables) ASSERT_TRUE(rt::CopyTableFiles(table, table + ".kept"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes the tables, so they are put back first; otherwise the expected numbers
    // would depend on the cases before.
    for (const std::string& table : tables) ASSERT_TRUE(rt::CopyTableFiles(table + ".kept", table));
    const VoucherWriteResult result = tarvin::WriteVoucher(module, paths, {c.key, c.lines}, c.old_key);
    ASSERT_TRUE(result.ok) << result.message;
    // Both months are checked every time, so a change in March that disturbs April's lines is
    // noticed.
    for (const auto& [month, expected] : {std::pair{3, c.march}, std::pair{4, c.april}}) {
      SCOPED_TRACE(month);
      rt::TableFile vouchers;
      ASSERT_TRUE(module.OpenAccountingTable(paths.vouchers, vouchers));
      const std::string printed = rt::JoinPath(paths.lsk, "pzdyk.edb");
      // The print table is filled through a filter on year and month. Its record order is then the
      // order in which the reader met the vouchers, which is what the numbers below compare.
      ASSERT_TRUE(
          tarvin::CopyVoucherPrintLines(module, vouchers, printed, tarvin::VoucherKeyFilter(2024, month)));
      std::vector<double> numbers;
      for (const std::vector<double>& row : Rows(printed, {"号"})) numbers.push_back(row.front());
      EXPECT_EQ(numbers, expected);
    }
    // The window's number list of the month follows, in number order.
    std::vector<int> listed;
    // Lines of one voucher stand together, so dropping a number equal to the one before it gives
    // the list: 1, 1, 2, 2, 2, 3, 3 becomes 1, 2, 3.
    for (const double number : c.march)
      if (listed.empty() || listed.back() != number) listed.push_back(static_cast<int>(number));
    EXPECT_EQ(tarvin::MonthVoucherNumbers(module, paths), listed);
  }
}

TEST_F(VoucherChangesTest, ASaveUnderAnotherMonthLeavesTheShownMonthsCopyAlone) {
  ASSERT_TRUE(tarvin::WriteVoucher(module, paths, {{2024, 4, 1}, {Plain(1, "现金", 9, 9)}}, std::nullopt).ok);
  // The April line brings the year copy from 6 to 7, while the copy of March stays at 6.
  EXPECT_EQ(Rows(paths.year_copy, {"月"}).size(), 7u);
  EXPECT_EQ(Rows(paths.month_copy, {"月"}).size(), 6u);
  // A voucher of 2025 goes to the voucher table, now 8 lines, but not to the copy of 2024, even
  // though its month is the one shown.
  ASSERT_TRUE(tarvin::WriteVoucher(module, paths, {{2025, 3, 1}, {Plain(1, "现金", 9, 9)}}, std::nullopt).ok);
  EXPECT_EQ(Rows(paths.year_copy, {"月"}).size(), 7u);
  EXPECT_EQ(Rows(paths.vouchers, {"月"}).size(), 8u);
}

TEST_F(VoucherChangesTest, CopiesThatCannotFollowAreRebuiltFromTheVoucherTable) {
  // A missing copy must not stop the save: the voucher table is what counts, and the copies can be
  // made again from it.
  rt::RemoveFile(paths.year_copy);
  ASSERT_TRUE(tarvin::WriteVoucher(module, paths, {{2024, 3, 8}, {Plain(1, "现金", 9, 9)}}, std::nullopt).ok);
  EXPECT_EQ(Keys(paths.year_copy), Keys(paths.vouchers));
  EXPECT_EQ(Keys(paths.month_copy), Keys(paths.vouchers));
}

TEST_F(VoucherChangesTest, DeleteTakesTheOneKeyWithItsAllocationRows) {
  // April's voucher has the same number 3, so a delete that matched the number without the month
  // would take it and its allocation row as well.
  Store({2024, 4, 3}, {MultiColumn(1, 30), Plain(2, "现金", 0, 30)});
  VoucherWriteResult result = tarvin::DeleteStoredVoucher(module, paths, {2024, 3, 3});
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.message, "删除成功！");
  // April's voucher, the file's last, took the freed records; the books read it after March's.
  EXPECT_EQ(Keys(paths.vouchers), (std::vector<std::vector<double>>{
                                      {3, 1, 1}, {3, 1, 2}, {4, 3, 1}, {4, 3, 2}, {3, 5, 1}, {3, 5, 2}}));
  EXPECT_EQ(BookKeys(paths.vouchers), (std::vector<std::vector<double>>{
                                          {3, 1, 1}, {3, 1, 2}, {3, 5, 1}, {3, 5, 2}, {4, 3, 1}, {4, 3, 2}}));
  // March's row is gone and April's remains, which shows that the allocation rows are matched by
  // the full key too.
  EXPECT_EQ(Rows(Allocation(), {"月", "号"}), (std::vector<std::vector<double>>{{4, 3}}));
  EXPECT_EQ(Keys(paths.month_copy),
            (std::vector<std::vector<double>>{{3, 1, 1}, {3, 1, 2}, {3, 5, 1}, {3, 5, 2}}));
  // A number no voucher has: nothing happens and nothing is said.
  result = tarvin::DeleteStoredVoucher(module, paths, {2024, 3, 3});
  // A result that is not ok with an empty message means there was nothing to delete; a caller
  // should not take it for a failed write.
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "");
}

// Fails each step of a write in turn. Pass n lets n - 1 probe calls succeed and refuses the next
// one, then compares the four tables byte by byte with their state before the pass. The passes end
// when the operation finishes in fewer than n steps, and that last pass really changes the tables.
// The cases therefore build on each other: the delete needs the voucher 6 that the modify case
// leaves behind, so their order matters.
TEST_F(VoucherChangesTest, EachFailedWriteLeavesEveryTableAsItWas) {
  struct Case {
    std::string name;
    std::function<VoucherWriteResult(const tarvin::VoucherProbe&)> run;
    std::string message;
  };
  const Case cases[] = {
      {"save",
       [this](const tarvin::VoucherProbe& probe) {
         // The shares are prepared on every pass because the working folder is emptied before each
         // one; 10 + 40 matches the line's 50.
         Prepare("管理费用", {2024, 3, 7}, 1, 10, 40);
         return tarvin::WriteVoucher(module, paths,
                                     {{2024, 3, 7}, {MultiColumn(1, 50), Plain(2, "现金", 0, 50)}},
                                     std::nullopt, probe);
       },
       "保存失败"},
      {"modify",
       [this](const tarvin::VoucherProbe& probe) {
         Prepare("管理费用", {2024, 3, 3}, 1, 10, 40);
         return tarvin::WriteVoucher(module, paths,
                                     {{2024, 3, 6}, {MultiColumn(1, 50), Plain(2, "现金", 0, 50)}},
                                     VoucherKey{2024, 3, 3}, probe);
       },
       "修改失败"},
      {"delete",
       [this](const tarvin::VoucherProbe& probe) {
         return tarvin::DeleteStoredVoucher(module, paths, {2024, 3, 6}, probe);  // as modified above
       },
       "删除失败！"},
      {"re-save under its key",
       [this](const tarvin::VoucherProbe& probe) {
         // Voucher 5 had two plain lines. It now gets a multi-column line and a third line, so the
         // passes also cover a new allocation row and an appended record.
         Prepare("管理费用", {2024, 3, 5}, 1, 10, 40);
         return tarvin::WriteVoucher(
             module, paths,
             {{2024, 3, 5}, {MultiColumn(1, 50), Plain(2, "现金", 0, 30), Plain(3, "银行存款", 0, 20)}},
             VoucherKey{2024, 3, 5}, probe);
       },
       "修改失败"},
  };
  for (const Case& c : cases) {
    int failures = 0;
    for (int n = 1;; ++n) {
      SCOPED_TRACE(c.name + ", step " + std::to_string(n));
      rt::RemoveFolderTree(paths.ftk);
      rt::CreateFolder(paths.ftk);
      const std::vector<std::string> tables{paths.vouchers, Allocation(), paths.year_copy, paths.month_copy};
      std::vector<std::string> before;
      // Taken again on each pass, since a case begins with whatever the one before it left in the
      // tables.
      for (const std::string& table : tables) before.push_back(Bytes(table));
      int seen = 0;
      // The probe counts its calls and returns false on call n. With n = 3 the first two steps go
      // ahead and the third is refused.
      const VoucherWriteResult result = c.run([n, &seen](int) { return ++seen != n; });
      // Fewer than n calls means that nothing was refused on this pass, so the write has to have
      // succeeded.
      if (seen < n) {
        EXPECT_TRUE(result.ok) << "every step passed";
        break;
      }
      ++failures;
      EXPECT_FALSE(result.ok);
      // The table the step was writing (a backup copy, an allocation table or pz.edb), then the word.
      EXPECT_EQ(result.message.rfind("无法写入 ", 0), 0u) << result.message;
      EXPECT_NE(result.message.find(".edb"), std::string::npos) << result.message;
      EXPECT_TRUE(result.message.ends_with("，" + c.message)) << result.message;
      EXPECT_EQ(result.icon, 16);
      // Comparing bytes asks more than comparing rows: undoing a write has to restore the files
      // themselves, not just lines that read the same.
      for (std::size_t t = 0; t < tables.size(); ++t) EXPECT_EQ(Bytes(tables[t]), before[t]) << tables[t];
    }
    // Without a lower bound, an operation that did not call the probe would succeed on the first
    // pass and the test would show nothing.
    EXPECT_GE(failures, 4);
  }
}

// A re-save whose backup copy cannot be written (no file may grow past a limit smaller than the
// voucher table) says which file and why, and writes nothing.
TEST_F(VoucherChangesTest, AReSaveWhoseBackupDoesNotFitNamesTheFileAndTheCause) {
  // Prepared before the limit is set, with shares that match the line, so that the write gets past
  // the allocation checks and fails at the backup.
  Prepare("管理费用", {2024, 3, 5}, 1, 10, 40);
  const std::vector<std::string> tables{paths.vouchers, Allocation(), paths.year_copy, paths.month_copy};
  std::vector<std::string> before;
  for (const std::string& table : tables) before.push_back(Bytes(table));
  // The voucher table has to be larger than the limit of 8 × 1024 = 8192 bytes; otherwise its copy
  // would fit and the write would not fail here.
  ASSERT_GT(before[0].size(), 8u << 10);
  VoucherWriteResult result;
  {
    // The limit lasts to the end of this block, so the checks after it run without it.
    const testing_support::FileSizeLimit limit(8 << 10);
    result = tarvin::WriteVoucher(
        module, paths, {{2024, 3, 5}, {MultiColumn(1, 50), Plain(2, "现金", 0, 50)}}, VoucherKey{2024, 3, 5});
  }
  EXPECT_FALSE(result.ok);
  // The copy as every message names a file, never by the machine's path.
  EXPECT_EQ(result.message, "无法写入 lsk\\bcpzbf.edb（文件超过了允许的大小），修改失败");
  for (std::size_t t = 0; t < tables.size(); ++t) EXPECT_EQ(Bytes(tables[t]), before[t]) << tables[t];
}

}  // namespace
