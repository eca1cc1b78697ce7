// First-run set-up: a fresh program folder becomes a data directory. Every step is checked, so a
// set-up that fails names its step and the shell ends the program before anyone logs in.
#include <string>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/accounting_units.h"
#include "admin/admin_entry.h"
#include "admin/data_folders.h"
#include "core/data_directory.h"
#include "core/operator_table.h"
#include "core/settings_file.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

// The modes 11, 12 and 13: the shop suites, with purchase documents and the chart of accounts.
bool IsShopMode(int operating_mode) { return std::to_string(operating_mode).starts_with('1'); }

// Fields the table has, of those asked for; the template set decides whether bb carries a 日.
std::vector<rt::FieldValue> PresentFields(const rt::TableFile& table,
                                          const std::vector<std::pair<std::string_view, rt::Value>>& values) {
  std::vector<rt::FieldValue> present;
  for (const auto& [name, value] : values) {
    // A name the table lacks is dropped without an error: a table without 日 receives only 年 and 月.
    for (const rt::FieldDesc& field : table.Fields())
      if (field.name == name) present.emplace_back(name, value);
  }
  return present;
}

}  // namespace

bool AdminModule::FirstRunSetup(int operating_mode, int demo_kind, std::string* failed_step,
                                const SharedContext* data_set) {
  // Kept in this module even when the steps below are carried out by another one for a different
  // data set.
  first_run_ = {operating_mode, demo_kind};
  // A different data set gets its own AdminModule, so every path and password below comes from
  // that context. The inner call passes no data set and therefore does the work itself.
  if (data_set != nullptr && data_set != &Context()) {
    AdminModule staged(*data_set);
    return staged.FirstRunSetup(operating_mode, demo_kind, failed_step);
  }
  const std::string& folder = Context().program_folder;
  // The caller may pass no place for the step's name; the result is false either way.
  const auto fail = [failed_step](std::string step) {
    if (failed_step != nullptr) *failed_step = std::move(step);
    return false;
  };
  // Folders come first because later steps write files into them.
  for (const std::string_view name : {area::kTemporary, area::kAutoBackups, area::kOperatorTables}) {
    if (!rt::CreateFolder(AreaFolder(folder, name))) return fail("创建文件夹 " + std::string(name));
  }
  if (!rt::CreateTable(Context().operator_table_path, OperatorTableFields()))
    return fail("创建操作员表 tzrb\\pswd.edb");
  if (!CreateDefaultOperators(operating_mode)) return fail("创建默认操作员");
  const std::string operator_folder = AreaFolder(folder, area::kOperatorTables);
  if (!rt::WriteFileBytes(rt::JoinPath(folder, kDataSetMarker), ""))
    return fail("创建数据标记 " + std::string(kDataSetMarker));
  const std::string templates = AreaFolder(folder, area::kTemplates);
  // The template tables must be in place before CreateUnitTables and the chart step, which open
  // them and do not create them all.
  if (!CopyFolderTree(templates, folder)) return fail("复制模板数据 ys");
  // The purchase documents start from the sales document templates, copied a second time under
  // another folder.
  if (IsShopMode(operating_mode) && !CopyFolderTree(rt::JoinPath(templates, area::kSalesDocuments),
                                                    AreaFolder(folder, area::kPurchaseDocuments)))
    return fail("建立采购单据文件夹 cgk");
  if (!CreateUnitTables(operating_mode)) return fail("设置账套数据的日期");
  if (!WriteIniValue(rt::JoinPath(operator_folder, "tzrb.ini"), "", "开始", "打开", "1"))
    return fail("写入 tzrb\\tzrb.ini");
  // This step empties slkm.edb before filling it, so it has to run before the demo data, whose
  // generator adds the parties' accounts to a table of that name.
  if (IsShopMode(operating_mode) && !BuildAccountChartFromConfig()) return fail("从 cspz.ini 建立会计科目");
  std::string demo_error;
  if (!OpenDemoDataWindow(AreaFolder(folder, area::kSuppliers), AreaFolder(folder, area::kAccounting),
                          AreaFolder(folder, area::kCustomers), AreaFolder(folder, area::kGoods), demo_kind,
                          &demo_error))
    return fail("生成演示数据（" + demo_error + "）");
  return true;
}

bool AdminModule::WriteFirstRunMarker(std::string_view value) {
  return rt::WriteIniItem(rt::JoinPath(Context().program_folder, "bl.ini"), "漏洞", "数值", value);
}

// Creates no table: it opens the copied ones and moves their dates to the present. A failure
// returns at once and leaves the tables already written with their new dates.
bool AdminModule::CreateUnitTables(int operating_mode) {
  // Read once, so the year, month and day belong together even if midnight passes during the work.
  const rt::DateTime today = rt::Today();
  const double year = today.Year();
  const double month = today.Month();
  const double day = today.Day();
  // Mode 21's sample unit 1001, whichever unit the operator logged in to.
  const std::string unit =
      operating_mode == 21 ? UnitFolderPath(Context(), kTemplateUnitCode) : Context().accounting_folder;
  const std::string management(kManagementExpenseAccount);
  // Balances become those of December last year, vouchers, summaries and allocations today's.
  const struct {
    std::string table;
    double year;
    double month;
  } datings[] = {
      {"bb.edb", year - 1, 12},
      {"mxbb.edb", year - 1, 12},
      {"pz.edb", year, month},
      {"zzk.edb", year, month},
      {management + "fzpz.edb", year, month},
  };
  const rt::ScopedSecret password = TablePassword();
  for (const auto& dating : datings) {
    rt::TableFile table;
    if (!table.Open(rt::JoinPath(unit, dating.table), password.View())) return false;
    // Today's day also goes beside last December, which is valid for any day because December has
    // 31.
    if (!table.WriteAll(PresentFields(table, {{"年", dating.year}, {"月", dating.month}, {"日", day}})))
      return false;
  }
  // The template's payroll month becomes this month; only its first record is the template's.
  rt::TableFile payroll;
  if (!payroll.Open(rt::JoinPath(Context().payroll_folder, "gzjl.edb"), password.View())) return false;
  // An empty payroll table is accepted and left as it is. Year and month are written as text here,
  // unlike the numbers above.
  if (payroll.First() &&
      !payroll.Write({{"年", std::to_string(today.Year())}, {"月", std::to_string(today.Month())}}))
    return false;
  return true;
}

// Builds both levels of the chart from the settings file. The general accounts get a newly created
// table, while the detail table keeps its structure and only its records are replaced.
bool AdminModule::BuildAccountChartFromConfig() {
  const std::string config = rt::JoinPath(Context().program_folder, kChartSettingsFile);
  const std::string& unit = Context().accounting_folder;
  const rt::ScopedSecret password = TablePassword();
  const std::string general_path = rt::JoinPath(unit, "zzkm.edb");
  if (!rt::CreateTable(general_path, GeneralAccountFields())) return false;
  rt::TableFile general;
  // The password is set before the first record is written, so no account is stored while the
  // table is without it.
  if (!general.Open(general_path, "") || !general.ChangePassword(password.View())) return false;
  for (const std::vector<rt::Value>& record : ConfigGeneralAccounts(config))
    if (!general.Append(record)) return false;
  // The object lives until the function returns, so the table is closed explicitly before the
  // detail accounts are begun.
  general.Close();

  rt::TableFile details;
  if (!details.Open(rt::JoinPath(unit, "slkm.edb"), password.View()) || !details.RemoveAll()) return false;
  for (const std::vector<rt::Value>& record : ConfigDetailAccounts(config))
    if (!details.Append(record)) return false;
  return true;
}

}  // namespace tarvin
