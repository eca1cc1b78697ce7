/*
 * Builds installations with the real first run, or from a kept copy of one, and drives their
 * backup and transfer windows for the admin tests. Setting up an installation leaves its context
 * ready and its key holders registered, and the table helpers take their password from that
 * context. The window helpers queue the boxes they expect before starting the action that shows
 * them. Refusal checks make a sound archive, change a copy of it, feed it to the window and
 * compare the whole data state with the one taken before.
 */
#include "real_install_fixture.h"

#include "admin/data_folders.h"
#include "admin_fixture.h"
#include "core/data_directory.h"
#include "goods/goods_entry.h"
#include "runtime/app/app.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"
#include "shell/first_run.h"
#include "shell/program_tables.h"
#include "stock/warehouse_changes.h"
#include "support/library_boxes.h"
#include "support/prepared_folder.h"
#include "ui/core/ui_message_box.h"

namespace admin_test {
Installation::Installation(tarvin::ui::UiInstance& ui) { admin.UseUi(ui); }

namespace {

// The how-manieth installation of the running test this is (0 for the first): each of a test's
// installations copies a prepared folder of its own, so they have keys of their own.
int InstallationOfTest() {
  static std::string test;
  static int next = 0;
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = info == nullptr ? "" : std::string(info->test_suite_name()) + "." + info->name();
  // The count restarts when the running test's full name changes: two installations in A.B get 0
  // and 1, then the first in A.C gets 0. Without a running test the name is empty, which matches
  // the initial value of `test`, so counting still starts at 0.
  if (name != test) {
    test = name;
    next = 0;
  }
  return next++;
}

}  // namespace

bool Installation::SetUp(int operating_mode) {
  rt::EnsureApplication();
  // The real first run is made once per build, mode and place in the test, and copied.
  bool context_set_up = false;
  // Mode 2 and the test's second installation give "first-run-2-1"; leaving out the place would
  // give both installations of a test the same keys.
  const std::string prepared =
      "first-run-" + std::to_string(operating_mode) + "-" + std::to_string(InstallationOfTest());
  if (!testing_support::FillFromPreparedFolder(prepared, folder.path(),
                                               [&] { return context_set_up = RunFirstRun(operating_mode); }))
    return false;
  // As the program's start installs it: with the table password, so the fields a table beside
  // decides (a warehouse's pair in the goods table) are asked too.
  fields_check = tarvin::ProgramFieldsCheck(folder.path(), [this] { return tarvin::TablePassword(context); });
  // True only when the lambda ran first run here, which already did the two steps below. A copied
  // folder brings files but leaves this object's context unset, so it is set up from the folder
  // now. The password lambda above reads the context only when called, so no check may run before
  // this point on a copied folder.
  if (context_set_up) return true;
  if (!tarvin::SetUpSharedContext(context, folder.path())) {
    ADD_FAILURE() << "the keys";
    return false;
  }
  tarvin::RegisterProgramKeyHolders(context.key_holders);
  return true;
}

// Each step builds on the one before: files in the folder, then the context from that folder, then
// the holders, then first run with that context. The first failure is reported and ends the
// sequence.
bool Installation::RunFirstRun(int operating_mode) {
  if (!tarvin::PrepareProgramFolder(folder.path(), rt::ShippedFolder())) {
    ADD_FAILURE() << "the shipped files";
    return false;
  }
  if (!tarvin::SetUpSharedContext(context, folder.path())) {
    ADD_FAILURE() << "the keys";
    return false;
  }
  // Renames and deletes find every holder of a key as the program does.
  tarvin::RegisterProgramKeyHolders(context.key_holders);
  std::string failed;
  if (!tarvin::RunFirstRun(context, admin, &failed, operating_mode)) {
    ADD_FAILURE() << "first run: " << failed;
    return false;
  }
  // The folder may be copied once this returns, so no table first run opened may stay open.
  rt::Tables().CloseAll();
  return true;
}

Installation::DataState Installation::State(const std::vector<std::string>& folders) const {
  std::vector<std::string> names = folders;
  if (names.empty()) {
    names.assign(std::begin(tarvin::kTransferredFolders), std::end(tarvin::kTransferredFolders));
    names.push_back("tzrb.ini");
  }
  const rt::ScopedSecret tables = tarvin::TablePassword(context);
  const rt::ScopedSecret settings = tarvin::SettingsPassword(context);
  return testing_support::ReadDataSetState(folder.path(), names,
                                           {std::string(tables.View()), std::string(settings.View())});
}

std::vector<std::string> Installation::Records(std::string_view path) const {
  std::vector<std::string> rows;
  rt::TableFile table;
  const rt::ScopedSecret password = tarvin::TablePassword(context);
  // A marker row instead of an empty list, so a table that fails to open can't pass for one
  // without records.
  if (!table.Open(folder.File(path), password.View())) return {"<unreadable>"};
  for (bool more = table.First(); more; more = table.Next()) {
    std::vector<std::string> fields;
    // Field numbers start at 1, so the last one equals FieldCount().
    for (int field = 1; field <= table.FieldCount(); ++field) fields.push_back(table.ReadText(field));
    rows.push_back(rt::Join(fields, "|"));
  }
  return rows;
}

void Installation::AddRecord(std::string_view path,
                             const std::vector<std::pair<std::string, std::string>>& fields) const {
  rt::TableFile table;
  const rt::ScopedSecret password = tarvin::TablePassword(context);
  ASSERT_TRUE(table.Open(folder.File(path), password.View())) << path;
  ASSERT_TRUE(table.AppendBlank());
  std::vector<rt::FieldValue> values;
  for (const auto& [name, value] : fields) values.emplace_back(name, rt::Value(value));
  // With no fields given the appended record simply stays blank. A failed assertion leaves only
  // this function; the caller carries on.
  if (!values.empty()) ASSERT_TRUE(table.Write(values)) << path;
}

void RealInstallTest::SetUp() {
  system.Start();
  // Taken before any box is expected, so beeps recorded earlier aren't counted as a box's own.
  beeps_seen = rt::BeepsForTest().size();
  ASSERT_TRUE(shop.SetUp(operating_mode));
}

// Runs before the fixture's members are destroyed, so tables close while the temporary folders
// still exist.
void RealInstallTest::TearDown() { rt::Tables().CloseAll(); }

void RealInstallTest::ExpectBox(int answer) {
  testing_support::ExpectLibraryBox(script, system.Ui(), answer, {texts, icons, beeps_seen});
}

tarvin::BackupWindow& RealInstallTest::Backups(Installation& at) {
  at.admin.OpenBackupWindow();
  EXPECT_NE(at.admin.OpenedBackupWindow(), nullptr);
  return *at.admin.OpenedBackupWindow();
}

tarvin::TransferWindow& RealInstallTest::Transfers(Installation& at) {
  at.admin.OpenTransferWindow();
  EXPECT_NE(at.admin.OpenedTransferWindow(), nullptr);
  return *at.admin.OpenedTransferWindow();
}

void RealInstallTest::Backup(Installation& at, const std::string& folder) {
  tarvin::BackupWindow& window = Backups(at);
  window.编辑框1.SetText(folder);
  ExpectBox();
  window.BackupToFolder();
}

void RealInstallTest::Restore(Installation& at, int row) {
  tarvin::BackupWindow& window = Backups(at);
  window.TickRestoreRow(row);
  // Two boxes in the order they appear: the question, confirmed, then the result. The result
  // therefore ends up as texts.back().
  ExpectBox(tarvin::ui::kAnswerConfirm);
  ExpectBox();
  window.RestoreBackup();
}

void RealInstallTest::Export(Installation& at, const std::string& folder) {
  tarvin::TransferWindow& window = Transfers(at);
  window.SwitchPage(tarvin::TransferWindow::kExportPage);
  window.编辑框1.SetText(folder);
  ExpectBox();
  window.ExportData();
}

void RealInstallTest::Import(Installation& at, const std::string& folder) {
  tarvin::TransferWindow& window = Transfers(at);
  // The import page has its own folder box, 编辑框2; the export page uses 编辑框1.
  window.SwitchPage(tarvin::TransferWindow::kImportPage);
  window.编辑框2.SetText(folder);
  ExpectBox(tarvin::ui::kAnswerConfirm);
  ExpectBox();
  window.ImportData();
}

void RealInstallTest::Work(const Installation& at, const std::string& code) {
  at.AddRecord("spk\\spkc.edb", {{"商品编号", code}, {"商品名称", "后来的商品" + code}});
}

void RealInstallTest::AddWarehouse(const std::string& code) {
  {
    tarvin::GoodsModule goods(shop.context);
    // First run makes no warehouse: the goods entry says so until the shop adds 401.
    if (code == "401") ExpectBox();
    goods.GoodsModuleEntry(99, 0);
    ASSERT_EQ(tarvin::AddWarehouse(goods, code, "新仓" + code, "").outcome, tarvin::WarehouseOutcome::kAdded);
  }
  // The goods module's scope has ended by now; closing the shared tables lets the check below read
  // the rebuilt table from its file.
  rt::Tables().CloseAll();
  rt::TableFile table;
  ASSERT_TRUE(table.Open(shop.File("spk\\spkc.edb"), tarvin::TablePassword(shop.context).View()));
  // The new pair goes at the end, so for 401 the last field must be K401金额.
  EXPECT_EQ(table.Fields().back().name, "K" + code + "金额");
}

std::string RealInstallTest::SoundArchive(Through through) {
  if (through == Through::kRestore) {
    // The path returned below is composed here, not asked of the window, so it must match the file
    // name the window writes.
    Backup(shop, elsewhere.File("备份"));
    return elsewhere.File("备份\\main.fg");
  }
  Export(shop, elsewhere.File("导出"));
  return elsewhere.File("导出\\out.fg");
}

// Packs back to the same path, because the window looks for the archive there.
void RealInstallTest::Craft(const std::string& archive, const std::function<void(Unpacked)>& craft) {
  testing_support::TempFolder unpacked;
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.ExtractTo(archive, unpacked.path())) << zip.LastError();
  craft(unpacked);
  ASSERT_TRUE(zip.CompressFolder(unpacked.path(), archive)) << zip.LastError();
}

void RealInstallTest::TakeArchive(Through through, const std::string& archive) {
  // Restoring picks the manual backup's row and ignores `archive`, so the file must stay where
  // SoundArchive put it. Importing takes the folder, so ...\导出\out.fg is passed as its folder
  // part.
  if (through == Through::kRestore)
    Restore(shop, tarvin::BackupWindow::kManualRow);
  else
    Import(shop, rt::FolderPart(archive));
}

void RealInstallTest::ExpectEachRefused(const std::vector<CraftedArchive>& cases, Through through) {
  const std::string archive = SoundArchive(through);
  std::string sound;
  ASSERT_TRUE(rt::ReadFileBytes(archive, sound));
  // Added after the archive is made, so the shop's data differs from the archive's and a restore
  // or import that went through would show in the state comparison.
  Work(shop, "9001");
  const Installation::DataState now = shop.State();
  const std::string failed = through == Through::kRestore ? "恢复失败（" : "导入失败（";
  for (const CraftedArchive& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the sound bytes back first, so each case carries only its own change and not those of
    // earlier cases.
    ASSERT_TRUE(rt::WriteFileBytes(archive, sound));
    Craft(archive, c.craft);
    TakeArchive(through, archive);
    // The last box must read like 恢复失败（reason），数据保持原样。 with the case's `said` somewhere in it.
    EXPECT_TRUE(rt::StartsWith(texts.back(), failed)) << texts.back();
    EXPECT_TRUE(rt::EndsWith(texts.back(), "），数据保持原样。")) << texts.back();
    EXPECT_NE(texts.back().find(c.said), std::string::npos) << texts.back();
    // Compared with the one state taken before the loop, so a change left by any earlier case
    // would fail here too.
    EXPECT_EQ(shop.State(), now);
    EXPECT_FALSE(rt::FileExists(shop.File(".data-new")));
  }
}

}  // namespace admin_test
