#pragma once
// The run time's printer object: a print job drawn line by line at a write position, for the
// receipts (小票) and any code that prints without a report. Lengths are tenths of a millimetre,
// measured from the top-left corner of the printable area (the paper's corner moved in by the
// margins of a custom paper; standard papers have none).
#include <string>
#include <vector>

#include "runtime/print/page_model.h"

namespace rt::print {

class Printer {
 public:
  Printer();

  // The print job's document name.
  void SetJobName(const std::string& name);
  // A paper of the job's own, e.g. "自定义数据": its size and its four margins.
  void DefineCustomPaper(const std::string& name, double width, double height, double left, double top,
                         double right, double bottom);
  // Starts a job on a paper named (a defined custom paper, the paper table, the printer's names;
  // unknown names give A4) or given by size, in orientation 1 portrait or 2 landscape (0 reads as
  // 1). The print dialog, when asked, shows as the job ends. A running job is dropped.
  void StartJob(bool show_dialog, const std::string& paper_name, int orientation);
  void StartJob(bool show_dialog, double width, double height, int orientation);

  // The write position. SetPosition also makes x where the next line starts.
  void SetPosition(double x, double y);
  void SetX(double x);
  double X() const { return x_; }
  double Y() const { return y_; }

  // Writes at the write position, which moves on by the text's width.
  void Write(const std::string& text);
  // Writes, then moves to the start of the next line.
  void WriteLine(const std::string& text);
  // What a text takes in the current font.
  double TextWidth(const std::string& text) const;
  double TextHeight(const std::string& text) const;

  void SetFont(const std::string& name, double points);
  void SetBold(bool bold);
  void DrawLine(double x1, double y1, double x2, double y2, double width = kUnitsPerPixel);
  // Anything else drawn onto the job (a grid printing itself), placed from the printable corner.
  void Place(PageItem item);
  void NewPage();

  void SetCopies(int copies);
  int Copies() const { return copies_; }
  // Prints to a PDF file instead of the printer (tests, "print to file").
  void SetOutputFile(const std::string& gbk_path);
  // Ends the job and sends it out; false with LastError() when it could not be printed (no
  // printer, cancelled dialog, no job started).
  bool EndJob();

  // The names of the default printer's paper forms.
  std::vector<std::string> PaperNames() const;
  // The pages drawn so far (or of the job last ended).
  const Document& Pages() const { return document_; }
  const std::string& LastError() const { return last_error_; }

 private:
  struct CustomPaper {
    std::string name;
    double width, height, left, top, right, bottom;
  };
  void Begin(bool show_dialog, double width, double height, double left, double top, int orientation);
  Page& Current();
  TextItem TextAt(const std::string& text) const;

  std::string job_name_;
  std::vector<CustomPaper> custom_papers_;
  Document document_;
  bool running_ = false;
  bool show_dialog_ = false;
  int copies_ = 1;
  std::string output_file_;
  double origin_x_ = 0, origin_y_ = 0;
  double x_ = 0, y_ = 0, line_x_ = 0;
  PageFont font_;
  std::string last_error_;
};

}  // namespace rt::print
