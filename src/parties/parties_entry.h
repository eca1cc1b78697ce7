#pragma once
// Entry of the customer sub-application: customers, suppliers and other receivables, with the
// windows for levels, points, regions, stored-value cards, the query and the column settings that
// those open. The shell's globals hold one CustomerModule for the process and call its entry; tests
// make their own.
#include <array>
#include <memory>
#include <string>

#include "core/sub_application_module.h"
#include "core/table_signals.h"
#include "dialogs/print_services.h"
#include "runtime/table/table.h"

namespace tarvin {

enum class PartyKind { kCustomers = 1, kSuppliers = 2, kOtherReceivables = 3 };

// The stored table of a party kind: khsz, gysz or yssz.
constexpr StoredTable StoredTableOf(PartyKind kind) {
  switch (kind) {
    case PartyKind::kSuppliers:
      return StoredTable::kSuppliers;
    case PartyKind::kOtherReceivables:
      return StoredTable::kOtherReceivables;
    default:
      return StoredTable::kCustomers;
  }
}

// The rights that gate the customer hub's commands, in this order: 积分设置, 储值卡充值, 级别设置.
using CustomerRights = std::array<bool, 3>;
inline constexpr int kPointsRight = 0;
inline constexpr int kCardRight = 1;
inline constexpr int kLevelRight = 2;
// The operation name of the right `which` (kPointsRight …), as the rights window lists it.
constexpr std::string_view CustomerRightName(int which) {
  constexpr std::string_view names[] = {"积分设置", "储值卡充值", "级别设置"};
  return names[which];
}

class CustomerHubWindow;
class SupplierWindow;
class OtherReceivableWindow;

// The module state the sub-application's windows read. Folders, operator and receiving unit come
// from the shared context when asked, so a re-login is seen at once; the table password is
// deciphered only where a table opens (TablePassword()). The year's card table is fixed at each
// entry, and CustomerRights only at a customer entry (mode 1): a supplier or other-receivables
// entry leaves the rights of the last customer entry.
class CustomerModule : public SubApplicationModule {
 public:
  explicit CustomerModule(const SharedContext& context);
  ~CustomerModule();
  CustomerModule(const CustomerModule&) = delete;
  CustomerModule& operator=(const CustomerModule&) = delete;

  // Mode 1 "公司客户设置", 2 "供应商设置", 3 "其他应收款设置": each opens without owner and not
  // modally, and the call returns at once; a window of that mode already open is activated
  // instead. Other modes open nothing. Closes the module's open tables first and fixes the year's
  // card table from the clock.
  void OpenCustomerModule(int mode);
  void OpenCustomerModule(PartyKind kind) { OpenCustomerModule(static_cast<int>(kind)); }

  int Mode() const { return mode_; }
  PartyKind Kind() const { return static_cast<PartyKind>(mode_); }
  const CustomerRights& Rights() const { return rights_; }
  bool HasCustomerRight(int which) const { return rights_[static_cast<std::size_t>(which)]; }

  std::string CustomerFolder() const;    // khk
  std::string GoodsFolder() const;       // spk
  std::string AccountingFolder() const;  // the current accounting unit
  std::string SupplierFolder() const;    // <program folder>\gyk
  std::string OperatorName() const;
  std::string ReceivingUnitName() const;  // printed after "收款单位："
  std::string TemporaryFolder() const;    // <program folder>\lsk
  // The year's card document table, fixed at the last entry.
  const std::string& YearDocumentTable() const { return year_document_table_; }

  std::string CustomerTable() const;                       // khsz.edb
  std::string LevelTable() const;                          // khjb.edb
  std::string PointsTable() const;                         // jfsz.edb
  std::string RegionTable() const;                         // fqsz.edb
  std::string SupplierTable() const;                       // gysz.edb
  std::string OtherReceivableTable() const;                // yssz.edb
  std::string SupplierCategoryTable() const;               // gyfl.edb
  std::string DetailAccountTable() const;                  // slkm.edb of the accounting unit
  std::string VoucherTable() const;                        // pz.edb of the accounting unit
  std::string CustomerIndex(std::string_view name) const;  // dwbh.enx, dwmc.enx, qy.enx
  // The customer area's zovo.ini, and the program folder's (numbering switch).
  std::string CustomerSettingsFile() const;
  std::string SupplierSettingsFile() const;
  std::string ProgramSettingsFile() const;

  // Opens a table of the sub-application with the table password, deciphered for the open only.
  bool OpenTable(std::string_view path, rt::TableFile& table) const;
  // The module's open tables; the entry closes them all.
  rt::TableSet& Tables() { return tables_; }

  // The sub-application's table printing, print-settings window and wait window.
  dialogs::PrintServices& Print() { return print_services_; }

  // "party changed", the party table's signal of the shared registry: the record routines,
  // postings and finance documents notify after their change committed (key: the 单位编号
  // written or removed), and the open views reload. Notifying is no change of the module's state,
  // so a const module notifies too.
  ChangeSignal& PartyChanged(PartyKind kind) const { return Signals().Of(StoredTableOf(kind)); }

  // The windows of the three modes while they are open, else null.
  CustomerHubWindow* Hub() const;
  SupplierWindow* Suppliers() const;
  OtherReceivableWindow* OtherReceivables() const;

 private:
  // Activates the window of a mode while it is open, else makes it.
  template <typename Window>
  void OpenOrActivate(std::unique_ptr<Window>& window, Window* open);

  int mode_ = 0;
  CustomerRights rights_{};
  std::string year_document_table_;
  rt::TableSet tables_;
  dialogs::PrintServices print_services_;
  std::unique_ptr<CustomerHubWindow> hub_;
  std::unique_ptr<SupplierWindow> suppliers_;
  std::unique_ptr<OtherReceivableWindow> others_;
};

}  // namespace tarvin
