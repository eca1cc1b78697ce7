#pragma once
// The voucher report every voucher print goes through: a print table of VoucherPrintCopy records
// (lsk\pzdyk.edb of one voucher, lsk\lspzdy.edb of a run) shown in one of the eight built-in
// templates, chosen by the print mode and colour of the unit's 记帐凭证 settings. The preview
// keeps what it built and stays open after everything that made it is gone.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/vouchers/voucher_templates.h"
#include "core/report_template.h"
#include "runtime/report/report.h"
#include "runtime/table/table.h"

namespace tarvin {

inline constexpr std::string_view kVoucherPrintSection = "记帐凭证";
// The default of 边距文本, read by the report and shown by the settings window alike: the voucher
// forms as designed. Margins in mm (left, right, top, bottom), header and footer, orientation
// index, paper and its size in cm, mode 分割套打, 2 dividing lines (3 vouchers a sheet), the
// captions' font, colour index and 6 rows a page.
inline constexpr std::string_view kVoucherPrintSetup =
    "14.3,16.7,7.4,9.3,0.8,0.5,0,A4,21.0,29.7,1,2,仿宋,0,6";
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
// Puts the setup's page onto a loaded voucher template. A blank item, and a margin or the paper
// at its default, keep the form as designed (the one-voucher and 分页套打 forms are 11 cm slips,
// which the default A4 stands for); every other item is applied: margins (mm), orientation and
// paper, dividing lines of 分割套打 (0 to 2, one voucher more a sheet than lines), the font of the
// form's 仿宋 captions, and the rows of every form that has a fixed number of them. The header and
// footer items have no band on the forms to place and are only kept.
void ApplyVoucherPrintSetup(rt::report::Report& report, const std::vector<std::string>& items);

// Loads the chosen template into `report` and connects its events to the print table; failed,
// with the reason, when the template does not load.
TemplateLoad BuildVoucherReport(const AccountingModule& module, rt::report::Report& report,
                                const std::string& print_table, const std::string& settings_file,
                                bool single);
// OpenVoucherReport: the report of the print table in a preview that is not modal; 0 when the
// preview could not open, or when the template did not load, after `say` has said why.
rt::HWND OpenVoucherReport(const AccountingModule& module, const std::string& print_table,
                           const std::string& settings_file, bool single,
                           const std::function<void(std::string_view)>& say);

}  // namespace tarvin
