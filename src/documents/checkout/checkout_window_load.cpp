// The checkout window's load: what it reads of the document window, the open boxes and the
// default split, the snapshot the editor works on, and the hint.
#include "core/money.h"
#include "core/settings_file.h"
#include "documents/checkout/checkout_window.h"
#include "documents/line_arithmetic.h"
#include "documents/posting/posting.h"
#include "documents/posting/posting_document.h"
#include "documents/posting/posting_view.h"
#include "documents/settings/doc_settings.h"
#include "documents/window/document_window.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

using namespace checkout_box;
using rt::TextToNumber;

}  // namespace

// Reads the document window's cells as text and turns the amounts into numbers. The order of the
// last steps matters: ReturnedPoints works from the type and has_party already stored in the same
// struct, so it must come after both.
CheckoutInputs CheckoutWindow::ReadInputs() {
  DocumentWindow& w = *window_;
  const DocumentState& s = module_.State();
  CheckoutInputs in;
  in.mode = s.setup.Mode();
  in.type = s.identity.Type();
  in.subtotal = TextToNumber(w.BottomCell(0, 3));
  in.freight = TextToNumber(w.BottomCell(0, 5));
  in.deposit = TextToNumber(w.DepositText());
  in.points_flag = w.QueryCell(0, 11);
  in.card_balance = TextToNumber(w.QueryCell(1, 1));
  in.credit_used = TextToNumber(w.QueryCell(1, 7));
  in.points_value = TextToNumber(w.QueryCell(1, 9));
  in.credit_flag = w.QueryCell(2, 7);
  in.credit_ceiling = TextToNumber(w.QueryCell(2, 9));
  // A party counts only when the cell is neither empty nor "默认"; with either of those,
  // ReturnedPoints gives 0.
  in.has_party = !w.QueryCell(0, 1).empty() && w.QueryCell(0, 1) != "默认";
  const rt::ScopedSecret password = module_.SettingsPassword();
  in.rounding_limit = RoundingLimit({module_.SettingsPath(), password.View()});
  in.returned_points = ReturnedPoints(in);
  return in;
}

// Leaves with 0 before it reads the posting document or the table password unless a customer
// return names a party.
double CheckoutWindow::ReturnedPoints(const CheckoutInputs& in) {
  if (in.type != doc_type::kCustomerReturn || !in.has_party) return 0;
  PostingView view(module_);
  const rt::ScopedSecret password = module_.TablePassword();
  return ReturnPointsBack(ReadPostingDocument(view), PostingFoldersOf(module_), password.View());
}

// Fills the window in a fixed order: the editor takes the computed limits and values, the boxes
// are written from the same setup, and the editor's values are then read back from the boxes.
void CheckoutWindow::CheckoutLoad() {
  DocumentWindow& w = *window_;
  const DocumentState& s = module_.State();
  结账.SetClientSize(外形框2.Left() + 外形框2.Width() + 8, 结账.ClientHeight());

  const CheckoutInputs inputs = ReadInputs();
  const CheckoutSetup setup = SetUpCheckout(inputs);
  editor_.Reset(setup.limits, setup.values, setup.fixed);

  quiet_ = true;
  std::vector<std::string> names;
  for (const Currency& currency : s.setup.Currencies()) names.push_back(currency.name);
  // The steps below select index 0 and use names.front(), so the list must hold at least one name.
  if (names.empty()) names.push_back("元");
  货币单位组合框.SetItems(names);
  货币单位组合框.SetListIndex(0);
  标签3.SetCaption(names.front());
  // An early return added before this line would leave quiet_ set.
  quiet_ = false;

  结账定金金额.SetText(w.DepositText());
  实际金额.SetText(MoneyText(setup.total));
  结账应收金额.SetText(MoneyText(setup.due));

  const CheckoutCaptions captions = CheckoutCaptionsFor(inputs.type);
  应收标签.SetCaption(captions.due);
  赠送标签.SetCaption(captions.gift);
  现收标签.SetCaption(captions.cash);
  挂账标签.SetCaption(captions.credit);
  收现标签.SetCaption(captions.tender);

  ApplyOpenBoxes(setup);
  // Runs after ApplyOpenBoxes, so the boxes already carry their amounts when they are disabled.
  if (setup.disabled) {
    for (int box : {kPoints, kCard, kCredit, kGift, kCash}) AmountBox(box).SetEnabled(false);
    结帐按钮.SetEnabled(false);
  }
  BuildCheckoutHint();
  w.EnableToolbar(false);
  // Stays last: it takes whatever the boxes show, so a text set after it would not reach the
  // editor.
  SnapshotCheckoutAmounts();
}

void CheckoutWindow::ApplyOpenBoxes(const CheckoutSetup& setup) {
  const bool sales = module_.State().setup.Mode() == DocumentMode::kSales;
  for (int box : {kPoints, kCard, kCredit, kGift, kCash}) {
    rt::EditBox& edit = AmountBox(box);
    const std::size_t slot = static_cast<std::size_t>(box);
    edit.SetReadOnly(!setup.open[slot]);
    // A blank slot gets its read-only state but no text, and the snapshot later reads whatever the
    // box holds. Outside sales an open card box is likewise left alone, while an open cash box
    // gets its value.
    if (setup.blank[slot]) continue;
    // Closed boxes read 0; outside sales there is no default split, so only cash is filled.
    if (!setup.open[slot] || sales || box == kCash) edit.SetText(MoneyText(setup.values[slot]));
  }
}

// Replaces the values given to editor_.Reset with the displayed ones. All texts are read before
// the first SetValue. The loops need the box constants to run without gaps from kPoints to kCash,
// with kTotal directly after.
void CheckoutWindow::SnapshotCheckoutAmounts() {
  CheckoutSlots values{};
  for (int box = kPoints; box <= kCash; ++box)
    values[static_cast<std::size_t>(box)] = TextToNumber(AmountBox(box).Text());
  values[kTotal] = TextToNumber(实际金额.Text());
  for (int box = kPoints; box <= kTotal; ++box) editor_.SetValue(box, values[static_cast<std::size_t>(box)]);
}

void CheckoutWindow::BuildCheckoutHint() {
  DocumentWindow& w = *window_;
  const DocumentState& s = module_.State();
  正式提示信息框.SetText(CheckoutHintText(s.setup.Mode(), s.identity.Type(),
                                          ReadCheckoutHintSettings(module_.ModeSettingsPath()),
                                          w.LastDocumentText(), w.CreditUsedText(), 结账挂账金额.Text()));
}

}  // namespace tarvin
