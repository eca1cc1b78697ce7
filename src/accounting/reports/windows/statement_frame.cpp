/*
 * Builds the frame for statement windows and serves their later needs. Creation makes the form,
 * attaches the host to its handle, then hooks up clicks and resizes. The click keys it passes on
 * can be offered to the skin change, while the grid and list helpers work only on what the caller
 * hands them.
 */
#include "accounting/reports/windows/statement_frame.h"

#include <vector>

#include "accounting/reports/report_template_store.h"
#include "core/entry_fields.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/busy.h"

namespace tarvin {

bool CreateStatementFrame(rt::Form& form, ui::WindowHost& host, const std::string& program_folder,
                          std::string_view title, int width, int height,
                          std::function<void(std::int32_t key, std::int32_t kind)> on_click,
                          std::function<void()> on_resized) {
  // The host needs the form's handle, so a failed creation returns before the host is touched.
  if (!form.Create(title, title, {.x = 40, .y = 40, .width = width, .height = height})) return false;
  const std::string skin = dialogs::ReadWindowSkin(program_folder, title, "skin\\bk\\3.jpg");
  host.Attach(form.Handle(), {.skin = skin,
                              .theme_colour = 0xFFFFFF,
                              .frame_bits = ui::kFrameCloseButton | ui::kFrameMinimiseButton |
                                            ui::kFrameMaximiseButton | dialogs::kSkinCaptionButton,
                              .skin_stretch = 1});
  host.OnClick(
      [on_click = std::move(on_click)](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) {
        // The guard lasts until on_click returns, so it spans the whole handler.
        rt::BusyCursor busy;
        on_click(key, kind);
      });
  host.OnResized([on_resized = std::move(on_resized)] { on_resized(); });
  return true;
}

void MarkStatementCells(const rt::GridControl& grid, std::string_view why) {
  for (int column = 0; column < rt::GridColumnCount(grid.Grid()); ++column)
    MarkColumnFieldless(grid, column, why);
}

std::optional<std::string> ChangeStatementSkin(ui::WindowHost& host, const std::string& program_folder,
                                               std::string_view title, std::int32_t key) {
  // nullopt tells the caller that the key was not used here and no skin changed.
  if (host.CaptionButtonCode(key) != dialogs::kSkinCaptionButton) return std::nullopt;
  std::string skin = dialogs::PickWindowSkin(program_folder, title);
  host.SetBackground({.skin = skin});
  return skin;
}

ReadResult ListTemplateNames(const AccountingModule& module, ui::UiItemView& list) {
  list.Clear();
  // Only nullopt means a failed read: a table without templates gives an empty vector, an empty
  // list and Loaded.
  const std::optional<std::vector<std::string>> names = ReadReportTemplateNames(module);
  if (!names) return TableUnread(ReportTemplateTablePath(module));
  for (const std::string& name : *names) list.InsertRow(name);
  return ReadResult::Loaded();
}

}  // namespace tarvin
