#pragma once
// The sales receipt (小票): one fixed layout printed line by line on the printer object, in two
// variants, the document window's (its own amount boxes) and checkout's (its 结账… boxes). The
// layout is a plain function over a printer object and plain texts, so tests read the pages it
// drew without a printer. Nothing is reported: a receipt that cannot print just does not.
#include <string>
#include <string_view>
#include <vector>

#include "documents/documents_entry.h"
#include "runtime/print/printer.h"

namespace tarvin {

// [小票] of the mode folder's zovo.ini as the receipt reads it (lengths in tenths of a millimetre).
struct ReceiptSettings {
  double top = 50, bottom = 50, left = 50, right = 50;
  std::string paper = "2";             // 纸张 "0" A4, "1" A5, "2" bill paper, "3" custom
  double width = 2100, height = 2970;  // 宽度 and 高度 of the custom paper
  bool landscape = false;              // 方向 "0"
  std::string title;                   // 标题; empty prints none
  bool date = true, party = true, level = true;
  bool discount_ratio = true, discount_amount = true, due = true, cash = true, credit = true;
  bool gift = true, card = true, points = true, remark = false;
  std::string footer1, footer2;
  int copies = 1;  // 分数
};
ReceiptSettings ReadReceiptSettings(std::string_view zovo_path);

// The value a missing [小票] switch counts as: 备注 is off unless set, every other line is on.
std::string_view ReceiptSwitchDefault(std::string_view key);

// The paper a 纸张 value gives; a value outside "0" to "3" counts as the bill paper "2".
struct ReceiptPaper {
  std::string name;
  double width = 0, height = 0;
};
ReceiptPaper ReceiptPaperOf(const ReceiptSettings& settings);

// The texts and steps in which the two variants differ.
struct ReceiptVariant {
  std::string_view date_label, party_label, level_label, name_heading, amount_heading;
  bool name_with_size = false;  // a goods row's name is 商品名称 + "/" + 尺码
};
extern const ReceiptVariant kDocumentReceipt;
extern const ReceiptVariant kCheckoutReceipt;

struct ReceiptLine {
  std::string name, size, quantity, unit, price, amount;
};

// What one receipt prints, as texts.
struct ReceiptContent {
  std::string date_cell;        // 基本表 (0,5): its height is the line step
  std::string title_step_text;  // the text whose height follows the title
  std::string row_step_text;    // the text whose height is the goods rows' step
  std::string date, party, level, discount_ratio, discount_amount, remark;
  ReceiptAmounts amounts;
  std::vector<ReceiptLine> lines;
};

// Lays the receipt out on a started job (see PrintReceipt), in the printer's current font.
void LayOutReceipt(rt::print::Printer& printer, const ReceiptSettings& settings,
                   const ReceiptContent& content, const ReceiptVariant& variant);

// Sets the job up from the settings (name, paper with our margins, orientation, 宋体 9 pt), lays
// the receipt out, sets the copies and ends the job. False when the job could not be printed.
bool PrintReceipt(rt::print::Printer& printer, const ReceiptSettings& settings, const ReceiptContent& content,
                  const ReceiptVariant& variant);

// The two variants' contents read from the open document window.
ReceiptContent DocumentReceiptContent(DocumentWindow& window);
ReceiptContent CheckoutReceiptContent(DocumentWindow& window, const ReceiptAmounts& amounts);

}  // namespace tarvin
