#include <sys/stat.h>

#include "core/read_result.h"
#include "finance_docs/finance_save.h"
#include "finance_fixture.h"

namespace finance_test {
namespace {

using tarvin::FinanceSaveEvent;
namespace fin_type = tarvin::fin_type;

class FinanceSaveFaultsTest : public FinanceFixture {
 protected:
  // The bytes of every table file a business 付货款 touches, as they are now.
  std::vector<std::string> Snapshot() const {
    std::vector<std::string> files;
    for (const std::string& path : {paths.year_table, Vouchers(), Suppliers(), Outgoing(), Incoming()}) {
      std::string bytes;
      EXPECT_TRUE(rt::ReadFileBytes(path, bytes)) << path;
      files.push_back(std::move(bytes));
    }
    return files;
  }
};

// A business 付货款 makes three copies (year table, pz, gysz) and six writes (two voucher lines, the
// supplier, the ledger row, the record, the commit); each fails in turn.
TEST_F(FinanceSaveFaultsTest, EachCopyAndWriteFailingLeavesEveryTableAsItWas) {
  AddParty(Suppliers(), "G001", "红星鞋厂", "hxxc", 1200);
  AddVoucher(2008, 3, 1);
  tarvin::FinanceDocument d = Document(fin_type::k付货款, "FH080305t1", "500");
  d.party_code = "G001";
  d.name = "红星鞋厂";
  const std::vector<std::string> before = Snapshot();
  struct Case {
    const char* what;
    FinanceSaveEvent event;
    int nth;
    std::vector<tarvin::FinanceMessage> messages;
  };
  // A refused copy names the table it could not copy.
  const auto backup = [](const std::string& table) {
    return std::vector<tarvin::FinanceMessage>{
        {"数据备份失败：无法复制文件 " + table + "（磁盘空间不足）", 0, false}, {"保存失败", 16, true}};
  };
  // A failed write names in one box the table it was writing.
  const auto failed = [](const std::string& table) {
    return std::vector<tarvin::FinanceMessage>{
        {"无法写入 " + tarvin::ShownFileName(table) + "，保存失败", 16, false}};
  };
  const Case cases[] = {
      {"copy of the year table", FinanceSaveEvent::kCopy, 1, backup(paths.year_table)},
      {"copy of pz", FinanceSaveEvent::kCopy, 2, backup(Vouchers())},
      {"copy of gysz", FinanceSaveEvent::kCopy, 3, backup(Suppliers())},
      {"first voucher line", FinanceSaveEvent::kWrite, 1, failed(Vouchers())},
      {"second voucher line", FinanceSaveEvent::kWrite, 2, failed(Vouchers())},
      {"supplier", FinanceSaveEvent::kWrite, 3, failed(Suppliers())},
      {"ledger", FinanceSaveEvent::kWrite, 4, failed(tarvin::FinanceLedger(d, paths))},
      {"record", FinanceSaveEvent::kWrite, 5, failed(paths.year_table)},
      {"commit", FinanceSaveEvent::kCommit, 1, failed(paths.year_table)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int seen = 0;
    const tarvin::FinanceSaveProbe probe = [&](FinanceSaveEvent event) {
      return event != c.event || ++seen != c.nth;
    };
    const tarvin::FinanceSaveResult result = Save(d, tarvin::FinanceDocMode::kBusiness, probe);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messages, c.messages);
    EXPECT_TRUE(Snapshot() == before) << "a table file changed";
  }
  // And with nothing failing the same document saves.
  EXPECT_TRUE(Save(d).ok);
}

// A backup file in lsk that cannot be replaced: the message keeps the system's words and adds the
// table, the backup file and why, so the operator knows what to free or fix; nothing is written.
TEST_F(FinanceSaveFaultsTest, ABackupThatCannotBeWrittenNamesTheTableTheFileAndWhy) {
  AddParty(Suppliers(), "G001", "红星鞋厂", "hxxc", 1200);
  tarvin::FinanceDocument d = Document(fin_type::k付货款, "FH080305t2", "500");
  d.party_code = "G001";
  d.name = "红星鞋厂";
  const struct {
    std::string backup;
    std::string table;
  } cases[] = {{"cwtbf.edb", paths.year_table}, {"cwhsbf.edb", Vouchers()}, {"cwjybf.edb", Suppliers()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.backup);
    const std::string file = Path("lsk\\" + c.backup);
    folder.Write("lsk\\" + c.backup, "an earlier backup");
    ASSERT_EQ(::chmod(rt::ToOsPath(file).c_str(), 0444), 0);
    const std::vector<std::string> before = Snapshot();
    const tarvin::FinanceSaveResult result = Save(d);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.messages.size(), 2u);
    EXPECT_EQ(result.messages[0].text,
              "数据备份失败：无法复制文件 " + c.table + "（无法写入文件：" + file + "（文件是只读的））");
    EXPECT_EQ(result.messages[1], (tarvin::FinanceMessage{"保存失败", 16, true}));
    EXPECT_TRUE(Snapshot() == before) << "a table file changed";
    ASSERT_EQ(::chmod(rt::ToOsPath(file).c_str(), 0644), 0);
  }
  EXPECT_TRUE(Save(d).ok) << "once the backups can be written the same document saves";
}

TEST_F(FinanceSaveFaultsTest, APartyDeletedSinceTheLoadFailsTheSave) {
  AddParty(Customers(), "K001", "城西商场", "cxsc", 1500);
  AddParty(Customers(), "K002", "城北商场", "cbsc", 900);
  tarvin::FinanceDocument d = Document(fin_type::k收货款, "SH1", "100");
  d.party_code = "K001";
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Customers(), ""));
    ASSERT_TRUE(table.Goto(1));
    ASSERT_TRUE(table.MarkDeleted());
    ASSERT_TRUE(table.Purge());
  }
  const TableTexts customers = Texts(Customers());
  const tarvin::FinanceSaveResult result = Save(d);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(Texts(Customers()), customers);
  EXPECT_EQ(Count(Vouchers()), 0);
  EXPECT_EQ(Count(Incoming()), 0);
}

}  // namespace
}  // namespace finance_test
