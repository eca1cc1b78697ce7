#pragma once
// The values the main window keeps for the life of the process. Each sub-application's module holds a
// reference to it and reads what it needs when it needs it (SubApplicationModule), so a re-login or a
// changed caption is seen without another copy. Passwords are never kept here in plain: the KeyList
// holds them enciphered, and the code that opens a table or a settings file deciphers its item at
// that moment into a scoped secret that wipes itself. It also owns the one registry of table change
// signals (Signals()), so a write in one sub-application reaches the open views of every other.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/help_request.h"
#include "core/key_holders.h"
#include "core/rights.h"
#include "core/table_signals.h"
#include "runtime/cipher/secret.h"
#include "runtime/gdi/types.h"

namespace tarvin {

inline constexpr std::string_view kProductTitle = "Tarvin服装鞋帽全面管理";
inline constexpr std::string_view kVersionText = "5.13.0.0";
// The full suite, the mode the program runs in; handed to the first-run set-up, the login, the
// cleanup and the rights windows (through ProgramGlobals::OperatingMode).
inline constexpr int kOperatingMode = 11;

// Enciphered byte strings: item 0 the settings-file password, item 1 the table password; items 2
// and 3 have no role in the shell.
using KeyList = std::vector<std::string>;
inline constexpr int kSettingsPasswordItem = 0;
inline constexpr int kTablePasswordItem = 1;
inline constexpr std::size_t kKeyListSize = 4;

struct MatrixAxisCaptions {
  std::string vertical;    // tzrb.ini [标题控制] 纵向
  std::string horizontal;  // tzrb.ini [标题控制] 横向
  friend bool operator==(const MatrixAxisCaptions&, const MatrixAxisCaptions&) = default;
};

// One row per general-ledger account of the accounting folder's zzkm.edb: 总账科目, 方向,
// 快捷方式 and the record number as text.
using GeneralAccountRow = std::array<std::string, 4>;
using GeneralAccountList = std::vector<GeneralAccountRow>;

struct SharedContext {
  std::string product_title;
  rt::HANDLE32 instance_event = 0;  // the single-instance event
  KeyList key_list = KeyList(kKeyListSize);
  std::string key_text;  // turns a KeyList item into a usable password

  // Folder values: the program folder + "\" + the area's folder name; fixed for the process.
  std::string program_folder;
  std::string goods_folder;
  std::string customer_folder;
  std::string accounting_folder;  // the current unit's books; in mode 21 the login's hsk\<code>
  std::string personnel_folder;
  std::string payroll_folder;
  std::string commission_folder;
  std::string sales_folder;
  std::string purchase_folder;

  std::string operator_table_path;  // <program folder>\tzrb\pswd.edb
  std::string operator_name;
  std::string operator_group;
  RightsList rights;
  std::string shop_name;
  MatrixAxisCaptions axis_captions;
  GeneralAccountList general_accounts = GeneralAccountList(1);
  rt::HWND owner_window = 0;  // the main window
  HelpHook help;              // F1 and help buttons of every sub-application
  // Every holder of every key, declared by the subsystems and filled by the shell at start
  // (RegisterProgramKeyHolders); every rename and delete of a key reads it (core/key_change.h).
  KeyHolderRegistry key_holders;

  // Modules hold the context const; notifying and subscribing change no value of it, only who
  // hears the next write. Makes the context non-copyable, as there is one per process.
  TableSignals& Signals() const { return signals_; }

 private:
  mutable TableSignals signals_;
};

// Sets the program folder, the eight folder values and the operator-table path.
void SetFolderValues(SharedContext& context, std::string_view program_folder);

// What the context holds before any window: the product title, the folder values and the keys of
// the key settings file. False when the keys could not be loaded (see LoadKeyList).
bool SetUpSharedContext(SharedContext& context, std::string_view program_folder);

// The plain password of KeyList item `item`, deciphered with the KeyText for the caller's scope;
// empty when the item is missing or does not decipher.
rt::ScopedSecret DecipherKeyItem(const KeyList& key_list, std::string_view key_text, int item);
// The installation's settings-file and table passwords, deciphered now for the caller's scope.
rt::ScopedSecret SettingsPassword(const SharedContext& context);
rt::ScopedSecret TablePassword(const SharedContext& context);

}  // namespace tarvin
