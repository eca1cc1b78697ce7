// The document window's side of its eight hot keys: the legend under the lines and what each key
// runs. The keys themselves are registered and released through the module (doc_hot_keys.h).
#include "documents/window/doc_hot_keys.h"
#include "documents/window/document_window.h"
#include "runtime/ini/ini.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr const char* kActions[] = {"单据类别", "客户名称", "对应仓库", "提成员工",
                                    "业务附加", "商品明细", "结账",     "打印"};

}  // namespace

void DocumentWindow::DocHotKeyCaptions() {
  const std::vector<std::string> names = rt::Split(
      rt::ReadIniItem(module_.ModeSettingsPath(), "商品单据快捷", "物流名", "F1/F2/F3/F4/F5/F6/F7/F8"), "/");
  std::string legend = "快捷键：";
  for (std::size_t i = 0; i < 8; ++i) {
    // A missing name shows empty.
    legend.append("  ").append(kActions[i]).append("/").append(i < names.size() ? names[i] : std::string());
  }
  SetBottomCell(3, 2, legend);
}

void DocumentWindow::OnDocHotKey(int id) {
  if (CheckoutOpen()) return;
  switch (DocHotKeyNumber(State().hot_keys.Keys(), id)) {
    case 1:
      for (rt::ListBox* list : {&单位列表框, &单位变仓库框, &变动列表框}) list->SetVisible(false);
      单据类型框.SetFocus();
      商品单据.Menu().SetEnabled("小票打印", false);
      return;
    case 2:
      TogglePartyList();
      return;
    case 3:
      OpenWarehouseList();
      return;
    case 4:
      OpenStaffList();
      return;
    case 5:
      OpenAssociationList();
      return;
    case 6:
      OpenLineEntry();
      return;
    case 7:
      ExecuteDocument();
      return;
    case 8:
      PrintDocument();
      return;
    default:
      return;
  }
}

}  // namespace tarvin
