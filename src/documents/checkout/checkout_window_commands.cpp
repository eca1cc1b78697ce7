// The checkout window's commands: the number editor, the tender and its change, the detail panel,
// the two prints and the commit.
#include "core/entry_fields.h"
#include "core/money.h"
#include "core/typed_figure.h"
#include "documents/checkout/checkout_window.h"
#include "documents/line_arithmetic.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

using namespace checkout_box;
using rt::TextToNumber;

}  // namespace

void CheckoutWindow::PlaceAmountEditor(int box) {
  editor_.Select(box);
  const rt::EditBox& target = AmountBox(box);
  填数框.Move(target.Left(), target.Top(), target.Width(), target.Height());
  SetEditorText(target.Text());
  填数框.SelectAll();
  填数框.SetVisible(true);
  填数框.BringToFront();
  填数框.SetFocus();
}

namespace {

// A sign or a point typed on the way to a figure ("-", ".", "-."): the editor waits for the rest.
bool FigureUnderway(std::string_view typed) {
  if (!typed.empty() && (typed.front() == '-' || typed.front() == '+')) typed.remove_prefix(1);
  return typed.empty() || typed == ".";
}

// A label's caption without its colon.
std::string LabelOf(const rt::Label& label) {
  std::string caption = label.Caption();
  if (caption.ends_with("：")) caption.resize(caption.size() - std::string_view("：").size());
  return caption;
}

}  // namespace

std::string CheckoutWindow::AmountLabel(int box) {
  switch (box) {
    case kPoints:
      return LabelOf(界分标签);
    case kCard:
      return LabelOf(储值标签);
    case kCredit:
      return LabelOf(挂账标签);
    case kGift:
      return LabelOf(赠送标签);
    default:
      return LabelOf(现收标签);
  }
}

void CheckoutWindow::ApplyEditorValue() {
  const std::string typed = 填数框.Text();
  if (typed.empty()) return;
  const TypedFigure figure = ReadTypedFigure(typed, FigureKind::kAmount);
  if (!figure) {
    if (FigureUnderway(typed)) return;
    rt::StandardMessageBox(TypedFigureRefusal(AmountLabel(editor_.Current()), figure),
                           rt::kBoxOk | rt::kBoxCritical, {}, 结账.Handle());
    填数框.SetFocus();
    return;
  }
  const CheckoutEditor::Result result = editor_.Apply(*figure);
  if (result.shown) {
    SetEditorText(MoneyText(*result.shown));
    填数框.SelectAll();
  }
  if (!result.applied) return;
  ShowCheckoutAmounts();
  // The hint's running balance follows the credit as it is now, not as it was when the editor
  // came over the credit box.
  BuildCheckoutHint();
}

void CheckoutWindow::ShowCheckoutAmounts() {
  for (int box = kPoints; box <= kCash; ++box) AmountBox(box).SetText(MoneyText(editor_.Value(box)));
}

TenderOutcome CheckoutWindow::ConvertTender() {
  const std::vector<Currency>& currencies = module_.State().setup.Currencies();
  const int index = 货币单位组合框.ListIndex();
  std::string ratio = "1";
  if (index >= 0 && index < static_cast<int>(currencies.size()))
    ratio = currencies[static_cast<std::size_t>(index)].ratio;
  const std::string typed = 实收框.Text();
  const TypedFigure tendered = ReadTypedFigure(typed, FigureKind::kAmount);
  if (!typed.empty() && !tendered) {
    rt::StandardMessageBox(TypedFigureRefusal(LabelOf(收现标签), tendered), rt::kBoxOk | rt::kBoxExclamation,
                           {}, 结账.Handle());
    if (收现框.Visible()) 收现框.SetFocus();
    return {TenderCheck::kRefused, {}, {}};
  }
  const TenderOutcome outcome =
      tarvin::ConvertTender(typed.empty() ? std::string() : rt::NumberToText(*tendered), ratio,
                            TextToNumber(结账现收金额.Text()), 货币单位组合框.Text());
  if (!outcome.change.empty()) 找零框.SetText(outcome.change);
  if (!outcome.warning.empty())
    rt::StandardMessageBox(outcome.warning, rt::kBoxOk | rt::kBoxExclamation, {}, 结账.Handle());
  return outcome;
}

void CheckoutWindow::ShowChange() {
  const std::string tendered = 收现框.Text();
  if (tendered.empty()) return;
  if (货币单位组合框.Text() == 标签3.Caption()) {
    // A tender on its way ("1,") or one that will be refused shows no change: read loosely, "1,200"
    // would show the change of 1.
    const TypedFigure read = ReadTypedFigure(tendered, FigureKind::kAmount);
    找零框.SetText(read ? ChangeText(rt::NumberToText(*read), 结账现收金额.Text()) : std::string());
  }
  实收框.SetText(tendered);
}

void CheckoutWindow::ToggleDetailPanel() {
  if (按钮2.Caption() != "<") {
    按钮2.SetCaption("<");
    结账.SetClientSize(按钮2.Left() + 按钮2.Width() + 16, 结账.ClientHeight());
  } else {
    结账.SetClientSize(外形框2.Left() + 外形框2.Width() + 8, 结账.ClientHeight());
    按钮2.SetCaption(">");
  }
}

void CheckoutWindow::PrintCheckoutReceipt() {
  const DocumentHooks& hooks = module_.Hooks();
  if (!hooks.print_checkout_receipt) return;
  hooks.print_checkout_receipt(*window_,
                               ReceiptAmounts{结账应收金额.Text(), 结账现收金额.Text(), 结账挂账金额.Text(),
                                              结账赠送金额.Text(), 结账储卡金额.Text(), 结账积分金额.Text()});
}

void CheckoutWindow::PrintCheckoutDocument() {
  BuildCheckoutHint();
  if (module_.Hooks().print_document) module_.Hooks().print_document(*window_, 正式提示信息框.Text());
}

void CheckoutWindow::CheckoutCommit() {
  if (committing_) return;
  // The hint as it stands (composed of the party's 上次单据号, or changed by hand) is refused here,
  // not by posting after the money was taken.
  if (const std::string fault = EntryTextFault(正式提示信息框.FieldBinding(), 正式提示信息框.Text());
      !fault.empty()) {
    rt::StandardMessageBox(fault, rt::kBoxOk | rt::kBoxExclamation, {}, 结账.Handle());
    正式提示信息框.SetFocus();
    return;
  }
  committing_ = true;
  DocumentState& s = module_.State();
  s.handover.SetAmounts({Cents(TextToNumber(结账应收金额.Text()) + TextToNumber(结账定金金额.Text())),
                         TextToNumber(结账现收金额.Text()), TextToNumber(结账挂账金额.Text()),
                         TextToNumber(结账储卡金额.Text()), TextToNumber(结账积分金额.Text()),
                         TextToNumber(结账赠送金额.Text())});
  // The hint stored with the document is this checkout's, as it stands now.
  s.handover.SetPostingHint(正式提示信息框.Text());
  s.handover.SetPostingStepOk(false);
  if (module_.Hooks().post_document) module_.Hooks().post_document(*window_);
  posted_ = s.handover.PostingStepOk();
  committing_ = false;
  if (posted_) 结账.Close();
}

}  // namespace tarvin
