#include "documents/window/doc_hot_keys.h"

#include <string>
#include <vector>

#include "documents/documents_entry.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/hot_keys.h"

namespace tarvin {

namespace {

// A key code is a whole number with nothing else; anything else registers no key.
bool IsKeyCode(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

void RegisterDocHotKeys(DocHotKeySet& set, std::string_view zovo_path, DocHotKeyKind kind) {
  const std::string_view key = kind == DocHotKeyKind::kDocument ? "物流数" : "明细数";
  const std::vector<std::string> codes =
      rt::Split(rt::ReadIniItem(zovo_path, "商品单据快捷", key, kDefaultHotKeyCodes), "/");
  for (std::size_t i = 0; i < set.ids.size(); ++i) {
    set.ids[i] = 0;
    if (i >= codes.size() || !IsKeyCode(codes[i])) continue;
    set.ids[i] = rt::RegisterHotKey(set.owner, set.target, 0, static_cast<rt::UINT>(rt::TextToInt(codes[i])));
  }
}

void UnregisterDocHotKeys(DocHotKeySet& set) {
  for (int& id : set.ids) {
    if (id > 0) rt::UnregisterHotKey(set.owner, id);
    id = 0;
  }
}

int DocHotKeyNumber(const DocHotKeySet& set, int id) {
  if (id <= 0) return 0;
  for (std::size_t i = 0; i < set.ids.size(); ++i)
    if (set.ids[i] == id) return static_cast<int>(i) + 1;
  return 0;
}

void RegisterDocHotKeys(DocumentsModule& module, rt::HWND owner, rt::HWND target, DocHotKeyKind kind) {
  DocHotKeySet& set = module.State().hot_keys.keys_;
  // One set of keys: whatever still holds them gives them up first (a line entry closed while the
  // preferences are open took them back already), or the keys would be registered twice and the
  // second registration, refused, would leave every key without its id.
  UnregisterDocHotKeys(set);
  set.owner = owner;
  set.target = target;
  RegisterDocHotKeys(set, module.ModeSettingsPath(), kind);
}

void UnregisterDocHotKeys(DocumentsModule& module) { UnregisterDocHotKeys(module.State().hot_keys.keys_); }

}  // namespace tarvin
