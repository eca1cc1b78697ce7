#pragma once
// The checkout window "结账" (form 2): settles an executed document before it is posted. Opened by
// the document window's execute command, not modal, owned by the document window, whose toolbar
// 单据工具条 stays disabled while it is open. The arithmetic is CheckoutModel's (checkout_model.h);
// this class binds it to the controls, under the system's names.
//
// Commit hands the six amounts and the hint of 正式提示信息框 (DocumentState::handover) to the
// module's post_document hook and closes only when the handover's PostingStepOk says the posting
// succeeded; otherwise everything stays as it was.
// Whichever way the window goes, it enables the toolbar again and tells the document window
// whether it posted (DocumentWindow::CheckoutClosed).
#include <functional>
#include <memory>

#include "documents/checkout/checkout_model.h"
#include "documents/checkout/checkout_texts.h"
#include "documents/documents_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"

namespace tarvin {

class CheckoutWindow {
 public:
  // `editor` is the module's: its boxes and values outlive the window.
  CheckoutWindow(DocumentsModule& module, CheckoutEditor& editor) : module_(module), editor_(editor) {}
  ~CheckoutWindow() { 结账.Destroy(); }
  CheckoutWindow(const CheckoutWindow&) = delete;
  CheckoutWindow& operator=(const CheckoutWindow&) = delete;

  // Makes and shows the window over the document window; false when it could not be made.
  bool Open(DocumentWindow& window);
  bool Posted() const { return posted_; }

  // The window's creation: limits, captions, open boxes, the default split, the hint.
  void CheckoutLoad();
  // Hands the amounts to posting; closes when posting succeeded. Never runs twice at once.
  void CheckoutCommit();
  void BuildCheckoutHint();
  void SnapshotCheckoutAmounts();
  // Puts the number editor over amount box `box` (a checkout_box index).
  void PlaceAmountEditor(int box);
  void ApplyEditorValue();
  void ShowCheckoutAmounts();
  // Converts the tender from the chosen currency: the change, or a warning of a shortfall.
  TenderOutcome ConvertTender();
  void ShowChange();
  void ToggleDetailPanel();
  // 按钮3 and 按钮4.
  void PrintCheckoutReceipt();
  void PrintCheckoutDocument();

  rt::Form 结账;
  rt::Label 应收标签;
  rt::EditBox 实际金额;
  rt::EditBox 结账应收金额;
  rt::Label 应收标签2;
  rt::EditBox 实际金额1;
  rt::Label 收现标签;
  rt::EditBox 实收框;
  rt::EditBox 收现框;
  rt::Label 标签26;
  rt::EditBox 找零框;
  rt::EditBox 正式提示信息框;
  rt::Button 结帐按钮;
  rt::Button 按钮3;
  rt::Button 按钮4;
  rt::Button 按钮2;
  rt::Label 标签1;
  rt::Panel 外形框2;
  rt::Label 应收标签1;
  rt::Label 界分标签;
  rt::EditBox 结账积分金额;
  rt::Label 储值标签;
  rt::EditBox 结账储卡金额;
  rt::Label 挂账标签;
  rt::EditBox 结账挂账金额;
  rt::Label 赠送标签;
  rt::EditBox 结账赠送金额;
  rt::Label 定金标签;
  rt::EditBox 结账定金金额;
  rt::Label 现收标签;
  rt::EditBox 结账现收金额;
  rt::Label 标签2;
  rt::ComboBox 货币单位组合框;
  rt::Button 按钮1;
  rt::EditBox 填数框;
  rt::Label 标签3;

 private:
  void CreateControls();
  void BindEvents();
  CheckoutInputs ReadInputs();
  // A customer return's points box: what posting will give back as points (ReturnPointsBack).
  double ReturnedPoints(const CheckoutInputs& in);
  void ApplyOpenBoxes(const CheckoutSetup& setup);
  // The amount box of index 1 to 6, and the name its label gives it.
  rt::EditBox& AmountBox(int box);
  std::string AmountLabel(int box);
  // Writes an editor text without applying it.
  void SetEditorText(std::string_view text);
  void BackToTender();

  DocumentsModule& module_;
  CheckoutEditor& editor_;
  DocumentWindow* window_ = nullptr;
  bool posted_ = false;
  bool committing_ = false;
  bool quiet_ = false;  // texts set by the window itself apply nothing
};

// The module's open_checkout hook: one checkout window at a time, sharing one editor state that
// lives as long as the hook.
std::function<void(DocumentWindow&)> MakeCheckoutOpener(DocumentsModule& module);

}  // namespace tarvin
