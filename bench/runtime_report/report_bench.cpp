// 10,000 records grouped two levels deep, with "page N of M", laid out and written as a PDF,
// against the same texts and lines, already placed, drawn straight into a PDF with QPainter.
// The ratio of the two is what the report's layout and painting cost on top of writing the PDF.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <cstdlib>
#include <string>

#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/print/output.h"
#include "runtime/report/report.h"
#include "runtime/report/screen_layout.h"
#include "runtime/report/view_arrangement.h"
#include "runtime/text/gbk.h"

namespace {

const char8_t kTemplate[] =
    u8R"(tarvin-report 1
title "分组汇总"
printer paper=A4 margins=1.5,1.5,1.5,1.5
field 分类
field 商品
field 尺码
field 数量 real format="0.##"
field 金额 real format="#,##0.00"
page-footer height=0.6
  text "第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页" at=0,0 size=18,0.6 align=center
end
detail font-size=9 row-height=0.6 title-height=0.7
  column 分类 width=3
  column 商品 width=4
  column 尺码 width=2 align=center
  column 数量 width=3 align=right
  column 金额 width=4 align=right
  group 按分类 by=分类
    header height=0.7
      text "分类：[#分类#]" at=0,0 size=10,0.7 bold
    end
    footer height=0.6
      static "分类小计" columns=分类:尺码 size=0,0.6 align=center
      summary 类数量 "数量" column=数量 size=0,0.6 format="0.##" align=right
      summary 类金额 "金额" column=金额 size=0,0.6 format="#,##0.00" align=right
    end
  end
  group 按商品 by=商品
    footer height=0.6
      static "商品小计" columns=分类:尺码 size=0,0.6 align=center
      summary 品数量 "数量" column=数量 size=0,0.6 format="0.##" align=right
      summary 品金额 "金额" column=金额 size=0,0.6 format="#,##0.00" align=right
    end
  end
end
)";

constexpr int kRecords = 10000;

void Fill(rt::report::Report& report) {
  rt::report::Recordset& records = report.Grid()->Recordset;
  const rt::report::FieldHandle category = report.FieldByName("分类"), goods = report.FieldByName("商品"),
                                size = report.FieldByName("尺码"), quantity = report.FieldByName("数量"),
                                amount = report.FieldByName("金额");
  for (int i = 0; i < kRecords; ++i) {
    records.Append();
    category.SetText("分类" + std::to_string(i / 1000));
    goods.SetText("商品" + std::to_string(i / 20));
    size.SetText(std::to_string(150 + i % 20 * 5));
    quantity.SetNumber(i % 7 + 1);
    amount.SetNumber((i % 7 + 1) * 39.5);
    records.Post();
  }
}

// The grouped report, its fetch event posting the records.
void Prepare(rt::report::Report& report) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // off screen unless a display is asked for
  rt::EnsureApplication();
  report.LoadFromText(reinterpret_cast<const char*>(kTemplate));
  report.ConnectEvents(rt::report::ReportEvents{nullptr, [&report] { Fill(report); }});
}

std::string TempPdf(const char* name) {
  char pattern[] = "/tmp/tarvin-report-bench-XXXXXX";
  const std::string folder = rt::FromOsPath(::mkdtemp(pattern));
  return rt::JoinPath(folder, name);
}

void BM_GroupedReportToPdf(benchmark::State& state) {
  rt::report::Report report;
  Prepare(report);
  const std::string path = TempPdf("report.pdf");
  for (auto _ : state) benchmark::DoNotOptimize(report.ExportPdf(path));
  state.counters["pages"] = report.PageCount();
  rt::RemoveFolderTree(rt::FolderPart(path));
}
BENCHMARK(BM_GroupedReportToPdf)->Unit(benchmark::kMillisecond);

// The layout alone (fetch and pages, no PDF), to show where the time goes.
void BM_GroupedReportLayoutOnly(benchmark::State& state) {
  rt::report::Report report;
  Prepare(report);
  for (auto _ : state) benchmark::DoNotOptimize(report.Generate());
}
BENCHMARK(BM_GroupedReportLayoutOnly)->Unit(benchmark::kMillisecond);

// What the viewer control does when it starts or refreshes: the same build laid out as one long
// screen page, and when the user sorts it by a column (records re-ordered inside their groups,
// then laid out again).
void BM_GroupedReportOnScreen(benchmark::State& state) {
  rt::report::Report report;
  Prepare(report);
  std::size_t items = 0;
  for (auto _ : state) items = rt::report::LayOutForScreen(*report.Build()).page.items.size();
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_GroupedReportOnScreen)->Unit(benchmark::kMillisecond);

void BM_GroupedReportSortedOnScreen(benchmark::State& state) {
  rt::report::Report report;
  Prepare(report);
  const std::shared_ptr<const rt::report::ReportSnapshot> build = report.Build();
  rt::report::ViewArrangement arrangement;
  arrangement.sort_column = 4;  // 金额
  arrangement.descending = true;
  for (auto _ : state) {
    const rt::report::ArrangedBuild arranged = rt::report::Arrange(build, arrangement);
    benchmark::DoNotOptimize(rt::report::LayOutForScreen(*arranged.snapshot));
  }
}
BENCHMARK(BM_GroupedReportSortedOnScreen)->Unit(benchmark::kMillisecond);

void BM_PlacedTextsStraightToPdf(benchmark::State& state) {
  rt::report::Report report;
  Prepare(report);
  const rt::print::Document document = report.Generate();
  // Everything the pages show, converted once: drawing is all that is timed.
  struct Text {
    QRectF box;
    QString text;
    int flags;
    bool bold;
  };
  struct Page {
    std::vector<Text> texts;
    std::vector<QLineF> lines;
  };
  std::vector<Page> pages;
  for (const rt::print::Page& page : document.pages) {
    Page& placed = pages.emplace_back();
    for (const rt::print::PageItem& item : page.items) {
      if (const auto* text = std::get_if<rt::print::TextItem>(&item)) {
        const int h = text->halign == rt::print::HAlign::kLeft     ? Qt::AlignLeft
                      : text->halign == rt::print::HAlign::kCenter ? Qt::AlignHCenter
                                                                   : Qt::AlignRight;
        placed.texts.push_back(Text{
            QRectF(text->box.x * 10, text->box.y * 10, text->box.width * 10, text->box.height * 10),
            QString::fromStdU16String(rt::GbkToUtf16(text->text)), h | Qt::AlignVCenter, text->font.bold});
      } else if (const auto* line = std::get_if<rt::print::LineItem>(&item)) {
        placed.lines.emplace_back(line->x1 * 10, line->y1 * 10, line->x2 * 10, line->y2 * 10);
      }
    }
  }
  const std::string path = TempPdf("straight.pdf");
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(317);  // 9 pt in hundredths of a millimetre
  for (auto _ : state) {
    QPdfWriter writer(QString::fromStdString(rt::ToOsPath(path)));
    writer.setResolution(1200);
    QPainter painter(&writer);
    for (std::size_t p = 0; p < pages.size(); ++p) {
      if (p > 0) writer.newPage();
      painter.save();
      painter.scale(1200 / 25400.0, 1200 / 25400.0);
      painter.setPen(QPen(Qt::black, 26));
      for (const QLineF& line : pages[p].lines) painter.drawLine(line);
      for (const Text& text : pages[p].texts) {
        font.setBold(text.bold);
        painter.setFont(font);
        painter.drawText(text.box, text.flags, text.text);
      }
      painter.restore();
    }
    painter.end();
  }
  state.counters["pages"] = static_cast<double>(pages.size());
  rt::RemoveFolderTree(rt::FolderPart(path));
}
BENCHMARK(BM_PlacedTextsStraightToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
