#include "stock/stock_skin.h"

#include <random>

#include "runtime/files/files.h"
#include "runtime/ini/ini.h"

namespace tarvin {

namespace {
std::string SkinSettings(const GoodsModule& module) {
  return rt::JoinPath(module.Context().program_folder, "zovo.ini");
}
std::string SkinPath(const GoodsModule& module, int n) {
  return rt::JoinPath(module.Context().program_folder, "skin\\bk\\" + std::to_string(n) + ".jpg");
}
}  // namespace

std::string ReadWindowSkin(const GoodsModule& module, std::string_view caption) {
  const std::string path = rt::ReadIniItem(SkinSettings(module), "皮肤", caption, SkinPath(module, 3));
  std::string bytes;
  rt::ReadFileBytes(path, bytes);
  return bytes;
}

std::string PickWindowSkin(const GoodsModule& module, std::string_view caption) {
  static std::mt19937 random{std::random_device{}()};
  const int n = std::uniform_int_distribution<int>(1, 6)(random);
  const std::string path = SkinPath(module, n);
  rt::WriteIniItem(SkinSettings(module), "皮肤", caption, path);
  std::string bytes;
  rt::ReadFileBytes(path, bytes);
  return bytes;
}

bool CreateSkinnedStockForm(GoodsModule& module, rt::Form& form, ui::WindowHost& host,
                            std::string_view caption, std::function<void()> on_destroyed,
                            std::function<void(int, int)> on_click, std::function<void()> on_resized) {
  form.On(rt::Event::kDestroyed, [&module, on_destroyed = std::move(on_destroyed)] {
    module.CloseAllTables();
    on_destroyed();
  });
  if (!form.Create(caption, caption, {.width = 1000, .height = 680})) return false;
  const std::string skin = ReadWindowSkin(module, caption);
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
