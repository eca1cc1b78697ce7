/*
 * Collects a print job as pages in memory and hands them to the PDF writer or the printer only
 * when the job ends. Starting a job replaces the document through Begin; drawing calls then append
 * items to the last page, shifted by the paper's margin origin. Text calls also move the write
 * position, which stays relative to that origin. Drawing while no job runs does nothing. Font,
 * copies, output file and custom papers carry over to the next job.
 */
#include "runtime/print/printer.h"

#include "runtime/print/output.h"
#include "runtime/print/paper.h"
#include "runtime/print/text_measure.h"

namespace rt::print {

Printer::Printer() {
  font_.name = "宋体";
  font_.points = 10;
}

void Printer::SetJobName(const std::string& name) { job_name_ = name; }

void Printer::DefineCustomPaper(const std::string& name, double width, double height, double left, double top,
                                double right, double bottom) {
  // A name defined again replaces the earlier paper, so a name occurs at most once in the list.
  for (CustomPaper& paper : custom_papers_) {
    if (paper.name == name) {
      paper = CustomPaper{name, width, height, left, top, right, bottom};
      return;
    }
  }
  custom_papers_.push_back(CustomPaper{name, width, height, left, top, right, bottom});
}

void Printer::StartJob(bool show_dialog, const std::string& paper_name, int orientation) {
  // Custom papers come first, so one that shares a standard paper's name wins. The name is stored
  // after Begin because Begin replaces the whole document.
  for (const CustomPaper& paper : custom_papers_) {
    if (paper.name == paper_name) {
      Begin(show_dialog, paper.width, paper.height, paper.left, paper.top, orientation);
      document_.setup.paper_name = paper_name;
      return;
    }
  }
  const PaperSize size = PaperByName(paper_name);
  Begin(show_dialog, size.width, size.height, 0, 0, orientation);
  document_.setup.paper_name = paper_name;
}

void Printer::StartJob(bool show_dialog, double width, double height, int orientation) {
  Begin(show_dialog, width, height, 0, 0, orientation);
}

void Printer::Begin(bool show_dialog, double width, double height, double left, double top, int orientation) {
  document_ = Document();
  document_.title = job_name_;
  OrientSheet(PaperSize{width, height}, orientation, &document_.setup.paper_width,
              &document_.setup.paper_height);
  document_.setup.orientation = orientation == 2 ? Orientation::kLandscape : Orientation::kPortrait;
  document_.pages.emplace_back();
  running_ = true;
  show_dialog_ = show_dialog;
  origin_x_ = left;
  origin_y_ = top;
  x_ = y_ = line_x_ = 0;
  last_error_.clear();
}

Page& Printer::Current() {
  if (document_.pages.empty()) document_.pages.emplace_back();
  return document_.pages.back();
}

void Printer::SetPosition(double x, double y) {
  x_ = line_x_ = x;
  y_ = y;
}

void Printer::SetX(double x) { x_ = x; }

TextItem Printer::TextAt(const std::string& text) const {
  TextItem item;
  item.text = text;
  item.font = font_;
  item.halign = HAlign::kLeft;
  item.valign = VAlign::kTop;
  // The box is one unit larger each way than the measured text. With an origin of 50, 30 and the
  // position at 100, 0 it starts at 150, 30.
  item.box = Rect{origin_x_ + x_, origin_y_ + y_, TextWidth(text) + 1, TextHeight(text) + 1};
  return item;
}

void Printer::Write(const std::string& text) {
  if (!running_) return;
  Current().items.push_back(TextAt(text));
  // Only x moves; a text with line breaks moves it by the widest line.
  x_ += TextWidth(text);
}

void Printer::WriteLine(const std::string& text) {
  if (!running_) return;
  Current().items.push_back(TextAt(text));
  // An empty text still measures one line high, so writing it leaves a blank line.
  y_ += TextHeight(text);
  x_ = line_x_;
}

double Printer::TextWidth(const std::string& text) const { return print::TextWidth(font_, text); }

double Printer::TextHeight(const std::string& text) const { return print::TextHeight(font_, text, 0, false); }

void Printer::SetFont(const std::string& name, double points) {
  font_.name = name;
  // A size of zero or less keeps the current one.
  if (points > 0) font_.points = points;
}

void Printer::SetBold(bool bold) { font_.bold = bold; }

void Printer::DrawLine(double x1, double y1, double x2, double y2, double width) {
  if (!running_) return;
  LineItem line;
  line.x1 = origin_x_ + x1;
  line.y1 = origin_y_ + y1;
  line.x2 = origin_x_ + x2;
  line.y2 = origin_y_ + y2;
  line.width = width;
  Current().items.push_back(line);
}

void Printer::Place(PageItem item) {
  if (!running_) return;
  std::visit(
      [&](auto& placed) {
        using T = std::decay_t<decltype(placed)>;
        // A line is shifted by both end points, the other item kinds by the corner of their box.
        if constexpr (std::is_same_v<T, LineItem>) {
          placed.x1 += origin_x_;
          placed.x2 += origin_x_;
          placed.y1 += origin_y_;
          placed.y2 += origin_y_;
        } else {
          placed.box.x += origin_x_;
          placed.box.y += origin_y_;
        }
      },
      item);
  Current().items.push_back(std::move(item));
}

void Printer::NewPage() {
  if (!running_) return;
  document_.pages.emplace_back();
  x_ = line_x_;
  y_ = 0;
}

void Printer::SetCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }

void Printer::SetOutputFile(const std::string& gbk_path) { output_file_ = gbk_path; }

bool Printer::EndJob() {
  if (!running_) {
    last_error_ = "没有开始打印任务。";
    return false;
  }
  // Cleared before the output, so a job that fails to print cannot be ended again and needs a new
  // StartJob. The document stays readable through Pages().
  running_ = false;
  bool printed = false;
  // The dialog flag and the copy count go to the printer only, not to the PDF.
  if (!output_file_.empty()) {
    printed = SavePdf(document_, output_file_, &last_error_);
  } else {
    printed = PrintDocument(document_, PrintOptions{show_dialog_, copies_}, &last_error_);
  }
  return printed;
}

std::vector<std::string> Printer::PaperNames() const { return PrinterPaperNames(); }

}  // namespace rt::print
