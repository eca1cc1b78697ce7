/*
 * Shows and edits the points rule, four figures in two formulas: money spent earns points, and
 * points redeem money. Create builds the form and then fills the boxes from PointsRuleLoad; Save
 * checks the boxes, rewrites their figures as plain number text and hands them to PointsRuleSave.
 * On screen the boxes stand in the order 1, 2, 4, 3, while load and save use 1, 2, 3, 4.
 */
#include "parties/points_window.h"

#include "core/entry_fields.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/settings_options.h"
#include "core/typed_figure.h"
#include "parties/customer_levels.h"
#include "parties/party_windows.h"
#include "runtime/controls/dialogs.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"

namespace tarvin {

void RegisterPointsSettingsOptions(SettingsOptionRegistry& registry) {
  // A customer of a level that takes points shows the rule beside her points and their cash worth.
  const auto option = [&](const char* field, const char* box, const char* value) {
    registry.Declare({"积分设置", "jfsz.edb", "jfsz", field, box, "按钮1", value, "商品单据 客户积分"});
  };
  // These pairs must match how Create fills the boxes and Save passes them: 抵扣金额 belongs to 编辑框3
  // and 抵扣积分 to 编辑框4, though 4 stands left of 3 on screen.
  option("消费金额", "编辑框1", "37");
  option("积分数量", "编辑框2", "3");
  option("抵扣金额", "编辑框3", "7");
  option("抵扣积分", "编辑框4", "90");
}

PointsWindow::PointsWindow(CustomerModule& module, rt::HWND owner) : module_(module), owner_(owner) {}

PointsWindow::~PointsWindow() { form.Destroy(); }

bool PointsWindow::Create() {
  // Set before form.Create, since this handler makes the controls and they must exist before the
  // rule is written into them below.
  form.On(rt::Event::kCreated, [this] {
    const rt::HWND window = form.Handle();
    const rt::EditOptions number{.kind = rt::EditKind::kDecimal};
    earning.Create(window, "销售金额换分公式", 16, 16, 348, 96, "销售金额换分公式");
    redemption.Create(window, "积分抵扣金额公式", 16, 128, 348, 96, "积分抵扣金额公式");
    // One formula per group: title, box, unit, "=", title, box, unit.
    const auto formula = [this, &number](rt::GroupBox& group, int first_caption, rt::EditBox& left,
                                         const char* left_name, const char* left_title, const char* left_unit,
                                         rt::EditBox& right, const char* right_name, const char* right_title,
                                         const char* right_unit) {
      const rt::HWND parent = group.Handle();
      // A formula takes five captions from first_caption on, so the two groups use 0 to 4 and 5 to
      // 9; a third would need captions_ to hold five more.
      captions_[first_caption].Create(parent, "", 12, 24, 60, 18, left_title);
      left.Create(parent, left_name, 12, 48, 90, 22, {}, number);
      captions_[first_caption + 1].Create(parent, "", 106, 52, 20, 18, left_unit);
      captions_[first_caption + 2].Create(parent, "", 160, 52, 16, 18, "=");
      captions_[first_caption + 3].Create(parent, "", 200, 24, 60, 18, right_title);
      right.Create(parent, right_name, 200, 48, 90, 22, {}, number);
      captions_[first_caption + 4].Create(parent, "", 294, 52, 20, 18, right_unit);
    };
    formula(earning, 0, 编辑框1, "编辑框1", "金额", "元", 编辑框2, "编辑框2", "积分", "分");
    formula(redemption, 5, 编辑框4, "编辑框4", "积分", "分", 编辑框3, "编辑框3", "金额", "元");
    按钮1.Create(window, "按钮1", 150, 244, 80, 28, "保存");
    for (rt::EditBox* box : {&编辑框1, &编辑框2, &编辑框3, &编辑框4}) MarkFieldless(*box, kFigureBox);
  });
  按钮1.On(rt::Event::kClick, [this] { Save(); });
  if (!form.Create("积分设置", "积分设置", FixedDialogOptions(kWidth, kHeight, owner_))) {
    return false;
  }
  // The rule's amounts show as their cent and its points as quantities, as the save reads them.
  ReadResult read = ReadResult::Loaded();
  const auto rule = PointsRuleLoad(module_, &read);
  // A failed read is reported but does not stop the window: without a rule the boxes are left
  // unfilled and Create still returns true.
  if (!read)
    rt::StandardMessageBox(UnreadText(read, "积分规则不能显示"), rt::kBoxCritical, {}, form.Handle());
  if (rule) {
    编辑框1.SetText(CentsTextOf((*rule)[0]));
    编辑框2.SetText(QuantityTextOf((*rule)[1]));
    编辑框3.SetText(CentsTextOf((*rule)[2]));
    编辑框4.SetText(QuantityTextOf((*rule)[3]));
  }
  return true;
}

void PointsWindow::Save() {
  // An empty box is 0, as the rule always read it.
  const struct {
    rt::EditBox& box;
    FigureKind kind;
    const char* label;
  } boxes[] = {{编辑框1, FigureKind::kAmount, "销售金额"},
               {编辑框2, FigureKind::kQuantity, "换得积分"},
               {编辑框4, FigureKind::kQuantity, "抵扣积分"},
               {编辑框3, FigureKind::kAmount, "抵扣金额"}};
  // Checking is a pass of its own, ahead of the rewriting, so a refusal in the last box leaves the
  // other texts as typed. The 0.0 lets an empty box pass.
  for (const auto& b : boxes) {
    const TypedFigure figure = ReadTypedFigure(b.box.Text(), b.kind, 0.0);
    if (figure) continue;
    rt::StandardMessageBox(TypedFigureRefusal(b.label, figure), rt::kBoxOk | rt::kBoxExclamation, {},
                           form.Handle());
    b.box.SetFocus();
    return;
  }
  // Read without the 0.0 fallback here, so a box that yields no figure keeps its text.
  for (const auto& b : boxes)
    if (const TypedFigure figure = ReadTypedFigure(b.box.Text(), b.kind))
      b.box.SetText(rt::NumberToText(*figure));
  // The boxes go in number order, not in the order of the array above, which would swap the
  // redeemed amount with its points.
  const bool saved =
      PointsRuleSave(module_, {编辑框1.Text(), 编辑框2.Text(), 编辑框3.Text(), 编辑框4.Text()});
  rt::StandardMessageBox(saved ? std::string("保存完成")
                               : FailureText(module_.TablesFailure({module_.PointsTable()}), "保存失败"),
                         rt::kBoxOk, {}, form.Handle());
}

}  // namespace tarvin
