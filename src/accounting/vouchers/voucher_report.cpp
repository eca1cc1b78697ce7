#include "accounting/vouchers/voucher_report.h"

#include "accounting/chart/voucher_line.h"
#include "core/money.h"
#include "core/report_template.h"
#include "runtime/ini/ini.h"
#include "runtime/text/text.h"

namespace tarvin {

const std::vector<std::string>& VoucherPrintFields() {
  static const std::vector<std::string> fields = {"摘要", "总账科目", "明细科目", "借方金额", "贷方金额",
                                                  "附件", "会计主管", "出纳",     "审核",     "制单",
                                                  "号",   "年",       "月",       "日",       "颜色"};
  return fields;
}

bool CopyVoucherPrintLines(const AccountingModule& module, rt::TableFile& vouchers, const std::string& path,
                           const rt::TableFilter& filter) {
  const rt::ScopedSecret password = module.TablePassword();
  return vouchers.CopyTo(path, InBookOrder(filter), VoucherPrintFields(), password.View());
}

std::vector<std::string> ReadVoucherPrintSetup(const std::string& settings_file, std::string_view fallback) {
  std::string text = settings_file.empty()
                         ? std::string(fallback)
                         : rt::ReadIniItem(settings_file, kVoucherPrintSection, "边距文本", fallback);
  std::vector<std::string> items = rt::Split(text, ",");
  items.resize(kVoucherSetupItems);
  return items;
}

VoucherTemplate ChooseVoucherTemplate(const std::vector<std::string>& items, bool single) {
  const bool blue = items.size() > 13 && items[13] == "0";
  const std::string mode = items.size() > 10 ? items[10] : std::string();
  if (single) return blue ? VoucherTemplate::kSingleBlue : VoucherTemplate::kSingleGreen;
  if (mode == "0") return blue ? VoucherTemplate::kPagedBlue : VoucherTemplate::kPagedGreen;
  if (mode == "2") return blue ? VoucherTemplate::kFullBlue : VoucherTemplate::kFullGreen;
  return blue ? VoucherTemplate::kDividedBlue : VoucherTemplate::kDividedGreen;
}

bool BuildVoucherReport(const AccountingModule& module, rt::report::Report& report,
                        const std::string& print_table, const std::string& settings_file, bool single) {
  const std::vector<std::string> items = ReadVoucherPrintSetup(settings_file, kVoucherReportSetup);
  if (!LoadReportTemplate(module.Context().program_folder, report,
                          VoucherTemplateText(ChooseVoucherTemplate(items, single)))) {
    return false;
  }
  report.Title() = "Tarvin软件表格打印";
  const std::string unit_name = module.Context().shop_name;
  const bool fixed_names =
      rt::ReadIniItem(module.UnitTable("zovo.ini"), kVoucherPrintSection, "固定", "否") == "是";
  report.ConnectEvents({[&report, unit_name] { report.ParameterByName("核算单位").SetText(unit_name); },
                        [&report, &module, print_table, single, fixed_names] {
                          rt::report::DetailGrid* grid = report.Grid();
                          rt::TableFile table;
                          if (grid == nullptr || !module.OpenAccountingTable(print_table, table)) return;
                          const std::vector<std::string>& fields = VoucherPrintFields();
                          for (bool more = table.First(); more; more = table.Next()) {
                            grid->Recordset.Append();
                            // A header line's amounts are its details' sums: printed once, on the details,
                            // each as its cent as every reader of the books counts it.
                            const bool header = table.ReadText("颜色") == "真";
                            for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
                              const bool amount = fields[i] == "借方金额" || fields[i] == "贷方金额";
                              report.FieldByName(fields[i]).SetText(
                                  !amount  ? table.ReadText(fields[i])
                                  : header ? std::string()
                                           : CentsTextOf(table.ReadText(fields[i])));
                            }
                            if (single) {
                              report.ParameterByName("附件数").SetText(table.ReadText("附件"));
                              if (fixed_names) {
                                for (const auto& [parameter, field] :
                                     {std::pair{"主管", "会计主管"}, std::pair{"出纳", "出纳"},
                                      std::pair{"审核", "审核"}, std::pair{"制单", "制单"}})
                                  report.ParameterByName(parameter).SetText(table.ReadText(field));
                              }
                            }
                            grid->Recordset.Post();
                          }
                        }});
  return true;
}

rt::HWND OpenVoucherReport(const AccountingModule& module, const std::string& print_table,
                           const std::string& settings_file, bool single) {
  rt::report::Report report;
  if (!BuildVoucherReport(module, report, print_table, settings_file, single)) return 0;
  return report.PrintPreview();
}

}  // namespace tarvin
