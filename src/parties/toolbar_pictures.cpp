/*
 * Matches a toolbar button's caption to the name of a drawn picture through one fixed table, then
 * hands the caption, the picture and a style to the toolbar in a single call.
 */
#include "parties/toolbar_pictures.h"

#include <utility>

namespace tarvin {

namespace {

// Captions may share a picture name: both 前一个 and 上一条 lead to "Previous".
constexpr std::pair<std::string_view, std::string_view> kPictureOfCaption[] = {
    {"新建", "New"},
    {"新增", "New"},
    {"修改", "Modify"},
    {"删除", "Delete"},
    {"保存", "Save"},
    {"打印", "Print"},
    {"打印设置", "PrintSettings"},
    {"查询", "Query"},
    {"列调整", "Columns"},
    {"区域设置", "Region"},
    {"级别设置", "Levels"},
    {"积分设置", "Points"},
    {"储值卡设置", "Card"},
    {"前一个", "Previous"},
    {"上一条", "Previous"},
    {"后一个", "Next"},
    {"下一条", "Next"},
    {"设置", "Settings"},
    {"分类", "Category"},
};

}  // namespace

std::string_view PictureForCaption(std::string_view caption) {
  // The whole caption must match, so "打印设置" never picks up the picture of "打印".
  for (const auto& [text, name] : kPictureOfCaption) {
    if (text == caption) return ToolbarPicturePng(name);
  }
  return {};
}

int AddPictureButton(rt::Toolbar& toolbar, std::string_view caption, rt::ToolButtonStyle style) {
  return toolbar.AddButton(caption, PictureForCaption(caption), style);
}

void AddPictureButtons(rt::Toolbar& toolbar, std::initializer_list<std::string_view> captions) {
  for (std::string_view caption : captions)
    AddPictureButton(toolbar, caption,
                     caption.empty() ? rt::ToolButtonStyle::kSeparator : rt::ToolButtonStyle::kNormal);
}

}  // namespace tarvin
