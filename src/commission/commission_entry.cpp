/*
 * Turns a settings number into one modal window, built on the stack and shown only if its Create
 * succeeds, so the call returns once the user closes it. Kinds 1 to 3 lead straight to a window,
 * while kind 4 first reads the stored commission mode to choose between two rate windows and a
 * message.
 */
#include "commission/commission_entry.h"

#include "commission/settings/business_attachment_window.h"
#include "commission/settings/commission_people_window.h"
#include "commission/settings/goods_region_rates_window.h"
#include "commission/settings/sales_total_bands_window.h"
#include "commission/settings/scheme_window.h"
#include "core/commission_mode.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"

namespace tarvin {

void CommissionModule::OpenCommissionSettings(int kind) {
  // Recorded even for a kind the switch ignores.
  kind_ = kind;
  rt::CreateFolder(ProgramArea("lsk"));
  switch (kind) {
    case 1:
      OpenSchemeWindow();
      return;
    case 2:
      OpenCommissionPeopleWindow();
      return;
    case 3:
      OpenBusinessAttachmentWindow();
      return;
    case 4: {
      // An empty key counts as missing: the goods-and-region rates.
      const std::string scheme = ReadCommissionMode(Context().commission_folder, "2");
      // A stored "1" opens the sales-total bands instead; any other text, such as "0", opens no
      // window and shows the message.
      const bool by_goods_and_region = scheme.empty() || scheme == "2";
      if (by_goods_and_region) return OpenGoodsRegionRatesWindow();
      if (scheme == "1") return OpenSalesTotalBandsWindow();
      rt::StandardMessageBox(kCommissionOffText);
      return;
    }
    default:
      return;
  }
}

void CommissionModule::OpenSalesTotalBandsWindow() {
  SalesTotalBandsWindow window(*this);
  if (window.Create()) window.按销售总额设置提成标准.ShowModal();
}

void CommissionModule::OpenGoodsRegionRatesWindow() {
  GoodsRegionRatesWindow window(*this);
  if (!window.Create()) return;
  // Must come before ShowModal, which returns only after the window has closed.
  window.按商品与区域制定提成比例.Maximise();
  window.按商品与区域制定提成比例.ShowModal();
}

void CommissionModule::OpenCommissionPeopleWindow() {
  CommissionPeopleWindow window(*this);
  if (window.Create()) window.提成人管理.ShowModal();
}

void CommissionModule::OpenBusinessAttachmentWindow() {
  BusinessAttachmentWindow window(*this);
  if (window.Create()) window.业务附加管理.ShowModal();
}

void CommissionModule::OpenSchemeWindow() {
  // Takes just the commission folder, where the other windows take the whole module.
  SchemeWindow window(Context().commission_folder);
  if (window.Create()) window.提成方案管理.ShowModal();
}

}  // namespace tarvin
