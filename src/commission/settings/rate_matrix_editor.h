#pragma once
// The rate matrix panel 图片框2 of 按商品与区域制定提成比例: the colour × size cells of one goods
// row, one per line with their rates for one region, written back into that region cell as one
// text (rows by "&", cells by "!", as JoinText2D writes them). It edits only the goods grid; the
// window's 保存 stores the grid.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/basic_controls.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

// The goods grid's columns the panel reads: 商品名称, 扩展方式, 表头, 内容, then one per region.
inline constexpr int kRatesNameColumn = 2;
inline constexpr int kRatesFlagsColumn = 3;
inline constexpr int kRatesHeaderColumn = 4;
inline constexpr int kRatesContentColumn = 5;
inline constexpr int kRatesFirstRegionColumn = 6;

inline constexpr std::string_view kMatrixDataError =
    "出现数据错误2，请重新操作一次，如果问题仍然存在，请返回商品录入窗口，不作其他操作，只将本条商品修改一次"
    "即可";

class RateMatrixEditor {
 public:
  RateMatrixEditor() = default;
  RateMatrixEditor(const RateMatrixEditor&) = delete;
  RateMatrixEditor& operator=(const RateMatrixEditor&) = delete;

  // Makes the panel, hidden, on `parent`; it works on the goods grid `goods` with these regions.
  void Create(rt::HWND parent, rt::GridHandle goods, std::vector<std::string> region_names);
  void Move(int x, int y, int width, int height);

  // The goods grid's cursor came onto (row, column): a region cell names its goods and region.
  // While the panel is open it keeps naming the cell it edits, which its 保存 writes and its 打印
  // titles.
  void ShowCellPlace(int row, int column);
  // Lists the matrix cells of the goods row with the rates of the region cell (row, column), by
  // the row's matrix kind (扩展方式's first character): "1" every cell, "2" the cells 内容 lists,
  // "0" hides the panel, anything else shows it as it is.
  void OpenRateMatrixEditor(int row, int column);
  // 超级按钮7: the rates into the region cell that was opened, and the panel hidden. With no
  // first- or second-level items (the data error) nothing is written.
  void SaveRateMatrix();
  // 超级按钮2: the grid's print preview under 标签1's text.
  void PrintRateMatrix();
  // 超级按钮1, 超级按钮5: hidden, nothing written.
  void Close();

  // The listed rates as one text: n rows of m rates.
  std::string RateMatrixFromGrid() const;

  rt::Panel 图片框2;
  rt::Label 标签1;
  rt::GridControl 数量编辑表;
  rt::Panel 图片框1;
  rt::SuperButton 超级按钮7;
  rt::SuperButton 超级按钮2;
  rt::SuperButton 超级按钮1;
  rt::SuperButton 超级按钮5;

 private:
  void NameCellPlace(int row, int column);
  void SizeRows();
  void BuildFullMatrixRows();
  void BuildListedMatrixRows(std::string_view content);
  void SetNameWidths(double per_byte);
  void FillMatrixRates(std::string_view rates);

  rt::GridHandle goods_ = 0;
  std::vector<std::string> regions_;
  std::vector<std::string> first_;   // first-level items of 表头
  std::vector<std::string> second_;  // second-level items
  int row_ = -1;                     // the region cell being edited
  int column_ = -1;
};

}  // namespace tarvin
