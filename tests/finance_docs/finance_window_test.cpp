// The window "财务单据" driven through its controls and commands; every box answered by the script.
#include "core/read_result.h"
#include "core/settings_file.h"
#include "finance_window_fixture.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/window.h"
#include "support/typed_inputs.h"
#include "support/write_limits.h"
#include "ui/core/ui_message_box.h"

namespace finance_test {
namespace {

using tarvin::FinanceDocMode;
using tarvin::FinanceDocWindow;
namespace fin_type = tarvin::fin_type;

class FinanceWindowTest : public FinanceWindowFixture {};

TEST_F(FinanceWindowTest, TheLoadReportsMissingTablesAndGoesOn) {
  rt::RemoveFile(paths.year_table);
  rt::RemoveFile(Vouchers());
  FinanceDocWindow& w = Open(FinanceDocMode::kVoucherMaking, 2);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"数据库尚未建立1", 0}, {"数据库尚未建立2", 0}}));
  EXPECT_EQ(w.按钮4.Caption(), "制作凭证");
  EXPECT_EQ(w.年编辑框.Text(), "2008");
  EXPECT_EQ(w.月编辑框.Text(), "3");
  EXPECT_EQ(w.日编辑框.Text(), "5");
  EXPECT_EQ(w.制单人框.Text(), "张会计");
  EXPECT_EQ(w.YearTablePath(), paths.year_table);
  // A new date points the window at that year's table at once.
  w.日期框.SetValue(rt::DateTime::FromParts(2009, 1, 2));
  EXPECT_EQ(w.YearTablePath(), tarvin::FinanceYearTablePath(Path("cwk"), "2009"));
  EXPECT_EQ(w.月编辑框.Text(), "1");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FinanceWindowTest, CurrencyUnitAndNumberingComeFromTheSettings) {
  const std::string settings = Path("tzrb.ini");
  // The numbering is what 商品单据综合设置 writes: [商品单据] 单据编号, "真" automatic (the default).
  struct Case {
    const char* names;
    const char* ratios;
    const char* section;
    const char* key;
    const char* numbering;
    const char* unit;
    bool typed;
  };
  const Case cases[] = {
      {"港币|人民币", "7.8|1", "商品单据", "单据编号", "真", "人民币", false},
      {"港币|人民币", "1.0|7.8", "商品单据", "单据编号", "假", "元", true},
      {"美元", "", "商品单据", "单据编号", "", "美元", false},  // a missing ratio reads as "1"
      {"元", "1", "单据编号", "商品单据", "假", "元", false},   // other names are no setting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names + std::string(" ") + c.ratios + " " + c.numbering);
    rt::RemoveFile(settings);
    ASSERT_TRUE(tarvin::WriteIniValue(settings, "", "金额控制", "货币名称", c.names));
    if (*c.ratios) ASSERT_TRUE(tarvin::WriteIniValue(settings, "", "金额控制", "货币比例", c.ratios));
    if (*c.numbering) ASSERT_TRUE(tarvin::WriteIniValue(settings, "", c.section, c.key, c.numbering));
    FinanceDocWindow& w = Open();
    EXPECT_EQ(w.标签14.Caption(), c.unit);
    EXPECT_EQ(w.Numbered(), c.typed);
    EXPECT_EQ(w.numbering_check.Caption(), c.typed ? "手工编号" : "自动编号");
    EXPECT_EQ(w.单据编号框.ReadOnly(), !c.typed);
  }
}

TEST_F(FinanceWindowTest, TheSkinIsThePictureAfterTheMainWindows) {
  const std::string bl = Path("skin\\bl.ini");
  rt::CreateFolder(Path("skin"));
  for (const auto& [record, picture] : std::vector<std::pair<std::string, std::string>>{
           {"5", "1.jpg"}, {"2", "3.jpg"}, {"", "3.jpg"}, {"4", "5.jpg"}}) {
    rt::RemoveFile(bl);
    if (!record.empty()) ASSERT_TRUE(rt::WriteIniItem(bl, "底图路径", "记录", record));
    EXPECT_EQ(tarvin::FinanceSkinPath(folder.path()), Path("skin\\bk\\" + picture)) << record;
  }
}

TEST_F(FinanceWindowTest, TheSearchListsQuickCodesBeginningWithTheTextAndLoadsThePickedParty) {
  AddParty(Customers(), "K001", "甲商场", "ab", 10);
  AddParty(Customers(), "K002", "乙商场", "ba", 20);
  AddParty(Customers(), "K003", "丙商场", "a", 30);
  AddParty(Customers(), "K004", "丁商场", "A", 40);
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k收货款);
  w.OpenPartySearch();
  w.编辑框1.SetText("a");
  ASSERT_EQ(w.列表框1.Count(), 2);
  EXPECT_EQ(w.列表框1.ItemText(0), "甲商场");
  EXPECT_EQ(w.列表框1.ItemText(1), "丙商场");
  w.列表框1.SetListIndex(1);
  w.PickSearchedParty(w.列表框1.ItemText(1));
  EXPECT_EQ(w.单位名称框.Text(), "丙商场");
  EXPECT_EQ(w.单位编号框.Text(), "K003");
  EXPECT_EQ(w.上次金额框.Text(), "30");
  // Other types search nothing.
  ChooseType(w, fin_type::k职工借款);
  w.编辑框1.SetText("ab");
  EXPECT_EQ(w.列表框1.Count(), 0);
}

TEST_F(FinanceWindowTest, APartyDeletedAfterTheLoadNeverLendsItsRowToAnother) {
  AddParty(Customers(), "K001", "甲商场", "jsc", 100);
  AddParty(Customers(), "K002", "乙商场", "ysc", 200);
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k收货款);
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Customers(), ""));
    ASSERT_TRUE(table.Goto(1));
    ASSERT_TRUE(table.MarkDeleted());
    ASSERT_TRUE(table.Purge());
  }
  w.ChooseParty(2);  // 乙商场, now record 1
  EXPECT_EQ(w.单位编号框.Text(), "K002");
  EXPECT_EQ(w.上次金额框.Text(), "200");
  w.ChooseParty(1);  // 甲商场, gone: nothing loaded, so a save fails at the party
  EXPECT_EQ(w.单位编号框.Text(), "");
  EXPECT_EQ(w.上次金额框.Text(), "");
}

TEST_F(FinanceWindowTest, ATypeSwitchEmptiesTheDocumentAndOffersTheTypesNames) {
  AddParty(Customers(), "K001", "甲商场", "jsc", 100);
  AddParty(Suppliers(), "G001", "红星鞋厂", "hxxc", 200);
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k收货款);
  EXPECT_EQ(w.标签40.SetText(), "收款收据");
  EXPECT_TRUE(w.图片框2.Visible());
  w.单位名称框.SetListIndex(0);
  w.实际发生金额.SetText("50");
  w.对账信息框.SetText("旧");
  EXPECT_EQ(w.单位编号框.Text(), "K001");
  ChooseType(w, fin_type::k付货款);
  EXPECT_EQ(w.实际发生金额.Text(), "");
  EXPECT_EQ(w.单位名称框.Text(), "");
  EXPECT_EQ(w.对账信息框.Text(), "");
  ASSERT_EQ(w.单位名称框.Count(), 1);
  EXPECT_EQ(w.单位名称框.ItemText(0), "红星鞋厂");
  EXPECT_EQ(w.标签2.Caption(), "收款单位");
  // 借款报销 twice: each expense account once; its panels and captions.
  ChooseType(w, fin_type::k借款报销);
  const int accounts = w.费用明细科目框.Count();
  ChooseType(w, fin_type::k借款报销);
  EXPECT_EQ(w.费用明细科目框.Count(), accounts);
  EXPECT_GT(accounts, 0);
  EXPECT_TRUE(w.图片框5.Visible());
  EXPECT_TRUE(w.图片框1.Visible());
  EXPECT_FALSE(w.图片框2.Visible());
  EXPECT_EQ(w.标签10.Caption(), "退回现金数");
  w.资金平衡框.SetListIndex(0);
  EXPECT_EQ(w.标签10.Caption(), "收回现金数");
  EXPECT_EQ(w.标签2.Caption(), "原借款人");
  EXPECT_EQ(w.标签5.Caption(), "票据总额");
  // A separator: the fields are emptied and no type is set up.
  AnswerBox();
  w.单据类型选择框.SetListIndex(3);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"请选择类型名称", 0}}));
  EXPECT_TRUE(surprises.empty());
}

// The document names one party; no other party's balance moves for it. Either 张三 was chosen
// before the type was chosen again, or 李四 is typed over him: as written, 张三 owed 100 for a
// document that names 李四.
TEST_F(FinanceWindowTest, APartyIsBookedOnlyUnderItsOwnName) {
  AddParty(Receivables(), "Y001", "张三", "zs", 0);
  AddParty(Receivables(), "Y002", "李四", "ls", 0);
  for (const bool switch_type : {true, false}) {
    SCOPED_TRACE(switch_type ? "type chosen again" : "name typed over");
    FinanceDocWindow& w = Open();
    ChooseType(w, fin_type::k职工借款);
    w.单位名称框.SetListIndex(0);
    EXPECT_EQ(w.单位编号框.Text(), "Y001");
    if (switch_type) {
      ChooseType(w, fin_type::k职工借款);
      EXPECT_EQ(w.单位编号框.Text(), "");
    }
    w.单位名称框.SetText("李四");
    w.实际发生金额.SetText("100");
    w.单据编号框.SetText("FJ1");
    AnswerBox();
    AnswerBox();
    w.FinanceSaveDispatch();
    const std::vector<Box> boxes = Boxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2], (Box{"单位名称须从列表中选择，请重新选择", 0})) << "the save says why";
    EXPECT_EQ(boxes.back(), (Box{"保存失败", 16}));
    EXPECT_EQ(FieldOf(Receivables(), 1, "挂账金额"), "0");
    EXPECT_EQ(FieldOf(Receivables(), 2, "挂账金额"), "0");
    EXPECT_EQ(Count(paths.year_table), 0);
  }
}

TEST_F(FinanceWindowTest, KaiDanNumbersAutomaticallyOrKeepsATypedNumber) {
  ASSERT_TRUE(tarvin::WriteIniValue(Path("tzrb.ini"), "", "商品单据", "单据编号", "真"));
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k日常报销);
  w.单位名称框.SetText("办公费");
  w.实际发生金额.SetText("40");
  w.单据编号框.SetText("手写");
  w.FinanceReceiptText();
  EXPECT_EQ(w.单据编号框.Text(), "TX080305t1");
  EXPECT_EQ(w.单位编号框.Text(), "640");
  // Two saved documents of the day make the next number end in t3 whatever the type.
  AnswerBox();
  w.FinanceSaveDispatch();
  ChooseType(w, fin_type::k其他收入);
  w.单位名称框.SetText("李四");
  w.实际发生金额.SetText("5");
  w.FinanceReceiptText();
  EXPECT_EQ(w.单据编号框.Text(), "ST080305t2");
  AnswerBox();
  w.FinanceSaveDispatch();
  ChooseType(w, fin_type::k存款转现金);
  w.单位名称框.SetText("工行");
  w.实际发生金额.SetText("5");
  w.FinanceReceiptText();
  EXPECT_EQ(w.单据编号框.Text(), "ZX080305t3");
  // Checked: a typed number stays.
  w.numbering_check.Checked(1);
  w.单据编号框.SetText("我的编号");
  w.FinanceReceiptText();
  EXPECT_EQ(w.单据编号框.Text(), "我的编号");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"保存成功", 0}, {"保存成功", 0}}));
}

// The day's first document typed by hand as t2: 开单 offered t2 again (one document counted) and
// 保存 said 编号重复 until a document of another type was saved.
TEST_F(FinanceWindowTest, KaiDanAfterAHandTypedNumberOffersTheOneAfterIt) {
  ASSERT_TRUE(tarvin::WriteIniValue(Path("tzrb.ini"), "", "商品单据", "单据编号", "真"));
  FinanceDocWindow& w = Open();
  const auto make_out = [&](const char* typed) {
    w.numbering_check.Checked(typed ? 1 : 0);
    ChooseType(w, fin_type::k日常报销);
    w.单位名称框.SetText("办公费");
    w.实际发生金额.SetText("40");
    if (typed) w.单据编号框.SetText(typed);
    w.FinanceReceiptText();
    AnswerBox();
    w.FinanceSaveDispatch();
    return w.单据编号框.Text();
  };
  EXPECT_EQ(make_out("TX080305t2"), "TX080305t2");
  EXPECT_EQ(make_out(nullptr), "TX080305t3");
  EXPECT_EQ(make_out(nullptr), "TX080305t4");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"保存成功", 0}, {"保存成功", 0}, {"保存成功", 0}}));
  EXPECT_EQ(Count(paths.year_table), 3);
  EXPECT_TRUE(surprises.empty());
}

// The number 开单 made names its day. Re-dated before the save, the document takes the new day's
// next number; a saved or typed number stays whatever the date becomes.
TEST_F(FinanceWindowTest, AMadeNumberFollowsTheDateUntilItIsSaved) {
  ASSERT_TRUE(tarvin::WriteIniValue(Path("tzrb.ini"), "", "商品单据", "单据编号", "真"));
  FinanceDocWindow& w = Open();
  const auto make_out = [&] {
    ChooseType(w, fin_type::k日常报销);
    w.单位名称框.SetText("办公费");
    w.实际发生金额.SetText("40");
    w.FinanceReceiptText();
    return w.单据编号框.Text();
  };
  const auto redate = [&](int month, int day, int year = 2008) {
    EXPECT_TRUE(rt::test::SetDate(w.日期框.Handle(), rt::DateTime::FromParts(year, month, day)));
    return w.单据编号框.Text();
  };
  EXPECT_EQ(make_out(), "TX080305t1");
  EXPECT_EQ(redate(3, 7), "TX080307t1");
  AnswerBox();
  w.FinanceSaveDispatch();
  EXPECT_EQ(FieldOf(paths.year_table, 1, "单据号"), "TX080307t1");
  EXPECT_EQ(FieldOf(paths.year_table, 1, "日期"), "2008年3月7日");
  EXPECT_EQ(redate(3, 9), "TX080307t1") << "a saved number stays";

  // The next document of the 7th is t2; moved to another day and back it follows each day's count.
  EXPECT_EQ(redate(3, 7), "TX080307t1");
  EXPECT_EQ(make_out(), "TX080307t2");
  EXPECT_EQ(redate(3, 5), "TX080305t1");
  EXPECT_EQ(redate(3, 7), "TX080307t2");
  EXPECT_EQ(redate(1, 2, 2009), "TX090102t1");
  EXPECT_EQ(w.YearTablePath(), tarvin::FinanceYearTablePath(Path("cwk"), "2009"));
  EXPECT_EQ(redate(3, 6), "TX080306t1");

  // A number typed by hand is the user's: the date leaves it alone.
  w.numbering_check.Checked(1);
  w.单据编号框.SetText("我的编号");
  EXPECT_EQ(redate(3, 8), "我的编号");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"保存成功", 0}}));
  EXPECT_TRUE(surprises.empty());
}

// A bank fund books 银行存款 under the bank account; without one it is refused, writing nothing.
TEST_F(FinanceWindowTest, ABankFundWithoutItsAccountIsRefused) {
  AddParty(Customers(), "K001", "城西商场", "cxsc", 1500);
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k收货款);
  w.单位名称框.SetListIndex(0);
  w.实际发生金额.SetText("1200");
  w.组合框6.SetListIndex(1);
  w.单据编号框.SetText("SH080305t1");
  w.FinanceReceiptText();
  const TableTexts customers = Texts(Customers());
  const TableTexts vouchers = Texts(Vouchers());
  for (const char* blank : {"", "  "}) {
    w.银行账号框.SetText(blank);
    AnswerBox();
    w.FinanceSaveDispatch();
    EXPECT_EQ(Boxes().back(), (Box{"资金类型为银行时，请选择银行账号", 0}));
    EXPECT_EQ(Count(paths.year_table), 0);
    EXPECT_EQ(Texts(Customers()), customers);
    EXPECT_EQ(Texts(Vouchers()), vouchers);
  }
  w.银行账号框.SetText("工行东街");
  AnswerBox();
  w.FinanceSaveDispatch();
  EXPECT_EQ(Boxes().back(), (Box{"保存成功", 0}));
  rt::TableFile pz;
  ASSERT_TRUE(pz.Open(Vouchers(), ""));
  ASSERT_TRUE(pz.First() && pz.Find(rt::TableFilter().Equals("总账科目", std::string("银行存款"))));
  EXPECT_EQ(pz.ReadText("明细科目"), "工行东街");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FinanceWindowTest, AReceiptIsMadeOutAndSavedFromTheWindow) {
  AddParty(Customers(), "K001", "城西商场", "cxsc", 1500);
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k收货款);
  w.单位名称框.SetListIndex(0);
  w.实际发生金额.SetText("1200");
  w.组合框6.SetListIndex(0);
  EXPECT_EQ(w.资金科目框.Text(), "现金");
  EXPECT_FALSE(w.图片框3.Visible());
  w.单据编号框.SetText("SH080305t1");
  w.FinanceReceiptText();
  EXPECT_EQ(w.累计对账框.Text(), "300");
  AnswerBox();
  w.FinanceSaveDispatch();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"保存成功", 0}}));
  EXPECT_EQ(FieldOf(Customers(), 1, "挂账金额"), "300");
  EXPECT_EQ(FieldOf(paths.year_table, 1, "内容"), w.对账信息框.Text());
  EXPECT_EQ(Count(Incoming()), 1);
  // The same document again is refused before anything.
  AnswerBox();
  w.FinanceSaveDispatch();
  EXPECT_EQ(Boxes().back(), (Box{"编号重复，不能保存", 16}));
}

// The next receipt of the same customer starts from the balance the last one left, not the one
// shown when the customer was chosen; a saved document's own text stays as saved.
TEST_F(FinanceWindowTest, TheNextDocumentOfAPartyStartsFromItsStoredBalance) {
  AddParty(Customers(), "K001", "城西商场", "cxsc", 1500);
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k收货款);
  w.单位名称框.SetListIndex(0);
  w.组合框6.SetListIndex(0);
  const auto make_out = [&](const char* number, const char* amount) {
    w.单据编号框.SetText(number);
    w.实际发生金额.SetText(amount);
    w.FinanceReceiptText();
  };
  make_out("SH080305t1", "1200");
  AnswerBox();
  w.FinanceSaveDispatch();
  make_out("SH080305t2", "100");
  EXPECT_EQ(w.累计对账框.Text(), "200");
  EXPECT_NE(w.对账信息框.Text().find("上次单据编号：SH080305t1。上次往来余额：300元"), std::string::npos)
      << w.对账信息框.Text();
  AnswerBox();
  w.FinanceSaveDispatch();
  EXPECT_EQ(FieldOf(Customers(), 1, "挂账金额"), "200");
  EXPECT_EQ(FieldOf(paths.year_table, 2, "内容"), w.对账信息框.Text());
  // 开单 again on the saved document keeps what it was saved with.
  make_out("SH080305t2", "100");
  EXPECT_EQ(w.累计对账框.Text(), "200");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"保存成功", 0}, {"保存成功", 0}}));
  EXPECT_TRUE(surprises.empty());
}

// A fund still shown from the document before could not be chosen again (the list raises nothing
// for the item it shows) and its bank account would be booked unseen.
TEST_F(FinanceWindowTest, EachDocumentChoosesItsFundAgain) {
  AddParty(Customers(), "K001", "城西商场", "cxsc", 1500);
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k收货款);
  w.组合框6.SetListIndex(1);
  w.银行账号框.SetText("工行东街");
  EXPECT_TRUE(w.图片框3.Visible());
  for (const int type : {fin_type::k付货款, fin_type::k存款转现金, fin_type::k收货款}) {
    SCOPED_TRACE(type);
    ChooseType(w, type);
    EXPECT_EQ(w.组合框6.ListIndex(), -1);
    EXPECT_EQ(w.资金科目框.Text(), "");
    EXPECT_EQ(w.银行账号框.Text(), "");
    EXPECT_FALSE(w.图片框3.Visible());
  }
  w.组合框6.SetListIndex(0);
  EXPECT_EQ(w.资金科目框.Text(), "现金");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FinanceWindowTest, ATypedAmountIsBookedAsTypedOrRefusedInItsBox) {
  AddParty(Customers(), "K001", "城西商场", "cxsc", 1500);
  ASSERT_TRUE(tarvin::WriteIniValue(Path("tzrb.ini"), "", "商品单据", "单据编号", "真"));  // as the first run
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k收货款);
  w.单位名称框.SetListIndex(0);
  w.组合框6.SetListIndex(0);
  w.实际发生金额.SetText("1,2OO");  // letters O for zeros
  AnswerBox();
  w.FinanceReceiptText();
  EXPECT_EQ(Boxes().back(), (Box{"金额：金额格式错误，请重新输入", 32}));
  EXPECT_TRUE(w.实际发生金额.HasFocus());
  EXPECT_EQ(w.对账信息框.Text(), "");
  AnswerBox();
  w.FinanceSaveDispatch();
  EXPECT_EQ(Boxes().back(), (Box{"金额：金额格式错误，请重新输入", 32}));
  EXPECT_EQ(Count(paths.year_table), 0);
  w.实际发生金额.SetText("1,200.005");
  AnswerBox();
  w.FinanceSaveDispatch();
  EXPECT_EQ(Boxes().back(), (Box{"金额：金额最多两位小数，请重新输入", 32}));
  EXPECT_EQ(Count(paths.year_table), 0);
  // "1,200" was booked as 1 (the balance 1500 became 1499) beside a receipt that said ￥1,200.
  w.实际发生金额.SetText("1,200");
  w.FinanceReceiptText();
  EXPECT_EQ(w.累计对账框.Text(), "300");
  EXPECT_NE(w.对账信息框.Text().find("壹仟贰佰元整。(小写)：￥1200元"), std::string::npos);
  AnswerBox();
  w.FinanceSaveDispatch();
  EXPECT_EQ(Boxes().back(), (Box{"保存成功", 0}));
  EXPECT_EQ(FieldOf(Customers(), 1, "挂账金额"), "300");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FinanceWindowTest, TheAttachmentCountIsAWholeNumberFromZero) {
  // "abc" went into the printed document with 保存成功.
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k日常报销);
  int serial = 0;
  const auto save = [&](const std::string& attachments) {
    w.单位名称框.SetText("办公费");
    w.实际发生金额.SetText("40");
    w.单据编号框.SetText("TX" + std::to_string(++serial));
    w.附件框.SetText(attachments);
    AnswerBox();
    w.FinanceSaveDispatch();
  };
  for (const testing_support::TypedInput& input : testing_support::kTypedInputs) {
    SCOPED_TRACE(input.text);
    const int before = Count(paths.year_table);
    save(input.text);
    if (!input.whole) {
      EXPECT_EQ(Boxes().back().text.rfind("附件：", 0), 0u) << Boxes().back().text;
      EXPECT_TRUE(w.附件框.HasFocus());
      EXPECT_EQ(Count(paths.year_table), before);
      continue;
    }
    ASSERT_EQ(Boxes().back(), (Box{"保存成功", 0}));
    ASSERT_EQ(Count(paths.year_table), before + 1);
    const std::vector<std::string> items = rt::Split(FieldOf(paths.year_table, before + 1, "综合"), "$");
    ASSERT_GE(items.size(), 9u);
    EXPECT_EQ(items[8], rt::NumberToText(*input.whole));
  }
  for (const char* refused : {"-1", "2.5", "0,125"}) {
    SCOPED_TRACE(refused);
    save(refused);
    EXPECT_EQ(Boxes().back().text.rfind("附件：", 0), 0u);
  }
  save("");
  EXPECT_EQ(Boxes().back(), (Box{"保存成功", 0})) << "a blank count is no attachment";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FinanceWindowTest, AFailedBackupShowsTheFinanceBoxWhichEscCloses) {
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k日常报销);
  w.单位名称框.SetText("办公费");
  w.实际发生金额.SetText("40");
  w.单据编号框.SetText("TX1");
  const TableTexts year = Texts(paths.year_table);
  const TableTexts pz = Texts(Vouchers());
  AnswerBox();  // 数据备份失败
  bool escaped = false;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop&) -> std::optional<int> {
    tarvin::ui::MessageBoxState& box = *finance_ui.Ui().message_boxes.back();
    EXPECT_EQ(box.label.SetText(), "保存失败");
    EXPECT_FALSE(rt::IsWindowEnabled(w.Handle())) << "the window waits for its box";
    rt::test::KeyPress(box.window, rt::VK_ESCAPE);
    escaped = true;
    return std::nullopt;
  });
  // The box's own loop runs on after its window is gone, until the quit message Esc posted.
  script.Expect(rt::ModalKind::kMessageLoop,
                [](const rt::ModalLoop&) -> std::optional<int> { return std::nullopt; });
  w.FinanceSaveDispatch(
      [](tarvin::FinanceSaveEvent event) { return event != tarvin::FinanceSaveEvent::kCopy; });
  EXPECT_TRUE(escaped);
  EXPECT_EQ(Boxes().front(), (Box{"数据备份失败：无法复制文件 " + paths.year_table + "（磁盘空间不足）", 0}));
  EXPECT_EQ(Texts(paths.year_table), year);
  EXPECT_EQ(Texts(Vouchers()), pz);
  EXPECT_EQ(rt::BusyCursorDepth(), 0);
  EXPECT_TRUE(surprises.empty()) << surprises.front();
}

// A year whose table is not there yet and cannot be made (the disk refuses it): one box names the
// table and why before 保存失败, and nothing is written.
TEST_F(FinanceWindowTest, AYearTableThatCannotBeMadeIsNamedAndNothingIsWritten) {
  rt::RemoveFile(paths.year_table);
  FinanceDocWindow& w = Open(FinanceDocMode::kBusiness, 1);  // 数据库尚未建立1
  ChooseType(w, fin_type::k日常报销);
  w.单位名称框.SetText("办公费");
  w.实际发生金额.SetText("40");
  w.单据编号框.SetText("TX1");
  const TableTexts pz = Texts(Vouchers());
  const std::size_t before = Boxes().size();
  AnswerBox();
  {
    const testing_support::FileSizeLimit full(1024);
    w.FinanceSaveDispatch();
  }
  ASSERT_EQ(Boxes().size(), before + 1);
  const Box said = Boxes().back();
  EXPECT_EQ(said.text.rfind("无法写入 " + tarvin::ShownFileName(paths.year_table) + "（", 0), 0u)
      << said.text;
  EXPECT_TRUE(said.text.ends_with("），保存失败")) << said.text;
  EXPECT_EQ(said.icon, rt::kBoxCritical);
  EXPECT_FALSE(rt::FileExists(paths.year_table));
  EXPECT_EQ(Texts(Vouchers()), pz);
  EXPECT_EQ(rt::BusyCursorDepth(), 0);
  EXPECT_TRUE(surprises.empty());
}

// A supplier renamed in its own window while this one stays open: choosing it from the list loads
// it by its code, so the document carries the name it is stored under and the save goes through.
TEST_F(FinanceWindowTest, APartyRenamedSinceTheLoadIsBookedUnderItsNewName) {
  tarvin::RegisterReconciliationKeyHolders(context.key_holders);
  tarvin::RegisterPartyKeyHolders(context.key_holders);
  tarvin::RegisterAccountingKeyHolders(context.key_holders);
  tarvin::RegisterFinanceKeyHolders(context.key_holders);
  AddParty(Suppliers(), "G001", "红星鞋厂", "hxxc", 1200);
  FinanceDocWindow& w = Open();
  tarvin::PartyTexts loaded;
  std::size_t name = 0;
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Suppliers(), ""));
    ASSERT_TRUE(table.Goto(1));
    loaded = tarvin::ReadPartyTexts(table);
    while (table.Fields()[name].name != "单位名称") ++name;
  }
  tarvin::PartyTexts edited = loaded;
  edited[name] = "红星鞋业";
  const tarvin::PartyResult renamed =
      tarvin::PartyModify(tarvin::CustomerModule(context), tarvin::PartyKind::kSuppliers, loaded, edited);
  ASSERT_EQ(renamed.outcome, tarvin::PartyOutcome::kDone);
  ChooseType(w, fin_type::k付货款);
  w.单位名称框.SetListIndex(0);
  EXPECT_EQ(w.单位编号框.Text(), "G001");
  EXPECT_EQ(w.单位名称框.Text(), "红星鞋业");
  w.实际发生金额.SetText("500");
  w.单据编号框.SetText("FH080305t1");
  AnswerBox();
  w.FinanceSaveDispatch();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"保存成功", 0}}));
  EXPECT_EQ(FieldOf(Suppliers(), 1, "挂账金额"), "700");
  EXPECT_EQ(FieldOf(paths.year_table, 1, "单位名"), "红星鞋业");
}

// Two settlements of one loan entered one after the other, the second without choosing the staff
// member again: the check weighs the loan as stored now, not the one shown when he was chosen.
TEST_F(FinanceWindowTest, ASecondSettlementIsCheckedAgainstTheLoanLeftByTheFirst) {
  AddParty(Receivables(), "Y001", "王五", "ww", 100);
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k借款报销);
  ASSERT_GT(w.费用明细科目框.Count(), 0);
  w.费用明细科目框.SetListIndex(0);
  w.单位名称框.SetListIndex(0);
  EXPECT_EQ(w.上次金额框.Text(), "100");
  w.资金平衡框.SetListIndex(0);
  w.实际发生金额.SetText("40");
  w.费用金额框.SetText("60");
  for (const char* number : {"TJ1", "TJ2"}) {
    w.单据编号框.SetText(number);
    AnswerBox();
    w.FinanceSaveDispatch();
  }
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"保存成功", 0}, {"资金平衡选择错误", 0}}));
  EXPECT_EQ(FieldOf(Receivables(), 1, "挂账金额"), "0");
  EXPECT_EQ(Count(paths.year_table), 1);
}

// 开单 made its text for the amount and balance of that moment; the save stores what it books.
TEST_F(FinanceWindowTest, TheStoredTextSaysTheAmountAndBalanceBooked) {
  AddParty(Customers(), "K001", "城西商场", "cxsc", 1500);
  AddParty(Receivables(), "Y001", "王五", "ww", 100);
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k收货款);
  w.单位名称框.SetListIndex(0);
  w.组合框6.SetListIndex(0);
  w.单据编号框.SetText("SH080305t1");
  w.实际发生金额.SetText("1200");
  w.FinanceReceiptText();
  w.实际发生金额.SetText("1000");  // corrected after 开单
  AnswerBox();
  w.FinanceSaveDispatch();
  EXPECT_EQ(FieldOf(Customers(), 1, "挂账金额"), "500");
  const std::string receipt = FieldOf(paths.year_table, 1, "内容");
  EXPECT_NE(receipt.find("(小写)：￥1000元。"), std::string::npos) << receipt;
  EXPECT_NE(receipt.find("累计对账余额：500元。"), std::string::npos) << receipt;
  EXPECT_EQ(receipt, w.对账信息框.Text());

  ChooseType(w, fin_type::k借款报销);
  w.费用明细科目框.SetListIndex(0);
  w.单位名称框.SetListIndex(0);
  w.资金平衡框.SetListIndex(0);
  w.单据编号框.SetText("TJ080305t2");
  w.实际发生金额.SetText("40");
  w.费用金额框.SetText("50");
  w.FinanceReceiptText();
  w.费用金额框.SetText("60");
  AnswerBox();
  w.FinanceSaveDispatch();
  EXPECT_EQ(FieldOf(Receivables(), 1, "挂账金额"), "0");
  const std::string claim = FieldOf(paths.year_table, 2, "内容");
  EXPECT_NE(claim.find("￥60元。归还现金40元。"), std::string::npos) << claim;
  EXPECT_NE(claim.find("尚有余额：0。"), std::string::npos) << claim;
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"保存成功", 0}, {"保存成功", 0}}));
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
}  // namespace finance_test
