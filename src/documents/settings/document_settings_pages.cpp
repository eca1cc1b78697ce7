// The settings window's pages: loading them from tzrb.ini and cksz.edb, and the four saves.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/money.h"
#include "core/typed_figure.h"
#include "documents/settings/doc_settings.h"
#include "documents/settings/document_settings.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// The index of the first ticked item, "0" when none is.
std::string FirstTicked(const rt::TickListBox& list) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.Ticked(i)) return rt::IntToText(i);
  return "0";
}

void ShowAllowed(rt::CheckBox& box, bool ticked) {
  box.SetValue(ticked ? 1 : 0);
  box.SetCaption(ticked ? "可" : "否");
}

}  // namespace

std::optional<double> CurrencyRatio(std::string_view text) {
  const TypedFigure figure = ReadTypedFigure(text, FigureKind::kRate);
  if (!figure || !(*figure > 0)) return std::nullopt;
  return *figure;
}

void DocumentSettingsWindow::LoadDocumentSettings() {
  const std::optional<WarehouseTable> warehouses = FillWarehouseLists();
  const rt::ScopedSecret password = module_.SettingsPassword();
  const SettingsSource file{module_.SettingsPath(), password.View()};
  for (auto [section, fixed, name, code] :
       {std::tuple{"零售用户", &确定仓库选择框, &仓库名称组合框, &仓库编号组合框},
        std::tuple{"采购用户", &确定仓库选择框1, &仓库名称组合框1, &仓库编号组合框1}}) {
    fixed->SetValue(file.Read(section, "是否固定仓库", "是") == "是" ? 1 : 0);
    code->SetText(file.Read(section, "仓库编号", "401"));
    // The warehouse under the code by its own name, renamed or not; the stored name only for a
    // code no warehouse holds.
    const NamedWarehouse named = FixedWarehouseOf({code->Text(), false}, warehouses);
    name->SetText(named.refusal.empty() ? named.name : file.Read(section, "仓库名称", "主仓库"));
  }
  ShowAllowed(直接入库选择框, file.Read("采购控制", "直接入库", "是") == "是");
  ShowAllowed(仓库开单选择框, file.Read("仓库控制", "直接开单", "是") == "是");
  抹尾框.SetText(CentsTextOf(file.Read("金额控制", "抹尾限额", "10000000")));
  const bool automatic = file.Read("商品单据", "单据编号", "真") == "真";
  单据编号方式.SetValue(automatic ? 1 : 0);
  单据编号方式.SetCaption(automatic ? "单据自动编号" : "单据手工编号");
  const std::string strategy = file.Read("价格控制", "价格策略", "3");
  if (strategy == "1") 单选框1.SetValue(true);
  if (strategy == "2") 单选框2.SetValue(true);
  if (strategy == "3") 单选框3.SetValue(true);
  for (auto [list, key, fallback] :
       {std::tuple{&选择列表框1, "销售", "1"}, {&选择列表框2, "采购", "0"}, {&选择列表框3, "仓储", "0"}}) {
    const std::string index = file.Read("默认形式", key, fallback);
    if (!index.empty() && rt::IntToText(rt::TextToInt(index)) == index)
      list->SetTicked(rt::TextToInt(index), true);
  }
  // A name without a ratio shows an empty ratio, which a save refuses.
  FillPairGrid(货币表格.Grid(), "货币名称", "兑换比例",
               rt::Split(file.Read("金额控制", "货币名称", "元"), "|"),
               rt::Split(file.Read("金额控制", "货币比例", "1"), "|"));
  // The shell takes the captions at its start only: the ones saved since show here, or saving the
  // page again would put back the captions the shell started with.
  横向编辑框.SetText(file.Read("标题控制", "横向", module_.Context().axis_captions.horizontal));
  纵向编辑框.SetText(file.Read("标题控制", "纵向", module_.Context().axis_captions.vertical));
  确定仓库选择框.SetToolTip(
      "本项选择，在零售窗口开单时，将不能任意选择出货仓库，本项选择后，必须在其后选择一个仓库名称，以便所有的"
      "零售单据从本仓库出货。");
}

void DocumentSettingsWindow::SaveWarehouseSettings() {
  if ((确定仓库选择框.Value() && 仓库名称组合框.Text().empty()) ||
      (确定仓库选择框1.Value() && 仓库名称组合框1.Text().empty())) {
    rt::StandardMessageBox("必须选择零售时出货仓库名称", rt::kBoxOk, {}, 综合设置.Handle());
    return;
  }
  const auto pairs = {std::tuple{"零售用户", &确定仓库选择框, &仓库名称组合框, &仓库编号组合框},
                      std::tuple{"采购用户", &确定仓库选择框1, &仓库名称组合框1, &仓库编号组合框1}};
  const std::optional<WarehouseTable> warehouses = ReadWarehouses();
  if (!warehouses) return;  // said: nothing is checked against warehouses that could not be read
  // The documents book the warehouse under the code, by its record's name: a code no warehouse
  // holds would leave them none.
  std::vector<std::string> names;
  for (auto [section, fixed, name, code] : pairs) {
    const NamedWarehouse named = FixedWarehouseOf({code->Text(), false}, warehouses);
    if (fixed->Value() && !named.refusal.empty()) {
      rt::StandardMessageBox(named.refusal, rt::kBoxOk | rt::kBoxExclamation, {}, 综合设置.Handle());
      code->SetFocus();
      return;
    }
    // A name typed beside the code of another warehouse would be stored as the code's own name:
    // refused, so what the box shows is what is kept.
    if (named.refusal.empty() && name->Text() != named.name) {
      rt::StandardMessageBox(
          "仓库名称“" + name->Text() + "”不是仓库编号“" + code->Text() + "”的仓库，请从列表中选择仓库名称",
          rt::kBoxOk | rt::kBoxExclamation, {}, 综合设置.Handle());
      name->SetFocus();
      return;
    }
    names.push_back(named.refusal.empty() ? named.name : name->Text());
  }
  const rt::ScopedSecret password = module_.SettingsPassword();
  SettingsChange change = SettingsChange::Enciphered(module_.SettingsPath(), password.View());
  std::size_t i = 0;
  for (auto [section, fixed, name, code] : pairs) {
    change.Set(section, "是否固定仓库", fixed->Value() ? "是" : "否");
    change.Set(section, "仓库名称", names[i++]);
    change.Set(section, "仓库编号", code->Text());
  }
  SaveAndReport(change, "完成", rt::kBoxQuestion, "提示", 综合设置.Handle());
}

bool DocumentSettingsWindow::ReadRoundingLimit() {
  // Checkout reads the limit back with the stored-text rule: "1,000" would be a limit of 1.
  const std::string text = 抹尾框.Text();
  const TypedFigure figure = ReadTypedFigure(text, FigureKind::kAmount, 0.0);
  if (!figure) {
    rt::StandardMessageBox(TypedFigureRefusal("抹尾限额", figure), rt::kBoxOk | rt::kBoxExclamation, "提示",
                           综合设置.Handle());
    抹尾框.SetFocus();
    return false;
  }
  if (!rt::Trim(text).empty()) 抹尾框.SetText(rt::NumberToText(*figure));
  return true;
}

void DocumentSettingsWindow::SaveDocumentOptions() {
  if (!ReadRoundingLimit()) return;
  const rt::ScopedSecret password = module_.SettingsPassword();
  SettingsChange change = SettingsChange::Enciphered(module_.SettingsPath(), password.View());
  change.Set("采购控制", "直接入库", 直接入库选择框.Value() ? "是" : "否");
  change.Set("仓库控制", "直接开单", 仓库开单选择框.Value() ? "是" : "否");
  change.Set("标题控制", "横向", 横向编辑框.Text());
  change.Set("标题控制", "纵向", 纵向编辑框.Text());
  change.Set("金额控制", "抹尾限额", 抹尾框.Text());
  change.Set("商品单据", "单据编号", 单据编号方式.Value() ? "真" : "假");
  change.Set("默认形式", "销售", FirstTicked(选择列表框1));
  change.Set("默认形式", "采购", FirstTicked(选择列表框2));
  change.Set("默认形式", "仓储", FirstTicked(选择列表框3));
  SaveAndReport(change, "完成", rt::kBoxQuestion, "提示", 综合设置.Handle());
}

void DocumentSettingsWindow::SaveCurrencies() {
  if (!ReadRoundingLimit()) return;
  PairColumns rows = ReadPairGrid(货币表格.Grid());
  for (std::size_t i = 0; i < rows.values.size(); ++i) {
    // Amounts in another currency are divided by its ratio, which the documents read back plainly.
    if (const std::optional<double> ratio = CurrencyRatio(rows.values[i])) {
      rows.values[i] = rt::NumberToText(*ratio);
      continue;
    }
    rt::StandardMessageBox("第" + rt::IntToText(static_cast<int>(i) + 1) + "行的兑换比例必须是大于0的数字",
                           rt::kBoxOk | rt::kBoxCritical, "提示", 综合设置.Handle());
    return;
  }
  // Checkout knows the base currency by its name and every list offers the names alone: a blank
  // name or a name given twice could not be told apart.
  for (std::size_t i = 0; i < rows.names.size(); ++i) {
    const bool blank = rt::Trim(rows.names[i]).empty();
    if (!blank && std::find(rows.names.begin(), rows.names.begin() + static_cast<std::ptrdiff_t>(i),
                            rows.names[i]) == rows.names.begin() + static_cast<std::ptrdiff_t>(i))
      continue;
    rt::StandardMessageBox("第" + rt::IntToText(static_cast<int>(i) + 1) +
                               (blank ? "行的货币名称不能为空" : "行的货币名称与前面重复，请修改"),
                           rt::kBoxOk | rt::kBoxCritical, "提示", 综合设置.Handle());
    return;
  }
  if (!ItemsFreeOf("|", {&rows.names, &rows.values}, 综合设置.Handle())) return;
  if (rows.names.empty()) rows = {{"元"}, {"1"}};
  const rt::ScopedSecret password = module_.SettingsPassword();
  SettingsChange change = SettingsChange::Enciphered(module_.SettingsPath(), password.View());
  change.Set("金额控制", "货币名称", rt::Join(rows.names, "|"));
  change.Set("金额控制", "货币比例", rt::Join(rows.values, "|"));
  change.Set("金额控制", "抹尾限额", 抹尾框.Text());
  SaveAndReport(change, "完成", rt::kBoxQuestion, "提示", 综合设置.Handle());
}

void DocumentSettingsWindow::SavePriceStrategy() {
  const rt::ScopedSecret password = module_.SettingsPassword();
  SettingsChange change = SettingsChange::Enciphered(module_.SettingsPath(), password.View());
  const std::string strategy = 单选框1.Value() ? "1" : 单选框2.Value() ? "2" : 单选框3.Value() ? "3" : "";
  change.Set("价格控制", "价格策略", strategy);
  SaveAndReport(change, "完成", rt::kBoxQuestion, {}, 综合设置.Handle());
}

}  // namespace tarvin
