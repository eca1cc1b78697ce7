/*
 * Gives a stock window its common start in a fixed order: the destroy handler is registered, the
 * form is created, and only then is the skin host attached, since it needs the form's handle.
 */
#include "stock/stock_skin.h"

namespace tarvin {

bool CreateSkinnedStockForm(GoodsModule& module, rt::Form& form, ui::WindowHost& host,
                            std::string_view caption, std::function<void()> on_destroyed,
                            std::function<void(int, int)> on_click, std::function<void()> on_resized) {
  // The handler holds `module` by reference, so the module must outlive the form. Tables close
  // before `on_destroyed` runs, so that callback cannot count on them being open.
  form.On(rt::Event::kDestroyed, [&module, on_destroyed = std::move(on_destroyed)] {
    module.CloseAllTables();
    on_destroyed();
  });
  // A failed creation returns before the host is touched.
  if (!form.Create(caption, caption, {.width = 1000, .height = 680})) return false;
  const std::string skin = ReadWindowSkin(module.Context().program_folder, caption, kStockDefaultSkin);
  host.Attach(form.Handle(), {.skin = skin,
                              .theme_colour = 0xFFFFFF,
                              .frame_bits = ui::kFrameIcon | ui::kFrameCloseButton |
                                            ui::kFrameMaximiseButton | kSkinCaptionButton});
  host.ConfigureCaptionButton(kSkinCaptionButton, 2, 0, std::string(kSkinButtonTip));
  host.OnClick([on_click = std::move(on_click)](std::int32_t, std::int32_t key, std::int32_t,
                                                std::int32_t kind) { on_click(key, kind); });
  host.OnResized(std::move(on_resized));
  return true;
}

}  // namespace tarvin
