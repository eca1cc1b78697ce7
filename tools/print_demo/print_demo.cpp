// A grid printed both ways through the one print backend: a cash book under two header rows
// (收入 and 支出 over 现金 and 银行), printed through table printing (a report of the report
// component, with headings and page numbers) and through the grid's own direct print.
//
//   print_demo                 opens both previews beside the grid until the grid's form closes
//   print_demo --pdf DIR       writes DIR/table_print.pdf and DIR/direct_print.pdf
//   print_demo --png DIR       writes the pages as DIR/table_print-1.png … and direct_print-1.png …
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/grid_print_setup.h"
#include "dialogs/table_print.h"
#include "runtime/app/app.h"
#include "runtime/controls/form.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_control.h"
#include "runtime/grid/grid_format.h"
#include "runtime/print/output.h"
#include "runtime/print/preview.h"

namespace {

using namespace rt;

constexpr int kLines = 66;

void FillCashBook(GridHandle g) {
  GridSetColumnCount(g, 7);
  GridSetRowCount(g, kLines + 2);
  GridSetFixedRows(g, 2);
  GridSetFixedColumns(g, 0);
  const char* upper[] = {"日期", "摘要", "收入", "", "支出", "", "经手人"};
  const char* lower[] = {"", "", "现金", "银行", "现金", "银行", ""};
  // 640 pixels: the 17 cm between A4's margins, where table printing keeps its columns.
  const int widths[] = {90, 160, 80, 80, 80, 80, 70};
  for (int c = 0; c < 7; ++c) {
    GridSetCellText(g, 0, c, upper[c]);
    GridSetCellText(g, 1, c, lower[c]);
    GridSetColumnWidth(g, c, widths[c]);
  }
  GridMerge(g, 0, 0, 1, 0);
  GridMerge(g, 0, 1, 1, 1);
  GridMerge(g, 0, 2, 0, 3);
  GridMerge(g, 0, 4, 0, 5);
  GridMerge(g, 0, 6, 1, 6);
  GridSetTextColour(g, 0, 0, 1, 6, 0x8B3A1E);
  GridSetAlignment(g, 0, 0, 1, 6, 2);
  const char* what[] = {"零售收款", "批发收款", "进货付款", "房租", "水电费", "客户还款", "员工工资"};
  const char* who[] = {"张敏", "李强", "王芳"};
  for (int k = 0; k < kLines; ++k) {
    const int row = k + 2;
    const int kind = k % 7;
    GridSetCellText(g, row, 0, "2024-05-" + std::string(k / 3 < 9 ? "0" : "") + std::to_string(k / 3 + 1));
    GridSetCellText(g, row, 1, what[kind]);
    const std::string amount = std::to_string(120 + (k * 37) % 900) + "." + std::to_string(k % 10) + "0";
    const bool income = kind < 2 || kind == 5;
    GridSetCellText(g, row, income ? 2 + k % 2 : 4 + k % 2, amount);
    GridSetCellText(g, row, 6, who[k % 3]);
  }
  GridSetAlignment(g, 2, 2, kLines + 1, 5, 3);
  GridSetAlignment(g, 2, 0, kLines + 1, 0, 2);
}

bool Save(HWND preview, const std::string& folder, const std::string& name, bool pdf) {
  std::string error;
  const bool saved = pdf ? print::PreviewSavePdf(preview, JoinPath(folder, name + ".pdf"), &error)
                         : preview != 0 && print::PreviewDocument(preview) &&
                               print::SavePngs(*print::PreviewDocument(preview),
                                               JoinPath(folder, name + ".png"), 96, nullptr, &error);
  if (!saved) std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pdf_folder, png_folder;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--pdf") == 0) pdf_folder = FromOsPath(argv[++i]);
    if (std::strcmp(argv[i], "--png") == 0) png_folder = FromOsPath(argv[++i]);
  }
  EnsureApplication();
  Form form;
  GridControl grid;
  FormOptions options;
  options.width = 700;
  options.height = 420;
  form.Create("现金日记账", "现金日记账", options);
  grid.Create(form.Handle(), "日记账表", 8, 8, 684, 404);
  FillCashBook(grid.Grid());
  form.Show();

  tarvin::dialogs::TablePrint table_print;
  table_print.TablePrintOpen("现金收支明细表", "2024年5月", "单位：城南店", "", "制表：管理员", 1,
                             form.Handle(), grid.Grid(), 2, "", "");
  tarvin::dialogs::ApplyGridPrintSetup({form.Handle(), grid.Grid()}, "现金收支明细表");
  const HWND table_preview = table_print.Preview();
  const HWND direct_preview = print::PreviewWindows().empty() ? 0 : print::PreviewWindows().back();
  if (pdf_folder.empty() && png_folder.empty()) {
    form.On(Event::kDestroyed, [] { QuitMessageLoop(0); });
    return RunMessageLoop();
  }
  for (const auto& [folder, pdf] : {std::pair{pdf_folder, true}, std::pair{png_folder, false}}) {
    if (folder.empty()) continue;
    if (!Save(table_preview, folder, "table_print", pdf) ||
        !Save(direct_preview, folder, "direct_print", pdf))
      return 1;
    std::printf("saved %d and %d pages\n", print::PreviewSheetCount(table_preview),
                print::PreviewSheetCount(direct_preview));
  }
  return 0;
}
