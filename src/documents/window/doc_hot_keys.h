#pragma once
// The eight hot keys of the document window and of the line-entry window. Only one set of ids
// exists, so at most one of the two windows holds the keys at a time: the caller sets the owner
// (the window whose focus the keys act in) and the target (the hidden label that raises the key's
// event) just before registering.
#include <array>
#include <string_view>

#include "runtime/win/win_types.h"

namespace tarvin {

// Which window's keys: the document window reads [商品单据快捷] 物流数, line entry 明细数.
enum class DocHotKeyKind { kDocument = 1, kLineEntry = 2 };

struct DocHotKeySet {
  rt::HWND owner = 0;        // HotKeyOwner
  rt::HWND target = 0;       // HotKeyTarget
  std::array<int, 8> ids{};  // HotKeyIds: the service's id of keys 1..8, 0 where none was given
};

// The default key codes (F1..F8) of both kinds.
inline constexpr std::string_view kDefaultHotKeyCodes = "112/113/114/115/116/117/118/119";

// Registers the kind's eight keys from the mode folder's zovo.ini (`zovo_path`) for the set's owner
// and target, with no modifier. A missing or non-numeric item registers nothing for its key (id 0);
// a key the owner already holds gets id 0 from the service, stored as it comes.
void RegisterDocHotKeys(DocHotKeySet& set, std::string_view zovo_path, DocHotKeyKind kind);
// Releases the eight ids from the set's owner; releasing twice or an id of 0 is harmless.
void UnregisterDocHotKeys(DocHotKeySet& set);
// Which key (1..8) an id reported by the service belongs to; 0 for any other id.
int DocHotKeyNumber(const DocHotKeySet& set, int id);

class DocumentsModule;
// The module's one set: owner and target set, then the kind's keys registered from the module's
// zovo.ini; and released.
void RegisterDocHotKeys(DocumentsModule& module, rt::HWND owner, rt::HWND target, DocHotKeyKind kind);
void UnregisterDocHotKeys(DocumentsModule& module);

}  // namespace tarvin
