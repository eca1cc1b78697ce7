/*
 * Loads each listed template's grid file into a temporary grid, tests its cells for account
 * formulas with the wanted name, and joins the matching template names into one message. Nothing
 * is written back, so the search can follow a finished rename.
 */
#include "accounting/chart/windows/templates_naming_account.h"

#include "accounting/reports/report_formula.h"
#include "accounting/reports/report_template_store.h"
#include "accounting/reports/report_templates.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"

namespace tarvin {

namespace {

bool FormulaNamesAccount(std::string_view text, std::string_view account, std::string_view detail) {
  const CellFormula formula = ClassifyCellText(text);
  if (formula.kind != CellFormulaKind::kAccount) return false;
  for (const std::vector<std::string>& term : SplitFormulaBody(formula.body)) {
    // Names are compared whole: a search for 现金 passes over a term that starts with 现金流.
    if (term.empty() || term.front() != account) continue;
    // A term holding just an account matches only when no detail is asked for; the size test
    // guards term[1].
    if (detail.empty() || (term.size() > 1 && term[1] == detail)) return true;
  }
  return false;
}

bool GridNamesAccount(const std::string& path, std::string_view account, std::string_view detail) {
  const rt::GridHandle grid = rt::CreateGrid();
  bool named = false;
  if (rt::GridLoadFile(grid, path)) {
    for (int row = 0; row < rt::GridRowCount(grid) && !named; ++row)
      for (int column = 0; column < rt::GridColumnCount(grid) && !named; ++column)
        named = FormulaNamesAccount(rt::GridCellText(grid, row, column), account, detail);
  }
  // Reached after a failed load too; returning from inside the loops would leak the grid.
  rt::DestroyGrid(grid);
  return named;
}

}  // namespace

std::vector<std::string> TemplatesNamingAccount(const AccountingModule& module, std::string_view account,
                                                std::string_view detail) {
  std::vector<std::string> names;
  // A name list without a value counts as empty, which yields no names and later no message.
  for (const std::string& name : ReadReportTemplateNames(module).value_or(std::vector<std::string>{})) {
    const std::string path = ReportTemplatePath(module, name);
    if (!path.empty() && GridNamesAccount(path, account, detail)) names.push_back(name);
  }
  return names;
}

std::string TemplatesNamingAccountMessage(std::string_view account, const std::vector<std::string>& names) {
  if (names.empty()) return {};
  std::string text = "下列报表模板的公式仍使用原科目名称" + std::string(account) + "，请在报表编辑中修改：";
  // The separator precedes every name but the first: A and B give A、B.
  for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : "、") + names[i];
  return text;
}

}  // namespace tarvin
