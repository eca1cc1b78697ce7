#pragma once
// One finance document as the window "财务单据" holds it: the texts of its boxes and the choices of
// its lists, read once by 开单, the report and the save, so each of them works without the window.
#include <string>
#include <vector>

#include "runtime/text/date_time.h"

namespace tarvin {

struct FinanceDocument {
  int type_index = -1;          // 单据类型选择框's current item; -1 none
  std::string type_text;        // 单据类型选择框's text
  std::string year;             // 年编辑框
  std::string month;            // 月编辑框
  std::string day;              // 日编辑框
  rt::DateTime date;            // 日期框
  std::string number;           // 单据编号框
  std::string name;             // 单位名称框: party, staff member, bank or expense account by type
  std::string amount;           // 实际发生金额, as typed
  std::string expense_amount;   // 费用金额框
  std::string expense_account;  // 费用明细科目框
  int fund_type = -1;           // 组合框6: 0 现金, 1 银行存款, 2 支票, 3 其他; -1 none
  std::string fund_account;     // 资金科目框
  std::string bank_account;     // 银行账号框
  int balance_choice = -1;      // 资金平衡框: 0 有应退回款, 1 还应付给; -1 none
  std::string party_code;       // 单位编号框
  std::string last_number;      // 上次单据框
  std::string last_balance;     // 上次金额框
  std::string new_balance;      // 累计对账框
  std::string reconciliation;   // 对账信息框
  std::string purpose;          // 用途框
  std::string remark;           // 备注框
  std::string department;       // 部门框
  std::string attachments;      // 附件框
  std::string accountant;       // 会计框
  std::string cashier;          // 出纳框
  std::string auditor;          // 审核框
  std::string handler;          // 经手框
  std::string maker;            // 制单人框
};

// A message the finance code shows: text and standard-box icon (0 none, 16 error, 32 question).
// `finance_box`: the instance's own box (owner the window, kind 0, no title) instead of the
// run time's standard box.
struct FinanceMessage {
  std::string text;
  int icon = 0;
  bool finance_box = false;
  friend bool operator==(const FinanceMessage&, const FinanceMessage&) = default;
};
using FinanceMessages = std::vector<FinanceMessage>;

}  // namespace tarvin
