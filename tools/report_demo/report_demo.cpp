// The report component working end to end: a sample sales report grouped by category and goods
// item, with a subtotal per group, the page's sums at the foot of every page, the total in
// capitals and a barcode per goods item.
//
//   report_demo               opens the print preview until it is closed
//   report_demo --pdf FILE    writes the pages as a PDF
//   report_demo --png FILE    writes one PNG per page: FILE-1.png, FILE-2.png …
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/print/output.h"
#include "runtime/report/report.h"

namespace {

// The template, as a .grf file would hold it (UTF-8).
const char8_t kTemplate[] =
    u8R"(tarvin-report 1
title "商品销售分类汇总"
font "宋体" 10.5
printer paper=A4 orientation=1 margins=1.8,1.8,1.5,1.5

field 分类
field 商品编号
field 商品名称
field 条码
field 尺码
field 数量 real format="0.##"
field 单价 real format="0.00"
field 金额 real format="#,##0.00"

param 主标题
param 时段

report-header height=1.6
  text "[#主标题#]" at=0,0 size=17.4,0.9 font="黑体" font-size=18 bold align=center
  text "[#时段#]" at=0,0.9 size=17.4,0.6 font="楷体_GB2312" align=center
end
report-footer height=1.2
  static "合计" columns=序号:尺码 size=0,0.6 bold align=center
  summary 总数量 "数量" column=数量 size=0,0.6 format="0.##" bold align=center
  summary 总金额 "金额" column=金额 size=0,0.6 format="#,##0.00" bold align=right
  text "合计金额（大写）：[#总金额:$$#]" at=0,0.6 size=17.4,0.6 bold
end
page-footer height=0.6
  text "打印时间：[#SystemVar(CurrentDateTime):yyyy年MM月dd日 HH:mm#]" at=0,0 size=8,0.6 font-size=9
  text "第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页" at=0,0 size=17.4,0.6 font-size=9 align=right
end

detail font-size=9 row-height=0.6 title-height=0.7 fit-width
  column 序号 width=1 text="[#SystemVar(RecordNo)#]" align=center title-bold
  column 尺码 width=2 align=center title-bold
  column 数量 width=2 align=center title-bold
  column 单价 width=2.5 align=right title-bold
  column 金额 width=3 align=right title-bold
  group 本页 page
    footer height=0.6 back=#F4F4F4
      static "本页小计" columns=序号:尺码 size=0,0.6 align=center
      summary 页数量 "数量" column=数量 size=0,0.6 format="0.##" align=center
      summary 页金额 "金额" column=金额 size=0,0.6 format="#,##0.00" align=right
    end
  end
  group 按分类 by=分类
    header height=0.8 repeat back=#E8EEFF
      text "分类：[#分类#]" at=0.2,0 size=10,0.8 bold font-size=10.5
    end
    footer height=0.6
      text "[#分类#]小计" columns=序号:尺码 size=0,0.6 bold align=center
      summary 类数量 "数量" column=数量 size=0,0.6 format="0.##" bold align=center
      summary 类金额 "金额" column=金额 size=0,0.6 format="#,##0.00" bold align=right
    end
  end
  group 按商品 by=商品编号
    header height=1.4
      text "[#商品编号#]  [#商品名称#]" at=0.2,0 size=8,1.4
      barcode "[#条码#]" at=9,0.15 size=3.6,1.1 digit-size=9
    end
    footer height=0.6
      static "商品小计" columns=序号:尺码 size=0,0.6 align=center
      summary 品数量 "数量" column=数量 size=0,0.6 format="0.##" align=center
      summary 品金额 "金额" column=金额 size=0,0.6 format="#,##0.00" align=right
    end
  end
end
)";

struct Goods {
  const char* category;
  const char* code;
  const char* name;
  double price;
};

constexpr Goods kGoods[] = {
    {"上衣", "SY001", "纯棉圆领T恤", 59}, {"上衣", "SY002", "休闲夹克", 268},
    {"上衣", "SY003", "羊毛衫", 199},     {"裤装", "KZ001", "直筒牛仔裤", 169},
    {"裤装", "KZ002", "休闲长裤", 129},   {"鞋帽", "XM001", "运动鞋", 299},
    {"鞋帽", "XM002", "棒球帽", 39},      {"鞋帽", "XM003", "皮凉鞋", 189},
};
constexpr const char* kSizes[] = {"S", "M", "L", "XL", "XXL", "均码"};

void Fetch(rt::report::Report& report) {
  rt::report::Recordset& records = report.Grid()->Recordset;
  int serial = 0;
  for (const Goods& goods : kGoods) {
    ++serial;
    for (int size = 0; size < 6; ++size) {
      const int quantity = (serial * 7 + size * 3) % 9 + 1;
      records.Append();
      report.FieldByName("分类").SetText(goods.category);
      report.FieldByName("商品编号").SetText(goods.code);
      report.FieldByName("商品名称").SetText(goods.name);
      report.FieldByName("条码").SetText("69012345" + std::to_string(1000 + serial));
      report.FieldByName("尺码").SetText(kSizes[size]);
      report.FieldByName("数量").SetNumber(quantity);
      report.FieldByName("单价").SetNumber(goods.price);
      report.FieldByName("金额").SetNumber(quantity * goods.price);
      records.Post();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string pdf, png;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--pdf") == 0)
      pdf = rt::FromOsPath(argv[++i]);
    else if (std::strcmp(argv[i], "--png") == 0)
      png = rt::FromOsPath(argv[++i]);
  }
  rt::EnsureApplication();
  rt::report::Report report;
  if (!report.LoadFromText(reinterpret_cast<const char*>(kTemplate))) {
    std::fprintf(stderr, "template: %s\n", report.LastError().c_str());
    return 2;
  }
  report.ConnectEvents(rt::report::ReportEvents{
      [&] {
        report.ParameterByName("主标题").SetText("商品销售分类汇总表");
        report.ParameterByName("时段").SetText("统计时间：2024年5月1日—2024年5月31日");
      },
      [&] { Fetch(report); }});
  if (pdf.empty() && png.empty()) {
    if (!report.PrintPreview()) return 1;
    return rt::RunMessageLoop();
  }
  const rt::print::Document document = report.Generate();
  std::string error;
  if (!pdf.empty() && !rt::print::SavePdf(document, pdf, &error)) {
    std::fprintf(stderr, "pdf: failed\n");
    return 1;
  }
  std::vector<std::string> written;
  if (!png.empty() && !rt::print::SavePngs(document, png, 96, &written, &error)) {
    std::fprintf(stderr, "png: failed\n");
    return 1;
  }
  std::printf("saved %d pages\n", static_cast<int>(document.pages.size()));
  return 0;
}
