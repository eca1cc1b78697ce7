/*
 * Loads report templates by way of the file grf\bb.grf and checks what is left on disk and in the
 * report afterwards. The template text is written there and loaded, and the file then holds a
 * fixed GIF picture instead. Writes that fail are retried after a wait; the fixture replaces the
 * sleep with a hook that notes the waits and can change the disk in between. A failed load must
 * give a reason and leave the report as it was.
 */
#include "core/report_template.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

// Written here in GBK as every literal; templates are UTF-8 text.
constexpr char kTemplateGbk[] =
    "tarvin-report 1\n"
    "title \"标签\"\n"
    "field 商品名称\n"
    "param 表头1\n"
    "detail\n"
    "  column 商品名称 width=3\n"
    "end\n";
const std::string kTemplate = rt::GbkToUtf8(kTemplateGbk);

class ReportTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No time really passes: the wait is noted first and on_wait runs after, so inside on_wait the
    // size of waits already counts the current one.
    rt::SetSleepForTest([this](int ms) {
      waits.push_back(ms);
      if (on_wait) on_wait();
    });
  }
  // The hook holds a pointer to this fixture and would outlive it if it were not taken out here.
  void TearDown() override { rt::SetSleepForTest(nullptr); }
  std::string BbFile() const { return rt::JoinPath(rt::JoinPath(folder.path(), "grf"), "bb.grf"); }

  testing_support::TempFolder folder;
  std::vector<int> waits;
  std::function<void()> on_wait;
};

TEST_F(ReportTemplateTest, LoadsTheTemplateAndLeavesTheFixedPictureInItsPlace) {
  rt::report::Report report;
  ASSERT_TRUE(tarvin::LoadReportTemplate(folder.path(), report, kTemplate)) << report.LastError();
  EXPECT_EQ(report.Title(), "标签");
  EXPECT_TRUE(report.ParameterByName("表头1").IsValid());
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(BbFile(), bytes));
  EXPECT_EQ(bytes, tarvin::FixedReportPicture());
  EXPECT_TRUE(waits.empty());
}

TEST_F(ReportTemplateTest, TheFixedPictureIsATwentyPixelGif) {
  std::uint32_t token = 0;
  rt::GdiplusStartupInput input;
  ASSERT_EQ(rt::GdiplusStartup(&token, &input, nullptr), rt::Ok);
  const std::string& gif = tarvin::FixedReportPicture();
  EXPECT_EQ(gif.substr(0, 6), "GIF89a");
  rt::GpImage image = 0;
  ASSERT_EQ(rt::GdipLoadImageFromStream(gif, &image), rt::Ok);
  rt::UINT width = 0, height = 0;
  rt::GdipGetImageWidth(image, &width);
  rt::GdipGetImageHeight(image, &height);
  EXPECT_EQ(width, 20u);
  EXPECT_EQ(height, 20u);
  rt::ARGB corner = 0, inside = 0, diagonal = 0;
  rt::GdipBitmapGetPixel(image, 0, 0, &corner);
  rt::GdipBitmapGetPixel(image, 5, 3, &inside);
  // The point (12, 7) lies on the line x + y = 19, which runs from corner to corner of the 20
  // pixel square.
  rt::GdipBitmapGetPixel(image, 19 - 7, 7, &diagonal);
  // The mask drops the alpha byte, so just red, green and blue are compared.
  EXPECT_EQ(corner & 0xFFFFFF, 0x3A6EA5u);
  EXPECT_EQ(inside & 0xFFFFFF, 0xE8F0F8u);
  EXPECT_EQ(diagonal & 0xFFFFFF, 0x1F3B5Cu);
  rt::GdipDisposeImage(image);
}

TEST_F(ReportTemplateTest, RetriesAWriteThreeTimesASecondApartThenGivesUp) {
  // A folder where bb.grf should be: every write fails.
  ASSERT_TRUE(rt::CreateFolder(rt::JoinPath(folder.path(), "grf")));
  // A folder of that name cannot be opened as a file for writing, which makes the failure last
  // through the retries.
  ASSERT_TRUE(rt::CreateFolder(BbFile()));
  rt::report::Report report;
  report.Title() = "原来的";
  const tarvin::TemplateLoad load = tarvin::LoadReportTemplate(folder.path(), report, kTemplate);
  EXPECT_FALSE(load);
  // The reason names the file and why it could not be written.
  EXPECT_EQ(load.Reason().rfind("报表模板载入失败：无法写入 grf\\bb.grf（", 0), 0u) << load.Reason();
  EXPECT_EQ(waits, (std::vector<int>{1000, 1000, 1000}));
  EXPECT_EQ(report.Title(), "原来的");
}

TEST_F(ReportTemplateTest, AWriteThatSucceedsOnARetryLoads) {
  ASSERT_TRUE(rt::CreateFolder(rt::JoinPath(folder.path(), "grf")));
  ASSERT_TRUE(rt::CreateFolder(BbFile()));
  on_wait = [this] {
    // The obstacle goes during the second wait, so the next try succeeds and no third wait
    // follows.
    if (waits.size() == 2) rt::RemoveFolderTree(BbFile());
  };
  rt::report::Report report;
  EXPECT_TRUE(tarvin::LoadReportTemplate(folder.path(), report, kTemplate));
  EXPECT_EQ(waits.size(), 2u);
  EXPECT_EQ(report.Title(), "标签");
}

TEST_F(ReportTemplateTest, AFaultyTemplateLeavesTheReportAndStillHidesTheFile) {
  rt::report::Report report;
  report.Title() = "原来的";
  const tarvin::TemplateLoad load =
      tarvin::LoadReportTemplate(folder.path(), report, "tarvin-report 1\nnonsense\n");
  EXPECT_FALSE(load);
  // The first line is valid and "nonsense" is the second, which is the line number the reason must
  // give.
  EXPECT_EQ(load.Reason().rfind("报表模板载入失败：grf\\bb.grf（第2行", 0), 0u) << load.Reason();
  EXPECT_EQ(report.Title(), "原来的");
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(BbFile(), bytes));
  // The picture replaces the template text even though the template could not be read.
  EXPECT_EQ(bytes, tarvin::FixedReportPicture());
}

}  // namespace
