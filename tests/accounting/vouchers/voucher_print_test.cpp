#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include "accounting/vouchers/voucher_print_windows.h"
#include "accounting/vouchers/voucher_report.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/print/preview.h"
#include "runtime/text/clock.h"
#include "runtime/text/text.h"
#include "voucher_window_fixture.h"

namespace vouchers_test {
namespace {

using tarvin::VoucherTemplate;
using ::testing::ElementsAre;

class VoucherPrintTest : public VoucherWindowFixture {
 protected:
  VoucherPrintTest() {
    settings = module.UnitTable("zovo.ini");
    lsk = module.ProgramArea("lsk");
  }
  void Setup(const std::string& text) {
    ASSERT_TRUE(rt::WriteIniItem(settings, "记帐凭证", "边距文本", text));
  }
  // A voucher of a header line on 应付账款 with details of 100 and 50, and `plain` more lines.
  void StoreVoucher(int number, int plain = 0, int month = 3) {
    std::vector<tarvin::VoucherLineRecord> lines;
    tarvin::VoucherLineRecord header = Plain(1, "应付账款", 150, 0);
    header.颜色 = "真";
    lines.push_back(header);
    for (const auto& [detail, amount] : {std::pair{"甲公司", 100.0}, std::pair{"乙公司", 50.0}}) {
      tarvin::VoucherLineRecord line = Plain(static_cast<int>(lines.size()) + 1, "", amount, 0);
      line.核算科目 = "应付账款";
      line.明细科目 = detail;
      lines.push_back(line);
    }
    for (int i = 0; i < plain; ++i) lines.push_back(Plain(static_cast<int>(lines.size()) + 1, "现金", 1, 0));
    lines.push_back(Plain(static_cast<int>(lines.size()) + 1, "现金", 0, 150 + plain));
    // The window writes the voucher's signatures and attachments on every line.
    for (tarvin::VoucherLineRecord& line : lines) {
      line.附件 = 2;
      line.会计主管 = "王主管";
    }
    Store({2024, month, number}, lines);
  }
  std::string PrintTable(int month = 3, int number = 1) {
    rt::TableFile vouchers;
    EXPECT_TRUE(module.OpenAccountingTable(paths.vouchers, vouchers));
    const std::string path = rt::JoinPath(lsk, "pzdyk.edb");
    EXPECT_TRUE(
        tarvin::CopyVoucherPrintLines(module, vouchers, path, tarvin::VoucherKeyFilter(2024, month, number)));
    return path;
  }
  // The print of the stored voucher 1 as the settings stand: one voucher, or a run.
  rt::print::Document Printed(bool single) {
    rt::report::Report report;
    EXPECT_TRUE(tarvin::BuildVoucherReport(module, report, PrintTable(), settings, single))
        << report.LastError();
    return report.Generate();
  }
  // Everything a sheet shows, as text, so two prints compare whole.
  static std::string Described(const rt::print::Document& document) {
    const rt::print::PageSetup& s = document.setup;
    std::string text = std::to_string(s.paper_width) + "x" + std::to_string(s.paper_height) + " " +
                       s.paper_name + " " + std::to_string(s.pages_per_sheet) + "\n";
    for (const rt::print::Page& page : document.pages) {
      for (const rt::print::PageItem& item : page.items) {
        const rt::print::Rect r = rt::print::ItemBounds(item);
        text += std::to_string(item.index()) + " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                std::to_string(r.width) + "," + std::to_string(r.height);
        if (const auto* t = std::get_if<rt::print::TextItem>(&item))
          text += " " + t->text + " " + t->font.name + " " + std::to_string(t->font.points);
        text += "\n";
      }
      text += "--\n";
    }
    return text;
  }
  static std::vector<std::string> Column(rt::report::Report& report, const std::string& field) {
    std::vector<std::string> values;
    const int index = report.Grid()->Recordset.FindField(field);
    for (const rt::report::Record& record : report.Grid()->Recordset.Records())
      values.push_back(rt::report::PlainText(record.values[index]));
    return values;
  }

  // 查询 of March 2024, and 全部连打 of March to March.
  static void QueryMarch(tarvin::VoucherPrintWindow& p) {
    p.年框1.SetText("2024");
    p.起月框1.SetText("3");
    p.ListMonthVoucherNumbers();
  }
  static rt::HWND PrintMarch(tarvin::VoucherPrintWindow& p) {
    p.年框.SetText("2024");
    p.起月框.SetText("3");
    p.终月框.SetText("3");
    return p.PrintVoucherRange();
  }

  std::string settings;
  std::string lsk;
};

TEST(VoucherTemplates, ModeAndColourChooseTheTemplate) {
  struct Case {
    const char* mode;
    const char* colour;
    bool single;
    VoucherTemplate chosen;
  };
  const Case cases[] = {
      {"0", "0", true, VoucherTemplate::kSingleBlue},
      {"2", "1", true, VoucherTemplate::kSingleGreen},
      {"0", "0", false, VoucherTemplate::kPagedBlue},
      {"0", "-1", false, VoucherTemplate::kPagedGreen},
      {"1", "0", false, VoucherTemplate::kDividedBlue},
      {"1", "天蓝色", false, VoucherTemplate::kDividedGreen},
      {"2", "0", false, VoucherTemplate::kFullBlue},
      {"2", "", false, VoucherTemplate::kFullGreen},
      {"7", "0", false, VoucherTemplate::kDividedBlue},  // no template of its own: 分割套打
  };
  for (const Case& c : cases) {
    std::vector<std::string> items = rt::Split(tarvin::kVoucherPrintSetup, ",");
    items[10] = c.mode;
    items[13] = c.colour;
    EXPECT_EQ(tarvin::ChooseVoucherTemplate(items, c.single), c.chosen) << c.mode << "/" << c.colour;
  }
}

TEST_F(VoucherPrintTest, TheSetupTextIsFifteenItems) {
  EXPECT_EQ(tarvin::ReadVoucherPrintSetup(settings, tarvin::kVoucherPrintSetup)[10], "1");
  Setup("1,2,3");
  EXPECT_THAT(tarvin::ReadVoucherPrintSetup(settings, tarvin::kVoucherPrintSetup),
              ElementsAre("1", "2", "3", "", "", "", "", "", "", "", "", "", "", "", ""));
  Setup("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17");
  EXPECT_EQ(tarvin::ReadVoucherPrintSetup(settings, tarvin::kVoucherPrintSetup).back(), "15");
}

TEST_F(VoucherPrintTest, EveryTemplatePrintsAVoucherToPdf) {
  StoreVoucher(1);
  const std::string table = PrintTable();
  for (const char* mode : {"0", "1", "2"}) {
    for (const char* colour : {"0", "1"}) {
      for (const bool single : {true, false}) {
        if (single && std::string(mode) != "0") continue;
        std::vector<std::string> items = rt::Split(tarvin::kVoucherPrintSetup, ",");
        items[10] = mode;
        items[13] = colour;
        Setup(rt::Join(items, ","));
        rt::report::Report report;
        ASSERT_TRUE(tarvin::BuildVoucherReport(module, report, table, settings, single))
            << report.LastError();
        const std::string pdf =
            rt::JoinPath(lsk, std::string("v") + mode + colour + (single ? "s" : "") + ".pdf");
        EXPECT_TRUE(report.ExportPdf(pdf)) << mode << colour;
        EXPECT_EQ(report.PageCount(), 1) << mode << colour << single;
        // The header line prints no amount; the details carry the 150.
        EXPECT_THAT(Column(report, "借方金额"), ElementsAre("", "100", "50", "0")) << mode << colour;
        EXPECT_THAT(Column(report, "明细科目"), ElementsAre("", "甲公司", "乙公司", ""));
      }
    }
  }
}

TEST_F(VoucherPrintTest, ASingleVoucherOfSevenLinesFillsTwoPages) {
  StoreVoucher(1, 3);
  rt::report::Report report;
  ASSERT_TRUE(tarvin::BuildVoucherReport(module, report, PrintTable(), settings, true));
  report.Generate();
  EXPECT_EQ(report.PageCount(), 2);
  // 固定 否: no names in the footer; 是: the voucher's own.
  EXPECT_EQ(report.ParameterByName("主管").AsText(), "");
  ASSERT_TRUE(rt::WriteIniItem(settings, "记帐凭证", "固定", "是"));
  rt::report::Report fixed;
  ASSERT_TRUE(tarvin::BuildVoucherReport(module, fixed, PrintTable(), settings, true));
  fixed.Generate();
  EXPECT_EQ(fixed.ParameterByName("主管").AsText(), "王主管");
  EXPECT_EQ(fixed.ParameterByName("附件数").AsText(), "2");
}

TEST_F(VoucherPrintTest, PrintingTakesTheStoredLinesOfTheChosenNumber) {
  auto w = Open();
  Answer(1);
  EXPECT_EQ(w->PrintCurrentVoucher(), 0u);
  EXPECT_THAT(BoxTexts(), ElementsAre("凭证号不存在，请先保存"));
  StoreVoucher(1);
  w = Open();
  w->NewVoucher();  // the new voucher on screen is not what prints
  Amount(*w, W::kFirstRow, W::kDebit, "999");
  const rt::HWND preview = w->PrintCurrentVoucher();
  ASSERT_NE(preview, 0u);
  rt::DestroyWindow(preview);
  EXPECT_EQ(Rows(rt::JoinPath(lsk, "pzdyk.edb"), {"号", "借方金额"}),
            (std::vector<std::vector<double>>{{1, 150}, {1, 100}, {1, 50}, {1, 0}}));
  EXPECT_TRUE(surprises.empty());
}

// A print copy that cannot be written prints nothing and says why, never nothing at all.
TEST_F(VoucherPrintTest, APrintCopyThatCannotBeWrittenSaysWhy) {
  StoreVoucher(1);
  auto w = Open();
  const std::string copy = rt::JoinPath(lsk, "pzdyk.edb");
  rt::RemoveFile(copy);
  ASSERT_TRUE(rt::CreateFolder(copy));
  Answer(1);
  EXPECT_EQ(w->PrintCurrentVoucher(), 0u);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_THAT(BoxTexts().back(), ::testing::EndsWith("打印失败"));
  EXPECT_NE(BoxTexts().back(), "打印失败") << "the engine's reason comes first";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(VoucherPrintTest, TheSettingsWindowShowsAndStoresTheItems) {
  tarvin::VoucherPrintSettingsWindow s(accounting_ui, module);
  ASSERT_TRUE(s.Create());
  EXPECT_EQ(s.方式框.ListIndex(), 1);  // what the report prints with nothing stored: 分割套打
  EXPECT_FALSE(s.选择框1.Value());
  EXPECT_EQ(s.选择框1.Caption(), "不固定填列表尾");
  // The names take typing only while they are fixed: not fixed, 保存 keeps the stored ones.
  for (rt::EditBox* box : {&s.主管, &s.出纳, &s.审核}) EXPECT_TRUE(box->ReadOnly());
  s.选择框1.SetValue(1);
  EXPECT_EQ(s.选择框1.Caption(), "固定填列表尾");
  for (rt::EditBox* box : {&s.主管, &s.出纳, &s.审核}) EXPECT_FALSE(box->ReadOnly());
  s.选择框1.SetValue(0);
  EXPECT_TRUE(s.主管.ReadOnly());
  s.RestoreVoucherPrintDefaults();
  EXPECT_EQ(s.方式框.ListIndex(), 1);
  s.间隔.SetListIndex(1);
  s.纸张.SetText("A5");
  s.OnVoucherPaperChosen();
  EXPECT_EQ(s.纸宽.Text(), "21.0");
  EXPECT_EQ(s.纸高.Text(), "14.8");
  EXPECT_TRUE(s.纸宽.ReadOnly());
  s.字体框.SetText("华文 仿宋");
  ASSERT_TRUE(rt::WriteIniItem(settings, "记帐凭证", "主管", "老王"));
  Answer(1);
  s.SaveVoucherPrintSettings();
  EXPECT_THAT(BoxTexts(), ElementsAre("完成"));
  EXPECT_EQ(rt::ReadIniItem(settings, "记帐凭证", "边距文本", ""),
            "14.3,16.7,7.4,9.3,0.8,0.5,1,A5,21.0,14.8,1,2,华文 仿宋,0,6");
  EXPECT_EQ(rt::ReadIniItem(settings, "记帐凭证", "固定", ""), "否");
  EXPECT_EQ(rt::ReadIniItem(settings, "记帐凭证", "主管", ""), "老王");

  // A font named with the text's own separator is refused, and the text stays as it was.
  s.字体框.SetText("宋体,粗");
  Answer(1);
  s.SaveVoucherPrintSettings();
  EXPECT_EQ(BoxTexts().back(), "“宋体,粗”中不能有分隔符“,”，请修改");
  EXPECT_EQ(rt::ReadIniItem(settings, "记帐凭证", "边距文本", ""),
            "14.3,16.7,7.4,9.3,0.8,0.5,1,A5,21.0,14.8,1,2,华文 仿宋,0,6");

  Setup("20,20,15,15,0.8,0.5,0,自定义,25.0,12.0,0,2,仿宋,1,6");
  tarvin::VoucherPrintSettingsWindow custom(accounting_ui, module);
  ASSERT_TRUE(custom.Create());
  custom.纸张.SetText("A4");
  custom.OnVoucherPaperChosen();
  custom.纸张.SetText("自定义");
  custom.OnVoucherPaperChosen();
  EXPECT_EQ(custom.纸宽.Text(), "25.0");
  EXPECT_EQ(custom.纸高.Text(), "12.0");
  EXPECT_FALSE(custom.纸宽.ReadOnly());
  EXPECT_EQ(custom.颜色框.ListIndex(), 1);
  EXPECT_TRUE(surprises.empty());
}

// A printer's paper the size table does not know shows "默认" in its read-only size boxes and is saved
// as the printer's own size: 保存 neither refuses it as no figure nor leaves the shop stuck on it.
TEST_F(VoucherPrintTest, APrintersPaperOfNoKnownSizeIsSavedWithThePrintersSize) {
  tarvin::VoucherPrintSettingsWindow s(accounting_ui, module);
  ASSERT_TRUE(s.Create());
  s.纸张.AddItem("Executive");  // as the window lists a printer's papers
  s.纸张.SetText("Executive");
  s.OnVoucherPaperChosen();
  ASSERT_EQ(s.纸宽.Text(), "默认");
  ASSERT_TRUE(s.纸宽.ReadOnly());
  Answer(1);
  s.SaveVoucherPrintSettings();
  EXPECT_THAT(BoxTexts(), ElementsAre("完成"));
  const std::vector<std::string> items =
      rt::Split(rt::ReadIniItem(settings, "记帐凭证", "边距文本", ""), ",");
  ASSERT_EQ(items.size(), 15u);
  EXPECT_EQ(items[7], "Executive");
  EXPECT_EQ(items[8], "默认");
  EXPECT_EQ(items[9], "默认");
  EXPECT_TRUE(surprises.empty());
}

// Every item the window saves reaches the paper: margins, paper and orientation, the dividing lines of
// 分割套打, the captions' font and the rows a page.
TEST_F(VoucherPrintTest, WhatTheSettingsWindowSavesIsWhatPrints) {
  StoreVoucher(1);  // four lines
  tarvin::VoucherPrintSettingsWindow s(accounting_ui, module);
  ASSERT_TRUE(s.Create());
  s.左.SetText("25");
  s.上.SetText("10");
  s.间隔.SetListIndex(1);
  s.纸张.SetText("A4");
  s.OnVoucherPaperChosen();
  s.方式框.SetListIndex(1);
  s.OnModeChosen();
  s.分割框.SetText("1");
  s.字体框.SetText("楷体");
  s.每页行.SetText("3");
  Answer(1);
  s.SaveVoucherPrintSettings();
  ASSERT_THAT(BoxTexts(), ElementsAre("完成"));

  for (const bool single : {false, true}) {
    SCOPED_TRACE(single ? "one voucher" : "a run");
    const rt::print::Document printed = Printed(single);
    EXPECT_DOUBLE_EQ(printed.setup.paper_width, 2970);  // A4 across
    EXPECT_DOUBLE_EQ(printed.setup.paper_height, 2100);
    EXPECT_EQ(printed.setup.orientation, rt::print::Orientation::kLandscape);
    EXPECT_EQ(printed.setup.pages_per_sheet, single ? 1 : 2);  // one dividing line: two a sheet
    ASSERT_EQ(printed.pages.size(), 2u);                       // four lines at three a page
    double left = 1e9, top = 1e9;
    bool title = false;
    for (const rt::print::PageItem& item : printed.pages[0].items) {
      const rt::print::Rect r = rt::print::ItemBounds(item);
      left = std::min(left, r.x);
      top = std::min(top, r.y);
      if (const auto* text = std::get_if<rt::print::TextItem>(&item);
          text && text->text == "记  账  凭  证") {
        title = true;
        EXPECT_EQ(text->font.name, "楷体");
      }
    }
    EXPECT_TRUE(title);
    EXPECT_NEAR(left, 250, 2);  // 25 mm in tenths, less half a ruling
    EXPECT_NEAR(top, 100, 2);
  }

  // A third line would make four a sheet: refused with its span, and nothing is written.
  const std::string saved = rt::ReadIniItem(settings, "记帐凭证", "边距文本", "");
  s.分割框.SetText("3");
  Answer(1);
  s.SaveVoucherPrintSettings();
  EXPECT_EQ(BoxTexts().back(), "分割：请输入0到2之间的整数");
  EXPECT_EQ(rt::ReadIniItem(settings, "记帐凭证", "边距文本", ""), saved);
  EXPECT_TRUE(surprises.empty());
}

// A shop that never opened the window prints its forms as designed (blank items keep the template's
// own page), and saving what the window first shows changes nothing on paper, in every form.
TEST_F(VoucherPrintTest, TheFirstShownSettingsPrintTheFormsAsDesigned) {
  StoreVoucher(1, 5);
  struct Case {
    int mode;
    bool single;
  } cases[] = {{1, false}, {1, true}, {0, false}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.single ? " one voucher" : " a run"));
    Setup(",,,,,,,,,," + std::to_string(c.mode) + ",,,0,");
    const std::string designed = Described(Printed(c.single));
    ASSERT_TRUE(rt::RemoveFile(settings));
    if (c.mode == 1) EXPECT_EQ(Described(Printed(c.single)), designed);

    tarvin::VoucherPrintSettingsWindow s(accounting_ui, module);
    ASSERT_TRUE(s.Create());
    EXPECT_EQ(s.方式框.ListIndex(), 1);
    s.方式框.SetListIndex(c.mode);
    Answer(1);
    s.SaveVoucherPrintSettings();
    EXPECT_EQ(BoxTexts().back(), "完成");
    EXPECT_EQ(Described(Printed(c.single)), designed);
  }
  EXPECT_TRUE(surprises.empty());
}

// A template that cannot be written to grf\bb.grf stops every voucher print with the file and the
// cause, and no preview opens.
TEST_F(VoucherPrintTest, APrintWhoseTemplateCannotBeWrittenSaysWhyAndShowsNothing) {
  StoreVoucher(1);
  const std::string grf = rt::JoinPath(module.Context().program_folder, "grf");
  const std::string bb = rt::JoinPath(grf, "bb.grf");
  rt::CreateFolder(grf);
  ASSERT_TRUE(rt::CreateFolder(bb));  // a folder where the file goes: every write fails
  rt::SetSleepForTest([](int) {});
  auto w = Open();
  Answer(1);
  EXPECT_EQ(w->PrintCurrentVoucher(), 0u);
  tarvin::VoucherPrintWindow p(accounting_ui, module);
  ASSERT_TRUE(p.Create());
  p.年框.SetText("2024");
  p.起月框.SetText("3");
  p.终月框.SetText("3");
  Answer(1);
  EXPECT_EQ(p.PrintVoucherRange(), 0u);
  p.年框1.SetText("2024");
  p.起月框1.SetText("3");
  p.ListMonthVoucherNumbers();
  ASSERT_EQ(p.选择列表框1.Count(), 1);
  p.选择列表框1.SetTicked(0, true);
  Answer(1);
  EXPECT_EQ(p.PrintChosenVouchers(), 0u);
  rt::SetSleepForTest(nullptr);
  ASSERT_EQ(BoxTexts().size(), 3u);
  for (const std::string& said : BoxTexts())
    EXPECT_EQ(said.rfind("报表模板载入失败：无法写入 grf\\bb.grf（", 0), 0u) << said;
  EXPECT_TRUE(rt::print::PreviewWindows().empty());
  EXPECT_TRUE(surprises.empty());
}

// The fixed names go onto every new voucher: a name its voucher field cannot hold, kept from an
// older settings file, is refused at the save, which writes nothing, instead of refusing every
// voucher saved after it.
// Settings that cannot be written say "保存失败" with the reason; the window stays open.
TEST_F(VoucherPrintTest, AFailedSettingsWriteSaysSaveFailedWithItsReason) {
  tarvin::VoucherPrintSettingsWindow s(accounting_ui, module);
  ASSERT_TRUE(s.Create());
  ASSERT_TRUE(rt::RemoveFile(settings) || !rt::FileExists(settings));
  ASSERT_TRUE(rt::CreateFolder(settings));  // a folder where the file should be
  Answer(1);
  s.SaveVoucherPrintSettings();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_TRUE(BoxTexts()[0].ends_with("保存失败")) << BoxTexts()[0];
  EXPECT_GT(BoxTexts()[0].size(), std::string("，保存失败").size()) << "the reason goes with it";
  EXPECT_TRUE(s.form.Exists());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(VoucherPrintTest, AFixedNameLongerThanItsVoucherFieldIsRefusedAndNothingIsWritten) {
  const std::string too_long(22, 'a');
  struct Case {
    const char* key;
    const char* said;
  } cases[] = {
      {"主管", "会计主管不能超过20个字节，请修改"},
      {"出纳", "出纳不能超过20个字节，请修改"},
      {"审核", "审核不能超过20个字节，请修改"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(rt::WriteIniItem(settings, "记帐凭证", "固定", "是"));
    for (const char* key : {"主管", "出纳", "审核"})
      ASSERT_TRUE(rt::WriteIniItem(settings, "记帐凭证", key, key == std::string(c.key) ? too_long : "老王"));
    Setup("20,20,15,15,0.8,0.5,0,A4,21.0,29.7,0,2,仿宋,0,6");
    tarvin::VoucherPrintSettingsWindow s(accounting_ui, module);
    ASSERT_TRUE(s.Create());
    for (rt::EditBox* box : {&s.主管, &s.出纳, &s.审核}) EXPECT_EQ(box->MaxLength(), 20);
    s.方式框.SetListIndex(2);
    Answer(1);
    s.SaveVoucherPrintSettings();
    EXPECT_EQ(BoxTexts().back(), c.said);
    EXPECT_EQ(rt::ReadIniItem(settings, "记帐凭证", "边距文本", ""),
              "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,0,2,仿宋,0,6");
    EXPECT_EQ(rt::ReadIniItem(settings, "记帐凭证", c.key, ""), too_long);
  }
  // Not fixed, the names are neither written nor checked.
  tarvin::VoucherPrintSettingsWindow s(accounting_ui, module);
  ASSERT_TRUE(s.Create());
  s.选择框1.SetValue(false);
  Answer(1);
  s.SaveVoucherPrintSettings();
  EXPECT_EQ(BoxTexts().back(), "完成");
  EXPECT_EQ(rt::ReadIniItem(settings, "记帐凭证", "审核", ""), too_long);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(VoucherPrintTest, ThePrintWindowsReadTheirBoxesAsTypedFigures) {
  StoreVoucher(1);
  tarvin::VoucherPrintWindow p(accounting_ui, module);
  ASSERT_TRUE(p.Create());
  p.年框.SetText("24年");
  p.起月框.SetText("3");
  p.终月框.SetText("3");
  Answer(1);
  EXPECT_EQ(p.PrintVoucherRange(), 0u);
  p.年框1.SetText("2024");
  p.起月框1.SetText("三");
  Answer(1);
  p.ListMonthVoucherNumbers();
  EXPECT_EQ(p.选择列表框1.Count(), 0);

  tarvin::VoucherPrintSettingsWindow s(accounting_ui, module);
  ASSERT_TRUE(s.Create());
  s.RestoreVoucherPrintDefaults();
  s.左.SetText("2O");  // a letter O for the zero
  Answer(1);
  s.SaveVoucherPrintSettings();
  EXPECT_EQ(rt::ReadIniItem(settings, "记帐凭证", "边距文本", ""), "");
  s.左.SetText("２５");  // the settings would read it as 0
  Answer(1);
  s.SaveVoucherPrintSettings();
  EXPECT_THAT(BoxTexts(),
              ElementsAre("年：年份须为四位数字（1900－9999），请重新输入",
                          "月：月份须为1到12的整数，请重新输入", "左边距：数字格式错误，请重新输入", "完成"));
  EXPECT_EQ(rt::ReadIniItem(settings, "记帐凭证", "边距文本", "").substr(0, 8), "25,16.7,");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(VoucherPrintTest, ThePrintWindowPrintsRangesAndChosenVouchers) {
  StoreVoucher(2);
  StoreVoucher(1);
  StoreVoucher(1, 0, 4);
  tarvin::VoucherPrintWindow p(accounting_ui, module);
  ASSERT_TRUE(p.Create());
  p.年框.SetText("2024");
  p.起月框.SetText("5");
  p.终月框.SetText("3");
  Answer(1);
  EXPECT_EQ(p.PrintVoucherRange(), 0u);
  p.起月框.SetText("3");
  const rt::HWND march = p.PrintVoucherRange();
  ASSERT_NE(march, 0u);
  rt::DestroyWindow(march);
  EXPECT_EQ(Rows(p.PrintTable(), {"月"}).size(), 8u);

  p.年框1.SetText("2024");
  p.起月框1.SetText("3");
  p.ListMonthVoucherNumbers();
  // Saved after voucher 2, voucher 1 is stored before it: the list reads pz.edb in number order.
  ASSERT_EQ(p.选择列表框1.Count(), 2);
  EXPECT_EQ(p.选择列表框1.ItemText(0), "1");
  EXPECT_EQ(p.选择列表框1.ItemText(1), "2");
  EXPECT_EQ(p.PrintChosenVouchers(), 0u);  // nothing ticked: nothing prints, nothing is said
  p.选择列表框1.SetTicked(0, true);
  const rt::HWND chosen = p.PrintChosenVouchers();
  ASSERT_NE(chosen, 0u);
  rt::DestroyWindow(chosen);
  EXPECT_EQ(Rows(p.PrintTable(), {"号"}), (std::vector<std::vector<double>>(4, std::vector<double>{1})));
  EXPECT_THAT(BoxTexts(), ElementsAre("月份填列错误，请修改"));
  EXPECT_TRUE(surprises.empty());
}

// The opening lines merged from books kept by hand (号 0, 摘要 "\并入手工帐数据") are no voucher:
// 查询 lists no voucher 0 and 全部连打 prints none of them.
TEST_F(VoucherPrintTest, TheMergedOpeningLinesAreNeitherListedNorPrinted) {
  StoreVoucher(1);
  {
    rt::TableFile vouchers;
    ASSERT_TRUE(module.OpenAccountingTable(paths.vouchers, vouchers));
    for (const auto& [account, debit, credit] :
         {std::tuple{"现金", 500.0, 0.0}, std::tuple{"银行存款", 0.0, 500.0}}) {
      tarvin::VoucherLineRecord line = Plain(1, account, debit, credit);
      line.号 = 0;
      line.摘要 = "\\并入手工帐数据";
      ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, line));
    }
  }
  tarvin::VoucherPrintWindow p(accounting_ui, module);
  ASSERT_TRUE(p.Create());
  QueryMarch(p);
  ASSERT_EQ(p.选择列表框1.Count(), 1);
  EXPECT_EQ(p.选择列表框1.ItemText(0), "1");
  const rt::HWND preview = PrintMarch(p);
  ASSERT_NE(preview, 0u);
  rt::DestroyWindow(preview);
  for (const std::vector<double>& row : Rows(p.PrintTable(), {"号"})) EXPECT_EQ(row, std::vector<double>{1});
  EXPECT_TRUE(surprises.empty());
}

// pz.edb that cannot be read is said, naming it, by 查询 (which then lists nothing, not the month
// listed before) and by 全部连打, which opens no print.
TEST_F(VoucherPrintTest, AVoucherTableThatCannotBeReadIsSaidByQueryAndRangePrint) {
  StoreVoucher(1);
  tarvin::VoucherPrintWindow p(accounting_ui, module);
  ASSERT_TRUE(p.Create());
  QueryMarch(p);
  ASSERT_EQ(p.选择列表框1.Count(), 1);
  {
    rt::TableFile vouchers;
    ASSERT_TRUE(module.OpenAccountingTable(paths.vouchers, vouchers));
    ASSERT_TRUE(vouchers.ChangePassword("另一个密码"));
  }
  Answer(1);
  QueryMarch(p);
  EXPECT_EQ(p.选择列表框1.Count(), 0);
  Answer(1);
  EXPECT_EQ(PrintMarch(p), 0u);
  ASSERT_EQ(BoxTexts().size(), 2u);
  for (const std::string& text : BoxTexts()) {
    EXPECT_NE(text.find("pz.edb"), std::string::npos) << text;
    EXPECT_NE(text.find("不能打印"), std::string::npos) << text;
  }
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
}  // namespace vouchers_test
