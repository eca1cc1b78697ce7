// The panel's commands: every one tests the operator's right by its operation name, then calls the
// entry of the sub-application that does the work; the entries read the shared context themselves.
#include <random>

#include "accounting/chart/accounting_entry.h"
#include "core/operator_table.h"
#include "core/rights.h"
#include "runtime/controls/busy.h"
#include "runtime/files/files.h"
#include "runtime/gdiplus/picture_cache.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"
#include "runtime/win/system.h"
#include "shell/main_window.h"
#include "shell/program_globals.h"
#include "shell/vendor_texts.h"
#include "ui/core/caption_button.h"
#include "ui/core/ui_message_box.h"
#include "ui/core/ui_model.h"

namespace tarvin {
namespace {

// The operator's own record: the first with their 分组 whose 姓名 holds them; 0 when none.
int OwnRecordNumber(const SharedContext& context) {
  rt::TableFile table;
  {
    // The inner block ends the password object's life as soon as the open is done, so it is not
    // held while the records are scanned.
    const rt::ScopedSecret password = TablePassword(context);
    // A table that does not open gives 0, the same answer as an operator without a record.
    if (!table.Open(context.operator_table_path, password.View())) return 0;
  }
  for (bool more = table.First(); more; more = table.Next()) {
    const OperatorGroupRecord record = ReadOperatorGroupRecord(table);
    if (record.group != context.operator_group) continue;
    // One record can name several operators, parted by "|", and a name must match a whole part: in
    // "ann|bob" the operator "bob" is found and "bo" is not.
    for (const std::string& name : rt::Split(record.names, "|"))
      if (name == context.operator_name) return table.RecordNumber();
  }
  return 0;
}

}  // namespace

// Caption buttons are told by their code in the window host, and other kinds of element are looked
// up in the panel. The busy cursor object lives until the return, so it spans the whole command
// and not just the look-up.
void MainWindow::OnPanelEvent(std::int32_t key, std::int32_t kind) {
  const rt::BusyCursor busy;
  if (kind == ui::kKindCaptionButton) {
    switch (host.CaptionButtonCode(key)) {
      case ui::kCaptionSkin:
        return ChangeSkin();
      case ui::kCaptionSpeech:
        rt::ShellAboutA(0, std::string(kProductTitle).c_str(), std::string(kVendorAbout).c_str(), icon_);
        return;
      case ui::kCaptionMenu:
        return PopUpMenu("工具帮助");
      // A caption button with another code ends here and is not looked up in the panel.
      default:
        return;
    }
  }
  const PanelHit hit = panel.Find(key, kind);
  switch (hit.kind) {
    case PanelHit::kLinkButton:
      return OnLinksBarButton(hit.number);
    case PanelHit::kGroupTile:
      return panel.SelectGroup(hit.number);
    // A centre tile's number means nothing without its group, so the group selected at the moment
    // of the click goes with it.
    case PanelHit::kCentreTile:
      return DispatchPanelButton(panel.SelectedGroup(), hit.number);
    case PanelHit::kExtraTile:
      return DispatchExtraButton(hit.number);
    case PanelHit::kNone:
      return;
  }
}

void MainWindow::PopUpMenu(std::string_view menu) {
  // The point starts as 0, 0, so the menu still gets a defined position when the cursor's cannot
  // be read.
  rt::POINT at{};
  rt::GetCursorPos(&at);
  form.Menu().PopUp(menu, at.x, at.y, form.Handle());
}

// The refusal is shown here, so callers simply return on false. The rights are read from the
// context on each call, so those reloaded by DispatchExtraButton's tile 2 count from the next test
// on.
bool MainWindow::Allowed(std::string_view operation) {
  if (HasRight(globals_.Context().rights, operation)) return true;
  Message(MissingRightRefusal(operation), ui::kIconError);
  return false;
}

void MainWindow::DispatchPanelButton(int group, int tile) {
  // The captions as the settings file holds them now: a restored backup brings its own.
  LoadMatrixAxisCaptions();
  GoodsModule& goods = globals_.Goods();
  StatisticsModule& statistics = globals_.Statistics();
  CustomerModule& customers = globals_.Customers();
  AdminModule& admin = globals_.Admin();
  // Group and tile become one number: group 4, tile 2 gives 42. This is unique only while tiles
  // stay below 10, since group 1 with tile 11 would also give 21.
  switch (group * 10 + tile) {
    case 11:
    case 12:
    case 13:
    case 14:
      return OpenDocumentGroup(tile);
    case 21:
      if (Allowed("仓库增减")) goods.GoodsModuleEntry(1, 0);
      return;
    case 22:
      if (Allowed("商品录入")) goods.GoodsModuleEntry(2, 0);
      return;
    case 23:
      // The right is tested before the menu opens, so an operator without it does not see the
      // menu's commands.
      if (Allowed("库存录入")) PopUpMenu("仓库库存编辑");
      return;
    case 24:
      if (Allowed("商品录入")) goods.GoodsModuleEntry(4, 0);
      return;
    case 31:
      if (Allowed("销售统计")) statistics.OpenStatisticsModule(1, 0);
      return;
    case 32:
      if (Allowed("采购统计")) statistics.OpenStatisticsModule(2, 0);
      return;
    case 33:
      if (Allowed("提成统计")) statistics.OpenStatisticsModule(3, 0);
      return;
    case 34:
      if (Allowed("业务附加")) statistics.OpenStatisticsModule(4, 0);
      return;
    case 42:
      if (Allowed("客户管理")) customers.OpenCustomerModule(PartyKind::kCustomers);
      return;
    case 43:
      if (Allowed("供应商管理")) customers.OpenCustomerModule(PartyKind::kSuppliers);
      return;
    case 44:
      if (Allowed("个人往来管理")) customers.OpenCustomerModule(PartyKind::kOtherReceivables);
      return;
    case 52:
      if (Allowed("人事档案")) globals_.Personnel().OpenPersonnelRecords();
      return;
    case 53:
      if (Allowed("工资管理")) globals_.Payroll().OpenPayroll();
      return;
    case 61:
      if (Allowed("会计凭证")) PopUpMenu("财务凭证");
      return;
    case 62:
      if (Allowed("会计帐薄")) PopUpMenu("财务帐薄");
      return;
    case 63:
      if (Allowed("会计报表")) PopUpMenu("财务报表");
      return;
    case 64:
      if (Allowed("科目设置")) PopUpMenu("会计设置");
      return;
    case 71:
      if (Allowed("数据备份")) admin.OpenBackupWindow();
      return;
    case 72:
      if (Allowed("数据修复")) admin.OpenRepairWindow();
      return;
    case 73:
      // In mode 21 the window works on the books of the unit logged in to.
      if (Allowed("数据清理")) admin.OpenCleanupWindow(globals_.OperatingMode(), globals_.Login().unit_code);
      return;
    case 74:
      if (Allowed("数据转移")) admin.OpenTransferWindow();
      return;
    // All four tiles of group 8 share one right, and the tile number itself is passed on: 83 opens
    // the settings with 3.
    case 81:
    case 82:
    case 83:
    case 84:
      if (Allowed("提成设置")) globals_.Commission().OpenCommissionSettings(tile);
      return;
    default:
      return;  // the blank tiles of 往来管理 and 人事工资
  }
}

// The range test must stay ahead of Allowed: it guards the index into kRights, where tile 1 reads
// entry 0 and tile 4 entry 3.
void MainWindow::OpenDocumentGroup(int tile) {
  static constexpr std::string_view kRights[] = {"商品销售", "商品采购", "商品仓储", "营业结算"};
  if (tile < 1 || tile > 4 || !Allowed(kRights[tile - 1])) return;
  // The discount right and the allowed types follow the mode; the documents module reads both.
  if (tile == 4) return globals_.FinanceDocuments().OpenFinanceDocuments(FinanceDocMode::kBusiness);
  // Tiles 1 to 3 are cast straight to the mode, so the values of DocumentMode and the tile numbers
  // must change together. Tile 4 has already left for the finance documents.
  globals_.Documents().OpenBusinessDocuments(static_cast<DocumentMode>(tile));
}

void MainWindow::DispatchExtraButton(int tile) {
  SharedContext& context = globals_.Context();
  LoadMatrixAxisCaptions();
  switch (tile) {
    case 1:
      if (Allowed("综合设置")) globals_.Documents().OpenDocumentSettings();
      // Read a second time so that captions saved during the call above are taken up at once and
      // not at the next click.
      LoadMatrixAxisCaptions();
      return;
    case 2: {
      if (!Allowed("管理员权")) return;
      // The window hands back the lists of the group it edited, which need not be the operator's:
      // the operator's own rights are read again from their own record, under the group's path
      // now (its group may have been renamed there).
      RightsList edited = context.rights;
      // The edited lists go into a copy, so the context's rights stay as they were until the
      // reload below. The group returned must be stored first, because OwnRecordNumber compares
      // records with context.operator_group.
      context.operator_group = globals_.Admin().OpenRightsWindow(globals_.OperatingMode(), edited);
      ShowStatus();
      LoginModuleState& state = globals_.Login();
      state.group = context.operator_group;
      // The record number is found anew under the new group before LoadGroupRights is given the
      // state; it is 0 when no record there names the operator.
      state.group_record = OwnRecordNumber(context);
      LoadGroupRights(state, context);
      context.rights = state.rights;
      return;
    }
    case 3:
      return panel.ShowCommissionSettings();
    case 4:
    case 5:
    case 6:
    case 7: {
      static constexpr std::string_view kRights[] = {"对账提示汇总", "历史收银查询", "结算单据查询",
                                                     "收银查询"};
      // Tile 4 takes the first right and passes 1, tile 7 the last and passes 4. The first
      // argument is 0 here, while DispatchPanelButton passes 1 to 4 there and 0 as the second.
      if (Allowed(kRights[tile - 4])) globals_.Statistics().OpenStatisticsModule(0, tile - 3);
      return;
    }
    default:
      return;
  }
}

void MainWindow::OnLinksBarButton(int button) {
  switch (button) {
    case 1:
      panel.message.SetText(std::string(kVendorTelephone));
      return;
    case 2:
      panel.message.SetText(std::string(kVendorQq));
      return;
    case 3:
      globals_.Admin().OpenHelp("1");
      return;
    case 4:
      // The result can be dropped: false means that a window stayed open and nothing else was
      // done, so there is nothing to undo.
      Relogin();
      return;
    default:
      return;
  }
}

void MainWindow::ChangeSkin() {
  // Seeded once per process and kept between clicks. The draw is from 1 to 5 with both ends
  // included and does not look at the current skin, so the same one may come up again.
  static std::mt19937 random{std::random_device{}()};
  const int number = std::uniform_int_distribution<int>(1, 5)(random);
  const std::string text = std::to_string(number);
  // The number is saved before the picture is read, so the choice stays on file whatever the read
  // gives.
  rt::WriteIniItem(rt::JoinPath(globals_.Context().program_folder, "skin\\bl.ini"), "底图路径", "记录", text);
  // The string must outlive the SetBackground call, which receives only a view of its bytes.
  const std::string skin = rt::ReadPictureBytes(SkinPath(text));
  host.SetBackground({.skin = std::string_view(skin), .fade_in = true});
}

}  // namespace tarvin
