#pragma once
// The preset option lists "  人事可选项目设置" (OptionListWindow, 305 × 453), a plain window opened
// modally over the roster: roster fields at the top of 树型框1 with their values below, as a working
// copy of rssz.edb; 树型框2 (hidden) holds the fields of the current scheme for 刷新. 保存 writes
// rssz.edb and one key per field in section 人事可选 and confirms only when every write succeeded.
// F1 asks the help hook for the manual at topic 66. A title longer than its field is refused as it
// is typed (a value at the width of the roster field it is offered for); a table whose levels form no tree is
// said to be damaged ("分类数据已损坏") and nothing in the window changes or saves it.
#include <string>
#include <string_view>
#include <vector>

#include "personnel/personnel_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/tree_box.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class OptionListWindow {
 public:
  static constexpr int kWidth = 305;
  static constexpr int kHeight = 453;
  static constexpr std::string_view kBanner = "  人事可选项目设置";
  static constexpr int kHelpTopic = 66;

  OptionListWindow(ui::UiInstance& personnel_ui, PersonnelModule& module);
  ~OptionListWindow();
  OptionListWindow(const OptionListWindow&) = delete;
  OptionListWindow& operator=(const OptionListWindow&) = delete;

  // Makes the window hidden, owned by `owner`; an empty rssz.edb is seeded with the scheme's fields
  // first. False when the form cannot be made or rssz.edb does not open (after saying why).
  bool Create(rt::HWND owner);
  void ShowModal() { form.ShowModal(); }

  void AddOptionValue();          // 按钮1 +
  void RemoveOptionValue();       // 按钮3 -
  void DeleteOptionField();       // 按钮4 删除
  void AddMissingOptionFields();  // 按钮5 刷新
  void SaveOptionLists();         // 按钮2 保存

  rt::Form form;
  rt::Label 标签2;
  rt::TreeBox 树型框1;
  rt::TreeBox 树型框2;
  rt::Button 按钮1;
  rt::Button 按钮3;
  rt::Button 按钮4;
  rt::Button 按钮5;
  rt::Button 按钮2;
  rt::Label hint_label;

 private:
  void CreateControls();
  bool LoadTrees();
  // The roster field an item is a value of; empty for a field itself or a field the roster lacks.
  std::string OfferedField(int item) const;
  // The titles reach rssz's 标题 and, for a value, the roster field it is offered for.
  void DeclareTitles();
  // Says the table is damaged; true then.
  bool RefuseDamaged();
  void Say(std::string_view text, int icon = 0);

  ui::UiInstance& personnel_ui_;
  PersonnelModule& module_;
  bool damaged_ = false;
  std::vector<rt::FieldDesc> roster_fields_;
};

}  // namespace tarvin
