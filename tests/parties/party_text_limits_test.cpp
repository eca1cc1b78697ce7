// Every party, region and card box refuses a text longer than its field, naming the limit, and
// writes nothing: the engine would cut it, and two parties could then share a stored name.
#include <gtest/gtest.h>

#include <functional>

#include "core/text_limits.h"
#include "parties/card_windows.h"
#include "parties/customer_editor_window.h"
#include "parties/customer_hub_window.h"
#include "parties/other_receivable_window.h"
#include "parties/region_window.h"
#include "parties/supplier_window.h"
#include "parties_fixture.h"
#include "runtime/grid/grid.h"
#include "runtime/win/testing/win_testing.h"

namespace {

using tarvin::CustomerEditorWindow;

// `bytes` + 1 bytes whose last character straddles the limit.
std::string OneByteTooLong(int bytes) { return std::string(static_cast<std::size_t>(bytes - 1), 'a') + "中"; }
// One byte per digit, so Digits(21) is 21 bytes, one past a 20-byte field, and still reads as a
// number: the number and balance boxes are tried for length alone.
std::string Digits(int count) { return std::string(static_cast<std::size_t>(count), '9'); }

// Each helper opens its window, enters one overlong text and runs the window's own save, with the
// answers to its boxes queued beforehand. The helpers check no message themselves; the loop over
// the cases does that.
class PartyTextLimitsTest : public parties_test::PartiesFixture {
 protected:
  // 李明 is the only customer, so he is row 1 of the hub's grid, where CustomerCell puts the cursor.
  // 城东 is likewise the row that RegionName tries to rename.
  void SetUp() override {
    AddLevel("普通", 1.0, "否");
    AddRegion(10001, "城东");
    context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 1, 1}};
    AddCustomer({"800001", "李明", "", "普通"});
  }
  // Queues the answer to one message box. It has to come before the call that shows the box,
  // because that call does not return until the box is answered.
  void ExpectBox(int answer = rt::kAnswerOk) { script.Answer(rt::ModalKind::kMessageLoop, answer); }
  // Every table a refused write could have touched.
  std::vector<parties_test::TableTexts> All() const {
    // The order is fixed, so two results compare with ==, and a refusal in one window that wrote
    // to another window's table shows as well.
    return {Texts(Customers()), Texts(module.SupplierTable()), Texts(module.OtherReceivableTable()),
            Texts(module.RegionTable()), Texts(Accounts())};
  }

  // The customer editor on 李明: the text into the field's cell, then 修改.
  void CustomerCell(int field, const std::string& text) {
    module.OpenCustomerModule(1);
    tarvin::CustomerHubWindow& hub = *module.Hub();
    rt::GridMoveCursor(hub.Grid(), 1, 0);
    // The hub's Modify runs an editor of its own in a modal loop. This closes it by a posted
    // message, which that loop handles itself, so that Modify returns.
    script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
      rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
      return std::nullopt;
    });
    hub.Modify();
    // A second editor on the same hub, held by the test so that its cells can be filled directly.
    CustomerEditorWindow editor(hub);
    // A failed ASSERT leaves only this helper, not the test: the case goes on to the checks in the
    // loop.
    ASSERT_TRUE(editor.Create());
    rt::GridSetCellText(editor.上表格.Grid(), CustomerEditorWindow::RowOf(field),
                        CustomerEditorWindow::ColumnOf(field), text);
    // Saving brings two boxes here. The loop reads the last one, so the refusal has to be the
    // second.
    ExpectBox();
    ExpectBox();
    editor.Modify();
  }
  // A new supplier or other receivable: the text into one box, 保存.
  template <typename Window>
  void PartyBox(Window& window, rt::EditBox Window::*box, const std::string& text) {
    window.NewEntry();
    // Set before the box under test: when that box is the name itself, the long text replaces 新户.
    window.名称编辑框11.SetText("新户");
    (window.*box).SetText(text);
    ExpectBox();
    window.Add();
  }
  void SupplierBox(rt::EditBox tarvin::SupplierWindow::*box, const std::string& text) {
    module.OpenCustomerModule(2);
    PartyBox(*module.Suppliers(), box, text);
  }
  void OtherBox(rt::EditBox tarvin::OtherReceivableWindow::*box, const std::string& text) {
    module.OpenCustomerModule(3);
    PartyBox(*module.OtherReceivables(), box, text);
  }
  // Tries the name both in adding and in renaming. The loop reads only the second refusal; the
  // first is held by the unchanged tables and by the count of unused answers at the end.
  void RegionName(const std::string& text) {
    tarvin::RegionWindow window(module, 0);
    ASSERT_TRUE(window.Create());
    window.New();
    window.名称框.SetText(text);
    ExpectBox();
    window.Add();
    rt::GridMoveCursor(window.Grid(), 1, 0);  // 城东 renamed
    window.名称框.SetText(text);
    ExpectBox();
    window.Modify();
  }
  // A card for 李明 with one box's text replaced.
  void CardBox(rt::EditBox tarvin::CardWindow::*box, const std::string& text) {
    tarvin::CardWindow window(module, 0);
    ASSERT_TRUE(window.Create());
    // Fills every box with an acceptable value first, so the one replaced next is the only reason
    // to refuse. A customer number of 21 nines belongs to nobody, yet the message expected is the
    // one about length.
    parties_test::EnterCard(window, {"800001", "K001", "李明", "1", "10"});
    (window.*box).SetText(text);
    ExpectBox();
    window.Open();
  }
};

TEST_F(PartyTextLimitsTest, EveryBoxRefusesATextLongerThanItsFieldNamingTheLimit) {
  using S = tarvin::SupplierWindow;
  using O = tarvin::OtherReceivableWindow;
  using C = tarvin::CardWindow;
  // The entries are stored as functions, so nothing is typed until the loop runs them, after the
  // tables have been read.
  const struct {
    const char* box;
    std::function<void()> enter;
    const char* message;
  } cases[] = {
      {"customer number", [&] { CustomerCell(1, OneByteTooLong(20)); }, "编号不能超过20个字节，请修改"},
      {"customer name", [&] { CustomerCell(2, OneByteTooLong(50)); }, "名称不能超过50个字节，请修改"},
      {"customer contact", [&] { CustomerCell(3, OneByteTooLong(20)); }, "联系人不能超过20个字节，请修改"},
      {"customer last document", [&] { CustomerCell(5, OneByteTooLong(40)); },
       "上次单据号不能超过40个字节，请修改"},
      {"customer card number", [&] { CustomerCell(6, OneByteTooLong(30)); },
       "储值卡号不能超过30个字节，请修改"},
      {"customer address", [&] { CustomerCell(7, OneByteTooLong(80)); }, "单位地址不能超过80个字节，请修改"},
      {"customer telephone", [&] { CustomerCell(10, OneByteTooLong(30)); },
       "联系电话不能超过30个字节，请修改"},
      {"customer quick code", [&] { CustomerCell(14, OneByteTooLong(30)); },
       "快捷方式不能超过30个字节，请修改"},
      {"supplier number", [&] { SupplierBox(&S::编号编辑框11, Digits(21)); }, "编号不能超过20个字节，请修改"},
      {"supplier name", [&] { SupplierBox(&S::名称编辑框11, OneByteTooLong(50)); },
       "名称不能超过50个字节，请修改"},
      {"supplier quick code", [&] { SupplierBox(&S::快捷编辑框11, OneByteTooLong(30)); },
       "快捷方式不能超过30个字节，请修改"},
      {"supplier contact", [&] { SupplierBox(&S::人编辑框11, OneByteTooLong(20)); },
       "联系人不能超过20个字节，请修改"},
      {"supplier telephone", [&] { SupplierBox(&S::电话编辑框11, OneByteTooLong(30)); },
       "联系电话不能超过30个字节，请修改"},
      {"supplier balance", [&] { SupplierBox(&S::账款编辑框11, Digits(21)); },
       "挂账金额不能超过20个字节，请修改"},
      {"supplier address", [&] { SupplierBox(&S::地址编辑框11, OneByteTooLong(80)); },
       "单位地址不能超过80个字节，请修改"},
      {"other number", [&] { OtherBox(&O::编号编辑框11, Digits(21)); }, "编号不能超过20个字节，请修改"},
      {"other name", [&] { OtherBox(&O::名称编辑框11, OneByteTooLong(50)); }, "名称不能超过50个字节，请修改"},
      {"other telephone", [&] { OtherBox(&O::电话编辑框11, OneByteTooLong(30)); },
       "联系电话不能超过30个字节，请修改"},
      {"other quick code", [&] { OtherBox(&O::快捷编辑框11, OneByteTooLong(30)); },
       "快捷方式不能超过30个字节，请修改"},
      {"other balance", [&] { OtherBox(&O::账款编辑框11, Digits(21)); }, "挂账金额不能超过20个字节，请修改"},
      {"region name", [&] { RegionName(OneByteTooLong(30)); }, "名称不能超过30个字节，请修改"},
      {"card customer number", [&] { CardBox(&C::储值编号框, Digits(21)); }, "编号不能超过20个字节，请修改"},
      {"card number", [&] { CardBox(&C::储值卡号框, OneByteTooLong(30)); }, "卡号不能超过30个字节，请修改"},
      {"card holder", [&] { CardBox(&C::储值卡人框, OneByteTooLong(50)); }, "持卡人不能超过50个字节，请修改"},
  };
  const auto before = All();
  for (const auto& c : cases) {
    // The script keeps the boxes of earlier cases too. Without this count, a case that showed
    // nothing would be judged by the text of the case before it, or back() would run on an empty
    // list.
    const std::size_t seen = script.Seen().size();
    c.enter();
    const std::vector<std::string> boxes = parties_test::BoxTexts(script);
    ASSERT_GT(boxes.size(), seen) << c.box;
    EXPECT_EQ(boxes.back(), c.message) << c.box;
    // Compared with the one reading taken before the loop, so a write in one case fails the later
    // cases as well: the first box named is the one to look at.
    EXPECT_EQ(All(), before) << c.box;
  }
  // No answer left over means that each expected box did appear, including the first of the two in
  // the customer and region cases.
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(surprises.empty());
}

// The limit is inclusive: 48 letters and a two-byte character make 50 bytes and are accepted, and
// one more letter makes 51 and is refused. This calls CustomerAdd directly, with no window
// between.
TEST_F(PartyTextLimitsTest, ANameThatFillsItsFieldIsStoredWholeAndALongerOneSharingItIsRefused) {
  const std::string full = std::string(48, 'a') + "中";  // 50 bytes
  tarvin::CustomerTexts edited = parties_test::CustomerOf({"800002", full, "", "普通"});
  ASSERT_EQ(tarvin::CustomerAdd(module, edited, {"1", "否"}).outcome, tarvin::CustomerOutcome::kDone);
  // Row 2, since 李明 holds row 1.
  EXPECT_EQ(FieldOf(Customers(), 2, "单位名称"), full);
  // Cut to 50 bytes this one would be stored as the other's name.
  edited = parties_test::CustomerOf({"800003", full + "b", "", "普通"});
  const tarvin::CustomerResult result = tarvin::CustomerAdd(module, edited, {"1", "否"});
  // The first 50 bytes equal the stored name, but the whole text does not, so the refusal has to
  // be for length.
  EXPECT_EQ(result.outcome, tarvin::CustomerOutcome::kTooLong);
  EXPECT_EQ(tarvin::MessageOf(result, tarvin::CustomerOperation::kAdd).text, "名称不能超过50个字节，请修改");
  // The header row, 李明 and 800002; 800003 left no row.
  EXPECT_EQ(Texts(Customers()).size(), 3u);
}

}  // namespace
