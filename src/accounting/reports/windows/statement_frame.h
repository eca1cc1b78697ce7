#pragma once
// What the two statement windows share: the form with the accounting windows' frame and skin,
// the skin caption button, and the template list.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "accounting/chart/accounting_entry.h"
#include "core/read_result.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_item_view.h"

namespace tarvin {

// Creates the form hidden, `title` as its name and caption, and attaches the host with the skin
// of zovo.ini [皮肤] <title> (default skin\bk\3.jpg) and the close, minimise, maximise and skin
// caption buttons. Clicks reach `on_click` (element key, element kind) under the busy cursor.
bool CreateStatementFrame(rt::Form& form, ui::WindowHost& host, const std::string& program_folder,
                          std::string_view title, int width, int height,
                          std::function<void(std::int32_t key, std::int32_t kind)> on_click,
                          std::function<void()> on_resized);

// A click on the skin caption button: a new skin picked at random, stored and shown; the new
// picture, or nullopt when the key is no skin button.
std::optional<std::string> ChangeStatementSkin(ui::WindowHost& host, const std::string& program_folder,
                                               std::string_view title, std::int32_t key);

// Marks every column of a statement grid as reaching no field, for `why`: a statement's cells go
// into grid files and memos, or nowhere, never into a field of a width. Called again whenever the
// grid's columns change, as a loaded statement brings columns of its own.
void MarkStatementCells(const rt::GridControl& grid, std::string_view why);

// The list emptied and filled with the 名称 of the unit's bbzt.edb, in table order; failed, the
// list empty, when the table cannot be read.
ReadResult ListTemplateNames(const AccountingModule& module, ui::UiItemView& list);

}  // namespace tarvin
