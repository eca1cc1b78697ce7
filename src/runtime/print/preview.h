#pragma once
// The print preview: a top-level window of the window layer (class "TarvinPrintPreview", object
// name "打印预览") with page turning, zoom, print and PDF export. It is not modal and lives on its
// own: its pages come from a source that holds everything it needs, so a preview left open after
// the window that opened it is gone still lays its pages out again, pages and prints. It shows one
// sheet at a time and holds only the pages of the sheet shown and of a few sheets either side,
// each laid out when first shown; printing and export walk the source's pages in turn.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/print/page_model.h"
#include "runtime/print/page_source.h"
#include "runtime/win/win_types.h"

namespace rt::print {

// Makes the document afresh; called when the preview opens and on every refresh.
using DocumentSource = std::function<Document()>;
// Makes the pages' source afresh, the same way.
using PageSourceMaker = std::function<std::unique_ptr<PageSource>()>;

// What the preview offers beside paging and zoom.
struct PreviewOptions {
  bool print_button = true;  // the toolbar has 打印
  bool print_dialog = true;  // 打印 asks for the printer first
};

// Opens the preview (GBK title) and returns its window, 0 when it cannot be made.
HWND OpenPreview(PageSourceMaker source, const std::string& title, const PreviewOptions& options = {});
HWND OpenPreview(DocumentSource source, const std::string& title, const PreviewOptions& options = {});
// Opens the preview as a modal loop announced to the window layer; returns when it closes.
void RunPreviewModal(PageSourceMaker source, const std::string& title);
void RunPreviewModal(DocumentSource source, const std::string& title);

// The open previews, oldest first.
std::vector<HWND> PreviewWindows();

// What the preview's buttons do. Sheets count from 1; every call refuses a window that is no
// open preview (0 / false).
int PreviewSheetCount(HWND preview);
int PreviewCurrentSheet(HWND preview);
bool PreviewShowSheet(HWND preview, int sheet);
// Zoom as a factor of the real size (1 = 100 %).
bool PreviewSetZoom(HWND preview, double factor);
double PreviewZoom(HWND preview);
// Lays the pages out again from the source.
bool PreviewRefresh(HWND preview);
bool PreviewSavePdf(HWND preview, const std::string& gbk_path, std::string* error = nullptr);
bool PreviewPrint(HWND preview, bool show_dialog, std::string* error = nullptr);
// Presses a toolbar button by its caption (首页, 上一页, 下一页, 末页, 放大, 缩小, 整页, 页宽,
// 打印, 导出PDF, 关闭), as a click would; false when there is no such button.
bool PreviewPress(HWND preview, const std::string& caption);
// The document the preview shows: every page of a source that lays its pages out one at a time is
// laid out and held until the next refresh (for tests and tools; a year's ledger is large).
const Document* PreviewDocument(HWND preview);
// The logical pages (from 0) the preview holds laid out for showing, in order.
std::vector<int> PreviewHeldPages(HWND preview);

}  // namespace rt::print
