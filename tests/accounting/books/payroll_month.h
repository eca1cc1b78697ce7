#pragma once
// A payroll month of one employee on the default accounts (管理费用\工资 against 现金), ready for
// payroll's save into the unit's books: gzjl.edb made empty in the program folder and keyed with
// the table password, the unit's pz.edb, lsk for the save's backups.
#include <gtest/gtest.h>

#include <string>

#include "accounting/chart/accounting_entry.h"
#include "payroll/payroll_save.h"
#include "payroll/payroll_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"

namespace books_test {

inline tarvin::PayrollMonthSave PayrollMonth(const tarvin::AccountingModule& module,
                                             const std::string& program_folder, const std::string& password,
                                             int year, double amount) {
  tarvin::PayrollMonthSave payroll{.payroll_table = rt::JoinPath(program_folder, "gzjl.edb")};
  EXPECT_TRUE(rt::CreateTable(payroll.payroll_table, tarvin::PayrollMonthFields()));
  rt::TableFile months;
  EXPECT_TRUE(months.Open(payroll.payroll_table, "") && months.ChangePassword(password));
  payroll.voucher_table = module.VoucherTablePath();
  payroll.backup_folder = module.ProgramArea("lsk");
  payroll.帐套 = "门店";
  payroll.年 = std::to_string(year);
  payroll.月 = "3";
  payroll.数据 = rt::NumberToText(amount) + "!0!" + rt::NumberToText(amount);
  payroll.表头 = "张三&基本工资";
  payroll.additions = 1;
  payroll.amount = amount;
  payroll.operator_name = "管理员";
  return payroll;
}

}  // namespace books_test
