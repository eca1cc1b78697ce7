#include "admin/demo_data_window.h"

#include "admin/admin_entry.h"

namespace tarvin {

bool DemoDataWindow::GenerateDemoData(rt::HWND owner, const DemoDataFolders& folders,
                                      std::string_view password, std::string* error) {
  const auto fail = [error](std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return false;
  };
  if (!form.Create(
          "演示数据", "",
          {.x = 50, .y = 50, .width = 200, .height = 38, .border = rt::FormBorder::kNone, .owner = owner}))
    return fail("无法创建演示数据窗口");
  caption.Create(form.Handle(), "caption", 8, 10, 184, 18, "正在生成演示数据……");
  本分类框.Create(form.Handle(), "本分类框", 16, 64, 180, 16);
  form.Show();
  DemoDataGenerator generator(folders, password, 本分类框);
  const bool generated = generator.GenerateDemoData();
  form.Destroy();
  return generated || fail(generator.Error());
}

bool AdminModule::OpenDemoDataWindow(const std::string& supplier_folder, const std::string& accounting_folder,
                                     const std::string& customer_folder, const std::string& /*goods_folder*/,
                                     int /*demo_kind*/, std::string* error) {
  // The goods folder and the demo kind are kept by the callers' signature only: the generation is
  // the same for every kind, and the goods table is read from the program folder.
  const rt::ScopedSecret password = TablePassword();
  DemoDataWindow window;
  return window.GenerateDemoData(
      Context().owner_window, {Context().program_folder, supplier_folder, accounting_folder, customer_folder},
      password.View(), error);
}

}  // namespace tarvin
