/*
 * Prints a sales receipt from settings, texts and a variant that supplies the labels. The content
 * functions copy the window's cells into plain texts, and PrintReceipt opens the job, has
 * LayOutReceipt draw them and ends the job. Drawing runs once down the page: a running y places
 * the header, the goods rows and the total, and after that the printer's own line position carries
 * on. Steps are measured from texts in the current font, so the font has to be set before the
 * layout starts.
 */
#include "documents/printing/receipt.h"

#include "core/money.h"
#include "documents/doc_texts.h"
#include "documents/window/document_window.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"

namespace tarvin {
namespace {

constexpr std::string_view kJobName = "Tarvin软件小票打印系统";
constexpr std::string_view kCustomPaper = "自定义数据";
constexpr std::string_view kFont = "宋体";
constexpr double kFontPoints = 9;

// The columns are fractions of the printable width, from the page origin (not offset by 左).
constexpr double kQuantityAt = 0.35, kUnitAt = 0.50, kPriceAt = 0.65, kAmountAt = 0.80;

}  // namespace

// The last value decides whether goods rows carry the size: this variant prints "name/size", the
// checkout one the name alone.
const ReceiptVariant kDocumentReceipt{"时间：", "名称：", "级别：", "品名", "金额", true};
const ReceiptVariant kCheckoutReceipt{"销售时间：", "单位名称：", "客户级别：",
                                      "商品名称",   "折后金额",   false};

std::string_view ReceiptSwitchDefault(std::string_view key) { return key == "备注" ? "" : "真"; }

ReceiptSettings ReadReceiptSettings(std::string_view zovo_path) {
  const auto text = [&](std::string_view key, std::string_view fallback) {
    return rt::ReadIniItem(zovo_path, "小票", key, fallback);
  };
  const auto number = [&](std::string_view key, std::string_view fallback) {
    return rt::TextToNumber(text(key, fallback));
  };
  // Only the exact text "真" switches a line on; any other stored text leaves it off.
  const auto on = [&](std::string_view key) { return text(key, ReceiptSwitchDefault(key)) == "真"; };
  ReceiptSettings s;
  s.top = number("上", "50");
  s.bottom = number("下", "50");
  s.left = number("左", "50");
  s.right = number("右", "50");
  s.paper = text("纸张", "2");
  s.width = number("宽度", "2100");
  s.height = number("高度", "2970");
  s.landscape = text("方向", "1") == "0";
  s.title = text("标题", kDefaultReceiptTitle);
  s.date = on("日期");
  s.party = on("客户姓名");
  s.level = on("客户级别");
  s.discount_ratio = on("折扣比例");
  s.discount_amount = on("折扣金额");
  s.due = on("应收金额");
  s.cash = on("现收金额");
  s.credit = on("挂账金额");
  s.gift = on("赠送金额");
  s.card = on("卡抵金额");
  s.points = on("分抵金额");
  s.remark = on("备注");
  s.footer1 = text("页脚1", "");
  s.footer2 = text("页脚2", "");
  s.copies = rt::TextToInt(text("分数", "1"));
  return s;
}

// The stored width and height count for paper "3" only. With the default paper "2" the result is
// 1200 by 2970, whatever those two settings hold.
ReceiptPaper ReceiptPaperOf(const ReceiptSettings& settings) {
  if (settings.paper == "0") return {"A4", 2100, 2970};
  if (settings.paper == "1") return {"A5", 1480, 2100};
  if (settings.paper == "3") return {std::string(kCustomPaper), settings.width, settings.height};
  return {"小票", 1200, 2970};
}

void LayOutReceipt(rt::print::Printer& printer, const ReceiptSettings& settings,
                   const ReceiptContent& content, const ReceiptVariant& variant) {
  const double w = ReceiptPaperOf(settings).width;
  const double left = settings.left;
  // On the bill paper with side margins of 50 this is 1200 - 50 - 50 = 1100, so the price column
  // starts at 0.65 * 1100 = 715 and the amount at 880.
  const double printable = w - left - settings.right;
  const double h = printer.TextHeight(content.date_cell);
  // A text 300 wide on the 1200 paper with a left margin of 50 gets 600 - 150 - 50 = 400.
  const auto centred_x = [&](const std::string& text) { return w / 2 - printer.TextWidth(text) / 2 - left; };
  const auto rule = [&](double y) { printer.DrawLine(left, y, w - settings.right, y); };
  // One row of the five columns: the first text at (左, y), the others at their fractions.
  const auto columns = [&](double y, const std::string& first, std::initializer_list<std::string> rest) {
    printer.SetPosition(left, y);
    printer.Write(first);
    // There are four positions, so a caller may pass at most four texts after the first; the
    // fourth one also ends the line.
    const double at[] = {kQuantityAt, kUnitAt, kPriceAt, kAmountAt};
    int i = 0;
    for (const std::string& text : rest) {
      printer.SetX(at[i] * printable);
      if (i == 3)
        printer.WriteLine(text);
      else
        printer.Write(text);
      ++i;
    }
  };

  double y = settings.top;
  if (!settings.title.empty()) {
    printer.SetBold(true);
    printer.SetPosition(centred_x(settings.title), settings.top);
    printer.WriteLine(settings.title);
    // The title is measured while bold is still on. A top margin of 50 and two heights of 40 put
    // the header at 130; without a title it starts at the margin itself.
    y = settings.top + printer.TextHeight(settings.title) + printer.TextHeight(content.title_step_text);
    printer.SetBold(false);
  }
  printer.SetPosition(left, y);
  const auto header = [&](bool on, std::string_view label, const std::string& value) {
    if (!on) return;
    printer.WriteLine(std::string(label) + value);
    // WriteLine moves the printer, but the goods rows are placed by y, so y has to follow each
    // printed line. A switched-off line moves neither and leaves no gap.
    y += h;
  };
  header(settings.date, variant.date_label, content.date);
  header(settings.party, variant.party_label, content.party);
  header(settings.level, variant.level_label, content.level);

  y += 20;
  printer.SetBold(true);
  columns(y, std::string(variant.name_heading),
          {"数量", "单位", "单价", std::string(variant.amount_heading)});
  printer.SetBold(false);
  y += h + 10;
  rule(y);
  y += 10;
  // The goods rows have their own step, which may differ from the header's h because it is
  // measured from another text.
  const double row_step = printer.TextHeight(content.row_step_text);
  for (const ReceiptLine& line : content.lines) {
    const std::string name = variant.name_with_size ? line.name + "/" + line.size : line.name;
    columns(y, name, {line.quantity, line.unit, line.price, line.amount});
    y += row_step;
  }
  rule(y);
  y += 10;
  printer.SetBold(true);
  printer.SetPosition(left, y);
  printer.Write("合计");
  // The total uses the amount column's fraction, so it stands under the amounts of the goods rows.
  printer.SetX(kAmountAt * printable);
  printer.WriteLine(content.amounts.due);
  printer.SetBold(false);

  y += 40;
  printer.SetPosition(left, y);
  const ReceiptAmounts& a = content.amounts;
  // The table's order is the printing order. Each text is built whether or not its switch is on;
  // the loop below only skips the writing.
  const struct {
    bool on;
    std::string text;
  } summary[] = {{settings.discount_ratio, "折扣比例：" + content.discount_ratio + "折"},
                 {settings.discount_amount, "折扣金额：" + content.discount_amount + "元"},
                 {settings.due, "应收金额：" + a.due + "元"},
                 {settings.cash, "现收金额：" + a.cash + "元"},
                 {settings.credit, "挂账金额：" + a.credit + "元"},
                 {settings.gift, "赠送金额：" + a.gift + "元"},
                 {settings.card, "卡抵金额：" + a.card + "元"},
                 {settings.points, "分抵金额：" + a.points + "元"},
                 {settings.remark, "备注：" + content.remark}};
  // From here y is no longer used: each WriteLine continues below the last one, so lines that are
  // off close up.
  for (const auto& line : summary)
    if (line.on) printer.WriteLine(line.text);
  if (!settings.footer1.empty()) {
    printer.SetX(centred_x(settings.footer1));
    printer.WriteLine(settings.footer1);
  }
  if (!settings.footer2.empty()) {
    printer.SetX(centred_x(settings.footer2));
    printer.SetBold(true);
    printer.WriteLine(settings.footer2);
    printer.SetBold(false);
  }
}

bool PrintReceipt(rt::print::Printer& printer, const ReceiptSettings& settings, const ReceiptContent& content,
                  const ReceiptVariant& variant) {
  printer.SetJobName(std::string(kJobName));
  // Every paper goes to the printer as a page of its exact size with our margins, so the
  // layout's positions mean the same on a thermal printer, an office printer and a PDF.
  const ReceiptPaper paper = ReceiptPaperOf(settings);
  // The paper is defined under its name first, because StartJob then asks for it by that same
  // name.
  printer.DefineCustomPaper(paper.name, paper.width, paper.height, settings.left, settings.top,
                            settings.right, settings.bottom);
  printer.StartJob(false, paper.name, settings.landscape ? 2 : 1);
  printer.SetFont(std::string(kFont), kFontPoints);
  printer.SetBold(false);
  LayOutReceipt(printer, settings, content, variant);
  // The copies are set after the drawing but before EndJob, which finishes the job and gives the
  // result.
  printer.SetCopies(settings.copies);
  return printer.EndJob();
}

namespace {

// What both variants read of the window alike.
ReceiptContent CommonContent(DocumentWindow& window) {
  ReceiptContent c;
  c.date_cell = window.HeaderCell(0, 5);
  c.party = window.HeaderCell(1, 1);
  c.level = window.QueryCell(0, 3);
  c.remark = window.BottomCell(3, 1);
  // The discount is the original amount less the bottom table's cell (0,3): 200 and 180 give 20.
  const double discount =
      rt::TextToNumber(window.OriginalAmountText()) - rt::TextToNumber(window.BottomCell(0, 3));
  c.discount_amount = MoneyText(discount);
  const rt::GridHandle grid = window.LineGrid();
  // Row 0 holds the headings, so a grid with no goods rows gives an empty list.
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    const auto cell = [&](int column) { return rt::GridCellText(grid, row, column); };
    c.lines.push_back({cell(line_col::kName), cell(line_col::kSize), cell(line_col::kQuantity),
                       cell(line_col::kUnit), cell(line_col::kPrice), cell(line_col::kAmount)});
  }
  return c;
}

}  // namespace

ReceiptContent DocumentReceiptContent(DocumentWindow& window) {
  ReceiptContent c = CommonContent(window);
  const rt::DateTime date = window.CellDate(0, 5);
  c.date = date.IsEmpty() ? std::string() : date.ToDateText();
  // The two step texts are measured, not printed; a change here shifts the spacing and leaves the
  // wording alone.
  c.title_step_text = c.date_cell;
  c.row_step_text = window.HeaderCell(0, 4);
  // The rate is stored as a fraction and printed in tenths, so 0.85 becomes 8.5 and reads "8.5折".
  c.discount_ratio = rt::NumberToText(rt::TextToNumber(window.BottomCell(1, 3)) * 10);
  c.amounts = window.Amounts();
  return c;
}

// The amounts come from the caller instead of the window, and the date is the cell's text as it
// stands, not converted through a date value.
ReceiptContent CheckoutReceiptContent(DocumentWindow& window, const ReceiptAmounts& amounts) {
  ReceiptContent c = CommonContent(window);
  c.date = c.date_cell;
  c.title_step_text = window.OriginalAmountText();
  c.row_step_text = c.date_cell;
  // Unlike the document's receipt, the ratio passes through RoundFigure before it becomes text.
  c.discount_ratio = rt::NumberToText(RoundFigure(rt::TextToNumber(window.BottomCell(1, 3)) * 10, 1));
  c.amounts = amounts;
  return c;
}

}  // namespace tarvin
