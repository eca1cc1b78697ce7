#pragma once
// The voucher report every voucher print goes through: a print table of VoucherPrintCopy records
// (lsk\pzdyk.edb of one voucher, lsk\lspzdy.edb of a run) shown in one of the eight built-in
// templates, chosen by the print mode and colour of the unit's 记帐凭证 settings. The preview
// keeps what it built and stays open after everything that made it is gone.
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/vouchers/voucher_templates.h"
#include "runtime/report/report.h"
#include "runtime/table/table.h"

namespace tarvin {

inline constexpr std::string_view kVoucherPrintSection = "记帐凭证";
// The default of 边距文本 as the report reads it (mode 分割套打) and as the settings window shows
// it (mode 分页套打); a mode shown prints only after 保存.
inline constexpr std::string_view kVoucherReportSetup = "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,1,2,仿宋,0,6";
inline constexpr std::string_view kVoucherWindowSetup = "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,0,2,仿宋,0,6";
inline constexpr std::size_t kVoucherSetupItems = 15;

// The 15 fields of a VoucherPrintCopy record, in order.
const std::vector<std::string>& VoucherPrintFields();
// Copies the lines the filter accepts from the open pz.edb into `path` as VoucherPrintCopy records.
bool CopyVoucherPrintLines(const AccountingModule& module, rt::TableFile& vouchers, const std::string& path,
                           const rt::TableFilter& filter);

// 边距文本 of the settings file's 记帐凭证 section (`fallback` when missing), cut or padded to 15 items.
std::vector<std::string> ReadVoucherPrintSetup(const std::string& settings_file, std::string_view fallback);
// One voucher uses the single template; a run takes the mode of item 11 (0 分页套打, 1 分割套打,
// 2 整页打印; anything else 分割套打). Item 14 "0" is sky blue, anything else dark green.
VoucherTemplate ChooseVoucherTemplate(const std::vector<std::string>& items, bool single);

// Loads the chosen template into `report` and connects its events to the print table. False
// when the template does not load.
bool BuildVoucherReport(const AccountingModule& module, rt::report::Report& report,
                        const std::string& print_table, const std::string& settings_file, bool single);
// OpenVoucherReport: the report of the print table in a preview that is not modal; 0 when the
// template did not load (no message) or the preview could not open.
rt::HWND OpenVoucherReport(const AccountingModule& module, const std::string& print_table,
                           const std::string& settings_file, bool single);

}  // namespace tarvin
