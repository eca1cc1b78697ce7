/*
 * Builds a small modal form with three title boxes and hands the typed titles back through the
 * callbacks of a DetailTarget, so it touches no stock window itself. Create asks the target for
 * the present titles and fills the boxes; Confirm passes the new ones on, has the detail text
 * rebuilt and closes the form. OpenDetailTitles keeps the window object on the stack for the
 * length of the modal call.
 */
#include "goods/windows/detail_titles_window.h"

#include <utility>

#include "core/entry_fields.h"
#include "goods/goods_entry.h"
#include "goods/goods_record.h"
#include "goods/goods_window_helpers.h"

namespace tarvin {

DetailTitlesWindow::DetailTitlesWindow(GoodsModule& module, DetailTarget target)
    : module_(module), target_(std::move(target)) {}

DetailTitlesWindow::~DetailTitlesWindow() { form.Destroy(); }

bool DetailTitlesWindow::Create(rt::HWND owner) {
  if (!form.Create(kCaption, kCaption,
                   {.width = 318,
                    .height = 151,
                    .border = rt::FormBorder::kFixed,
                    .min_button = false,
                    .max_button = false,
                    .owner = owner})) {
    return false;
  }
  const rt::HWND window = form.Handle();
  // The picture lies under every other control: it is made first.
  skin_path_ = NextSkinPicturePath(module_.Context().program_folder);
  背景图.Create(window, "背景图", 0, 0, form.ClientWidth(), form.ClientHeight(), true);
  背景图.LoadPicture(skin_path_);
  rt::Label* labels[] = {&标签1, &标签2, &标签3};
  rt::EditBox* boxes[] = {&编辑框1, &编辑框2, &编辑框3};
  // A target without a titles callback starts the three boxes empty.
  const std::array<std::string, 3> titles = target_.titles ? target_.titles() : std::array<std::string, 3>{};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    labels[i]->Create(window, "标签" + n, 16, 16 + 32 * i, 56, 20, "标题" + n + "：", {.transparent = true});
    boxes[i]->Create(window, "编辑框" + n, 72, 12 + 32 * i, 136, 24, titles[static_cast<std::size_t>(i)]);
    // The titles are composed into the detail text of a cell of the goods' 图片 matrix.
    LimitToFields(*boxes[i], {{"spk\\spkc", BuildGoodsFieldList(), "图片"}});
  }
  按钮1.Create(window, "按钮1", 224, 76, 72, 28, "确定");
  按钮1.On(rt::Event::kClick, [this] { Confirm(); });
  return true;
}

void DetailTitlesWindow::Confirm() {
  // The titles go in before the rebuild, which composes the cell's text from the box as it then
  // stands.
  if (target_.set_titles) target_.set_titles({编辑框1.Text(), 编辑框2.Text(), 编辑框3.Text()});
  if (target_.rebuild) target_.rebuild();
  form.Close();
}

void OpenDetailTitles(GoodsModule& module, const DetailTarget& target, rt::HWND owner) {
  DetailTitlesWindow window(module, target);
  if (window.Create(owner)) window.ShowModal();
}

}  // namespace tarvin
