// The checkout window's controls, their events and its opening; its load and commands are in
// checkout_window_load.cpp and checkout_window_commands.cpp.
#include "documents/checkout/checkout_window.h"

#include "core/document_tables.h"
#include "core/entry_fields.h"
#include "documents/window/document_window.h"
#include "runtime/win/win_types.h"

namespace tarvin {

namespace {

using namespace checkout_box;

constexpr int kCheckoutClientHeight = 330;
constexpr int kCheckoutRowHeight = 30;
constexpr int kBoxLeft = 84;
constexpr int kBoxWidth = 130;
constexpr int kBoxHeight = 24;

// The state the editor keeps from one checkout to the next, and the window of the moment.
struct CheckoutSession {
  // Declared before the window because members are destroyed in reverse: the window holds a
  // reference to this editor and has to go first.
  CheckoutEditor editor;
  std::unique_ptr<CheckoutWindow> window;
};

}  // namespace

std::function<void(DocumentWindow&)> MakeCheckoutOpener(DocumentsModule& module) {
  // std::function needs a copyable callable, and a session owning a unique_ptr cannot be copied.
  // Through the shared pointer every copy of the hook works on the same session.
  auto session = std::make_shared<CheckoutSession>();
  return [&module, session](DocumentWindow& window) {
    // The assignment destroys the window of the previous checkout, if there is one, only after the
    // new object exists. The constructor just stores references; the form is made in Open.
    session->window = std::make_unique<CheckoutWindow>(module, session->editor);
    if (session->window->Open(window)) return;
    session->window.reset();
    window.CheckoutClosed(false);
  };
}

// Both handlers are attached before Create, so that they are in place when the form raises its
// events. Within creation the order matters too: the controls must exist before events are bound
// to them and before CheckoutLoad fills them.
bool CheckoutWindow::Open(DocumentWindow& window) {
  window_ = &window;
  结账.On(rt::Event::kCreated, [this] {
    CreateControls();
    BindEvents();
    CheckoutLoad();
  });
  // CheckoutCommit sets posted_ before it closes the form, so the value reported here is the
  // result of the posting. Closing without a commit reports false.
  结账.On(rt::Event::kDestroyed, [this] {
    window_->EnableToolbar(true);
    window_->CheckoutClosed(posted_);
  });
  rt::FormOptions options;
  options.width = 508;
  options.height = kCheckoutClientHeight;
  options.border = rt::FormBorder::kFixed;
  options.min_button = false;
  options.max_button = false;
  options.owner = window.Handle();
  if (!结账.Create("结账", "结账", options)) return false;
  结账.Show();
  // The operator starts at the tender box; outside sales 实收框 hands the focus on to it.
  if (module_.State().setup.Mode() == DocumentMode::kSales)
    收现框.SetFocus();
  else
    实收框.SetFocus();
  return true;
}

void CheckoutWindow::CreateControls() {
  const rt::HWND f = 结账.Handle();
  const rt::EditOptions read_only{.read_only = true, .align = rt::TextAlign::kRight};
  const rt::EditOptions decimal{.kind = rt::EditKind::kDecimal, .align = rt::TextAlign::kRight};
  应收标签.Create(f, "应收标签", 8, 12, 72, 24, "应收金额");
  实际金额.Create(f, "实际金额", kBoxLeft, 4, 150, 36, "", read_only);
  实际金额.SetFont({.name = "宋体", .size = 18, .bold = true});
  结账应收金额.Create(f, "结账应收金额", kBoxLeft, 44, 150, kBoxHeight, "", read_only);
  应收标签2.Create(f, "应收标签2", 8, 78, 72, 24, "现收金额：");
  实际金额1.Create(f, "实际金额1", kBoxLeft, 74, 150, kBoxHeight, "", read_only);
  收现标签.Create(f, "收现标签", 8, 108, 72, 24, "收现：");
  // Two tender boxes share one place. The operator types into 收现框; ShowChange copies the text to
  // 实收框, and that copy is what ConvertTender reads.
  实收框.Create(f, "实收框", kBoxLeft, 104, 150, kBoxHeight, "", decimal);
  收现框.Create(f, "收现框", kBoxLeft, 104, 150, kBoxHeight, "", decimal);
  标签26.Create(f, "标签26", 8, 138, 72, 24, "找零：");
  找零框.Create(f, "找零框", kBoxLeft, 134, 150, kBoxHeight, "", read_only);
  正式提示信息框.Create(f, "正式提示信息框", 8, 166, 226, 100, "", {.kind = rt::EditKind::kMultiLine});
  结帐按钮.Create(f, "结帐按钮", 8, 276, 72, 40, "结帐&S");
  按钮3.Create(f, "按钮3", 86, 276, 72, 40, "打印小票&P");
  按钮4.Create(f, "按钮4", 164, 276, 72, 40, "打印单据&B");
  按钮2.Create(f, "按钮2", 240, 4, 20, 24, ">");
  标签1.Create(f, "标签1", 244, 60, 16, 100, "打\r\n开\r\n明\r\n细\r\n单");

  // The panel ends at 270 + 230 = 500, which leaves 8 of the client width of 508.
  // ToggleDetailPanel restores the same margin when it unfolds the panel.
  外形框2.Create(f, "外形框2", 270, 4, 230, kCheckoutClientHeight - 12, true);
  const rt::HWND p = 外形框2.Handle();
  应收标签1.Create(p, "应收标签1", 0, 4, 226, 24, "结帐明细单", {.align = rt::TextAlign::kCentre});
  const struct {
    rt::Label& label;
    const char* label_name;
    const char* caption;
    rt::EditBox& box;
    const char* box_name;
  } rows[] = {{界分标签, "界分标签", "积分支付：", 结账积分金额, "结账积分金额"},
              {储值标签, "储值标签", "储卡支付：", 结账储卡金额, "结账储卡金额"},
              {挂账标签, "挂账标签", "挂账金额：", 结账挂账金额, "结账挂账金额"},
              {赠送标签, "赠送标签", "赠送金额：", 结账赠送金额, "结账赠送金额"},
              {定金标签, "定金标签", "定金抵扣：", 结账定金金额, "结账定金金额"},
              {现收标签, "现收标签", "现收金额：", 结账现收金额, "结账现收金额"}};
  // Six rows of 30 put the boxes at 34, 64 and so on to 184. The loop leaves top at 214 for the
  // currency row, and the button below it lands at 248.
  int top = 34;
  for (const auto& row : rows) {
    row.label.Create(p, row.label_name, 8, top + 4, 72, 20, row.caption);
    row.box.Create(p, row.box_name, kBoxLeft, top, kBoxWidth, kBoxHeight, "",
                   {.align = rt::TextAlign::kRight});
    top += kCheckoutRowHeight;
  }
  结账定金金额.SetReadOnly(true);
  标签2.Create(p, "标签2", 8, top + 4, 72, 20, "货币单位：");
  货币单位组合框.Create(p, "货币单位组合框", kBoxLeft, top, kBoxWidth, kBoxHeight);
  按钮1.Create(p, "按钮1", kBoxLeft, top + kCheckoutRowHeight + 4, 60, 26, "计算");
  // Starts hidden over the first row; PlaceAmountEditor moves it onto whichever amount box is
  // being edited.
  填数框.Create(p, "填数框", kBoxLeft, 34, kBoxWidth, kBoxHeight, "", decimal);
  填数框.SetVisible(false);
  // Below the panel's bottom edge: it only holds the name of the first currency.
  标签3.Create(p, "标签3", 8, kCheckoutClientHeight, 72, 20, "");
  // Every box here holds an amount the reader reads, or a hint the window writes.
  for (rt::EditBox* box : {&实收框, &收现框, &填数框, &结账积分金额, &结账储卡金额, &结账挂账金额,
                           &结账赠送金额, &结账定金金额, &结账现收金额})
    MarkFieldless(*box, kFigureBox);
  // The hint a person may change is stored as the document's 提示信息, an item of its 综合.
  LimitToFields(正式提示信息框, {{DocumentHeaderSchemaPath(), DocumentHeaderFields(), "综合"}}, "提示信息");
}

void CheckoutWindow::BindEvents() {
  结帐按钮.On(rt::Event::kClick, [this] { CheckoutCommit(); });
  结帐按钮.On(rt::Event::kChar, [this](rt::ControlEvent& e) {
    if (e.key != rt::VK_RETURN) return;
    e.key = 0;
    CheckoutCommit();
  });
  // Applies the editor's text again on request; typing in 填数框 already applies each change through
  // the same method.
  按钮1.On(rt::Event::kClick, [this] { ApplyEditorValue(); });
  按钮2.On(rt::Event::kClick, [this] { ToggleDetailPanel(); });
  按钮3.On(rt::Event::kClick, [this] { PrintCheckoutReceipt(); });
  按钮4.On(rt::Event::kClick, [this] { PrintCheckoutDocument(); });
  // Choosing a currency converts the tender again but ignores the outcome, so it never commits.
  货币单位组合框.On(rt::Event::kChosen, [this] {
    if (!quiet_) ConvertTender();
  });

  收现框.On(rt::Event::kChanged, [this] { ShowChange(); });
  收现框.On(rt::Event::kGotFocus, [this] { 收现框.SelectAll(); });
  // Right moves from the tender to the detail panel, unless the panel is folded away (caption
  // "<"). Focusing the gift box runs its focus handler, which places the editor there.
  收现框.On(rt::Event::kKeyDown, [this](rt::ControlEvent& e) {
    if (e.key != rt::VK_RIGHT || 按钮2.Caption() == "<") return;
    e.key = 0;
    结账赠送金额.SetFocus();
    填数框.SetVisible(true);
    收现框.SetVisible(false);
  });
  // An empty tender also passes TenderAllowsCommit, so Enter without typing an amount goes
  // straight to commit.
  收现框.On(rt::Event::kEnter, [this] {
    // A shortfall is warned of and keeps the checkout open; 结帐按钮 still commits.
    if (TenderAllowsCommit(ConvertTender())) CheckoutCommit();
  });
  实收框.On(rt::Event::kGotFocus, [this] {
    // Back from the editor the amounts may have changed: the tender is typed again.
    if (!实收框.Text().empty()) {
      实收框.SetText("");
      找零框.SetText("");
    }
    // 实收框 is empty by now in either case, so this clears the visible tender. ShowChange returns at
    // once on an empty text and copies nothing back.
    收现框.SetText(实收框.Text());
    收现框.SetVisible(true);
    收现框.SetFocus();
  });

  填数框.On(rt::Event::kChanged, [this] {
    if (quiet_) return;
    if (填数框.Text().empty()) {
      // Written without quiet_, so the change event of this "0" is what applies zero to the box;
      // the return keeps the empty text from being applied. With the 0 selected, the next digit
      // replaces it.
      填数框.SetText("0");
      填数框.SelectAll();
      return;
    }
    ApplyEditorValue();
  });
  填数框.On(rt::Event::kGotFocus, [this] {
    if (收现框.Visible()) 收现框.SetVisible(false);
    填数框.SelectAll();
  });
  填数框.On(rt::Event::kKeyDown, [this](rt::ControlEvent& e) {
    int next = 0;
    switch (e.key) {
      case rt::VK_LEFT:
        e.key = 0;
        填数框.SetVisible(false);
        // Goes through 实收框, whose focus handler clears the tender and passes the focus on. Enter
        // takes BackToTender instead, which focuses 收现框 directly and keeps what was typed.
        实收框.SetFocus();
        收现框.SetVisible(true);
        return;
      case rt::VK_UP:
        next = CheckoutBoxAbove(editor_.Current());
        break;
      case rt::VK_DOWN:
        next = CheckoutBoxBelow(editor_.Current());
        break;
      default:
        return;
    }
    e.key = 0;
    // 0 means there is no neighbour in that direction: the editor stays where it is, though the
    // key is used up.
    if (next != 0) PlaceAmountEditor(next);
  });
  填数框.On(rt::Event::kEnter, [this] { BackToTender(); });

  // The deposit box is left out, so focusing it never brings the editor over it. `box` is captured
  // by value because the handlers run long after the loop has ended.
  for (int box : {kPoints, kCard, kCredit, kGift, kCash})
    AmountBox(box).On(rt::Event::kGotFocus, [this, box] { PlaceAmountEditor(box); });
  for (int box : {kCredit, kGift}) AmountBox(box).On(rt::Event::kLostFocus, [this] { BuildCheckoutHint(); });
  // 实际金额1 mirrors the cash box, so the cash figure stays in view while the detail panel is folded.
  结账现收金额.On(rt::Event::kChanged, [this] { 实际金额1.SetText(结账现收金额.Text()); });
}

// Every index without a case of its own, 0 and 7 included, yields the cash box, so callers must
// keep to 1 to 6.
rt::EditBox& CheckoutWindow::AmountBox(int box) {
  switch (box) {
    case kPoints:
      return 结账积分金额;
    case kCard:
      return 结账储卡金额;
    case kCredit:
      return 结账挂账金额;
    case kGift:
      return 结账赠送金额;
    case kDeposit:
      return 结账定金金额;
    default:
      return 结账现收金额;
  }
}

// The change handler of 填数框 returns early while quiet_ is set. Without it, moving the editor to
// another box or showing a capped figure would apply that text as if it had been typed.
void CheckoutWindow::SetEditorText(std::string_view text) {
  quiet_ = true;
  填数框.SetText(text);
  quiet_ = false;
}

void CheckoutWindow::BackToTender() {
  收现框.SetVisible(true);
  填数框.SetVisible(false);
  收现框.SetFocus();
}

}  // namespace tarvin
