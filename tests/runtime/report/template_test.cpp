// The template text: what it declares, the line and reason of a fault, and that no text, however
// mangled, harms the report.
#include <gtest/gtest.h>

#include <random>

#include "runtime/files/files.h"
#include "runtime/report/report.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

using namespace rt::report;

std::string Utf8(const std::string& gbk) { return rt::GbkToUtf8(gbk); }

TEST(ReportTemplates, ATemplateDeclaresFieldsParametersBandsAndGrid) {
  Report report;
  const std::string text =
      "\xEF\xBB\xBF" + Utf8(
                           "tarvin-report 1\r\n"
                           "# comment\n"
                           "title \"库存表\"\n"
                           "font \"宋体\" 9 bold\n"
                           "printer paper=B5 orientation=2 margins=1,2,3,4 per-sheet=2 divide-lines\n"
                           "field 数量 real format=\"0.##\"\n"
                           "field 名称\n"
                           "param 日期 date format=\"yyyy年MM月dd日\" value=\"2024-05-01\"\n"
                           "report-header name=主标题头 height=1.5 repeat\n"
                           "  text \"[#日期#]\" at=0,0 size=5,1 align=center name=日期框\n"
                           "end\n"
                           "detail row-height=0.7 rows-per-page=12 fill-blank titles=group\n"
                           "  column 名称 width=3 title=\"品名\"\n"
                           "  column 数量 width=2 align=right\n"
                           "  group 按名称 by=名称 new-page\n"
                           "  end\n"
                           "end\n");
  ASSERT_TRUE(report.LoadFromText(text)) << report.LastError();
  const ReportDefinition& def = report.Definition();
  EXPECT_EQ(def.Title, "库存表");
  EXPECT_DOUBLE_EQ(def.Font.Size, 9);
  EXPECT_TRUE(def.Font.Bold);
  EXPECT_EQ(def.Printer.PaperName, "B5");
  EXPECT_EQ(def.Printer.Orientation, 2);
  EXPECT_DOUBLE_EQ(def.Printer.RightMargin, 2);
  EXPECT_DOUBLE_EQ(def.Printer.TopMargin, 3);
  EXPECT_EQ(def.Printer.PagesPerSheet, 2);
  ASSERT_TRUE(def.Grid);
  ASSERT_EQ(def.Grid->Recordset.FieldCount(), 2);
  EXPECT_EQ(def.Grid->Recordset.Fields()[0].Type, FieldType::kFloat);
  EXPECT_EQ(def.Grid->Columns[0].TitleCell.Text, "品名");
  EXPECT_EQ(def.Grid->ColumnTitle.RepeatStyle, 8);
  EXPECT_TRUE(def.Grid->Groups[0].NewPageBefore);
  EXPECT_EQ(def.Grid->RowsPerPage, 12);
  ASSERT_NE(report.SectionByName("主标题头"), nullptr);
  EXPECT_TRUE(report.SectionByName("主标题头")->RepeatOnPage);
  ASSERT_NE(report.ControlByName("日期框"), nullptr);
  EXPECT_EQ(report.ParameterByName("日期").AsText(), "2024年5月1日");
}

TEST(ReportTemplates, AFaultyTemplateSaysWhereAndWhyAndLeavesTheReportAsItWas) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "第1行：不是报表模板（应以 tarvin-report 开头）"},
      {"tarvin-report 2\n", "第1行：不支持的模板版本"},
      {"tarvin-report 1\nfield 数量 number\n", "第2行：不认识的类型“number”"},
      {"tarvin-report 1\nreport-header height=abc\nend\n", "第2行：height 应为 0 到 1000 之间的数"},
      {"tarvin-report 1\nreport-header\n  text \"x\" colour=#FF0000\nend\n",
       "第3行：“text”不认识设置“colour”"},
      {"tarvin-report 1\nreport-header\n  text \"[#a+#]\"\nend\n", "第3行：表达式“a+”有误：缺少运算对象"},
      {"tarvin-report 1\nreport-header\n  text \"x\"\n", "第3行：缺少 end"},
      {"tarvin-report 1\ndetail\n  column 金额\nend\n", "第3行：没有字段“金额”"},
      {"tarvin-report 1\ntitle \"open\n", "第2行：引号没有配对，或写法有误"},
      {"tarvin-report 1\nend\n", "第2行：多余的 end"},
      {"tarvin-report 1\nfont \"宋体\" 1e300\n", "第2行：font 的字号应为 1 到 400 之间的数"},
      {"tarvin-report 1\nfont \"宋体\" 0\n", "第2行：font 的字号应为 1 到 400 之间的数"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Report report;
    report.Title() = "原来的";
    report.InsertDetailGrid().Recordset.AddField("原字段");
    EXPECT_FALSE(report.LoadFromText(Utf8(c.text)));
    EXPECT_EQ(report.LastError(), c.error);
    EXPECT_EQ(report.Title(), "原来的");
    ASSERT_NE(report.Grid(), nullptr);
    EXPECT_EQ(report.Grid()->Recordset.FieldCount(), 1);
  }
  Report report;
  EXPECT_FALSE(report.LoadFromText("tarvin-report 1\n\xFF\xFE\n"));
  EXPECT_EQ(report.LastError(), "第2行：不是有效的UTF-8文本");
}

TEST(ReportTemplates, AMissingTemplateFileIsReported) {
  testing_support::TempFolder folder;
  Report report;
  EXPECT_FALSE(report.LoadFromFile(folder.File("grf\\bb.grf")));
  EXPECT_NE(report.LastError().find("无法读取模板文件"), std::string::npos);
}

// Mangled templates (bytes flipped, lines cut, doubled or swapped) must load or fail cleanly and
// then lay out without harm.
TEST(ReportTemplates, MangledTemplatesNeverHarmTheReport) {
  std::vector<std::string> seeds;
  for (const char* name : {"statistics.grf", "ledger.grf", "voucher.grf", "receipt3.grf", "labels.grf",
                           "stock_main.grf", "stock_sub.grf"}) {
    std::string bytes;
    ASSERT_TRUE(
        rt::ReadFileBytes(rt::JoinPath(rt::JoinPath(testing_support::FixturesFolder(), "grf"), name), bytes));
    seeds.push_back(bytes);
  }
  std::mt19937 random(20240508);
  const std::string pieces[] = {"\"",
                                "=",
                                "[#",
                                "#]",
                                "end\n",
                                "\n",
                                " ",
                                "-1e309",
                                "999999",
                                "#FF",
                                ":",
                                ",",
                                "detail\n",
                                "group g by=\n",
                                "page-columns=20",
                                "rows-per-page=0",
                                "\xE4\xB8"};
  int loaded = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string text = seeds[random() % seeds.size()];
    const int edits = 1 + random() % 6;
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      switch (random() % 4) {
        case 0:
          text[at] = static_cast<char>(random());
          break;
        case 1:
          text.erase(at, random() % 40);
          break;
        case 2:
          text.insert(at, pieces[random() % std::size(pieces)]);
          break;
        case 3:
          text.insert(at, text.substr(random() % text.size(), random() % 200));
          break;
      }
    }
    Report report;
    report.ConnectEvents(ReportEvents{nullptr, [&report] {
                                        if (!report.Grid()) return;
                                        for (int i = 0; i < 30; ++i) {
                                          report.Grid()->Recordset.Append();
                                          for (int f = 1; f <= report.Grid()->Recordset.FieldCount(); ++f)
                                            report.Grid()->Recordset.Field(f).SetText(std::to_string(i % 7));
                                          report.Grid()->Recordset.Post();
                                        }
                                      }});
    if (report.LoadFromText(text)) {
      ++loaded;
    } else {
      EXPECT_EQ(report.LastError().rfind("第", 0), 0u) << report.LastError();
    }
    const rt::print::Document document = report.Generate();
    EXPECT_GE(document.pages.size(), 1u);
    EXPECT_LE(document.pages.size(), 2000u);
  }
  EXPECT_GT(loaded, 10);
}

}  // namespace
