#pragma once
// Goods import "商品导入" (window 16), a plain modal form. In goods mode (opened by the goods
// editor's 导入) it copies a template goods item into new goods, one with a typed name (单条) or one
// per ticked name of a list (批量), then refreshes the navigator and the editor. In detail mode
// (opened by the detail box of window 13 or 15) it hands one cell's detail text of a template to
// that box, through the DetailTarget its opener gave. The goods picker stages in the module's
// staging table, never in the navigator's view table.
#include <string>
#include <string_view>

#include "goods/goods_import.h"
#include "goods/goods_record.h"
#include "goods/matrix_text.h"
#include "goods/windows/detail_target.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class GoodsModule;
class GoodsNavigator;

class GoodsImportWindow {
 public:
  static constexpr const char* kCaption = "商品导入";

  // Goods mode: the navigator whose goods editor opened the window.
  GoodsImportWindow(GoodsModule& module, GoodsNavigator& navigator);
  // Detail mode.
  GoodsImportWindow(GoodsModule& module, DetailTarget target);
  ~GoodsImportWindow();
  GoodsImportWindow(const GoodsImportWindow&) = delete;
  GoodsImportWindow& operator=(const GoodsImportWindow&) = delete;

  bool Create(rt::HWND owner);
  void ShowModal() { form.ShowModal(); }
  bool DetailMode() const { return navigator_ == nullptr; }

  void ShowImportCategoryGoods(int cause);
  void PickImportTemplate();
  void FindImportTemplate();
  void RefillSecondParameter();
  void ReturnImportedDetail();
  void ImportSingleGoods();
  void ShowBrandPanel();
  void AddImportBrand();
  void ToggleAllBrands();
  void RemoveTickedBrands();
  void ImportGoodsBatch();

  rt::Form form;
  rt::Label 透明标签2, 透明标签1, 标签2;
  rt::TreeBox 导入分类框;
  rt::GridControl 导入商品表;
  rt::EditBox 编号查找框;
  rt::Button 按钮1;
  rt::Panel 外形框1;  // goods mode
  rt::Label 标签1, 标签3, 标签4, 标签5;
  rt::EditBox 编号框, 名称框, 新建名称框;
  rt::Button 按钮2, 按钮3;
  rt::Panel 外形框2;  // the names of a batch
  rt::Label 标签6;
  rt::TreeBox 品牌选择表;
  rt::TickListBox 品牌框;
  rt::Button 按钮7, 按钮6, 按钮5, 按钮4;
  rt::Panel 外形框3;  // detail mode
  rt::Label 标签11, 标签10, 标签8, 标签7;
  rt::EditBox 编号框1, 名称框1;
  rt::ComboBox 组合框1, 组合框2;
  rt::Button 按钮8;
  rt::EditBox 编辑框1, 编辑框3, 编辑框2;

 private:
  struct Template {
    std::string code, name, flags, picture, header, content;
  };
  void CreateGoodsPanel(rt::HWND window);
  // Which table fields each box's text reaches (core/entry_fields.h).
  void DeclareEntryFields();
  void CreateBrandPanel();
  void CreateDetailPanel(rt::HWND window);
  void ShowTemplate(const Template& found);
  void Show(std::string_view text, int icon);
  // Appends the copies and refreshes the navigator and the goods editor on the last one.
  void Import(const ImportCopy& copy, const std::vector<ImportedGoods>& items);
  void RefreshOpener();
  bool AutomaticNumbering() const;

  GoodsModule& module_;
  GoodsNavigator* navigator_ = nullptr;
  DetailTarget target_;
  TextGrid cell_names_;
  std::string template_picture_;
  ExtensionFlags template_flags_;
  bool has_template_ = false;
};

// Detail mode: opens window 16 modally for the target, owned by `owner`.
void OpenDetailImport(GoodsModule& module, const DetailTarget& target, rt::HWND owner);

}  // namespace tarvin
