// The preferences window's controls, their places and events, and its opening by the document
// window.
#include "documents/settings/doc_preferences.h"

#include "core/document_tables.h"
#include "core/entry_fields.h"
#include "core/settings_options.h"
#include "documents/settings/document_settings.h"
#include "documents/window/document_window.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// Shared place of the save buttons. The user information and receipt pages take only the x and use
// y 356, since their group boxes reach down to 16 + 330 = 346.
constexpr int kPageSaveX = 660;
constexpr int kPageSaveY = 360;

}  // namespace

// Ties each zovo.ini key of this window to the control that holds it, the button that saves it and
// the print or window that reads it. Controls and buttons are given as plain texts equal to the
// names passed to Create, so the compiler does not notice a rename made in only one of the two
// places.
void RegisterDocPreferencesOptions(SettingsOptionRegistry& registry) {
  const auto option = [&](const char* section, std::string key, std::string control, const char* save,
                          std::string value, const char* reader, const char* given = "") {
    // The key, control and value are taken as strings and moved on because some are put together
    // in the loops below; the remaining texts are literals or pointers to them.
    registry.Declare({"打印设置", "zovo.ini", section, std::move(key), std::move(control), save,
                      std::move(value), reader, given});
  };
  constexpr const char* kPrint = "商品单据 打印";
  constexpr const char* kHint = "商品单据 对账提示";
  // The two other choices of the layout page share this key; LayoutForPaging turns its value into
  // the layout.
  option("商品单据设置", "分页方式", "页分割2单", "打印设置按钮", "", kPrint);
  option("商品单据设置", "信息标题", "对账标题框", "对账信息按钮", "尊敬的客户：", kHint);
  option("商品单据设置", "上次单号", "上次编号选择框", "对账信息按钮", "", kHint);
  option("商品单据设置", "上次余额", "往来余额选择框", "对账信息按钮", "", kHint);
  option("商品单据设置", "本次余额", "目前余额选择框", "对账信息按钮", "", kHint);
  // The shop's details print in the layouts of two documents a sheet and of one running on.
  option("用户信息", "用户有", "宣传框", "对账信息按钮1", "", kPrint, "页分割2单=");
  option("用户信息", "用户名", "用户宣传框", "对账信息按钮1", "春装到店", kPrint, "页分割2单=");
  // The receipt: its paper and margins, and what it prints.
  constexpr const char* kPaper = "小票 纸张";
  constexpr const char* kReceipt = "小票 内容";
  option("小票", "纸张", "小票纸张", "小票设置按钮", "0", kPaper);
  option("小票", "方向", "小票方向", "小票设置按钮", "0", kPaper);
  // Width and height are declared under paper 3 because ReceiptPaperOf ignores them for the other
  // papers.
  option("小票", "宽度", "小票宽", "小票设置按钮", "1800", kPaper, "小票纸张=3");
  option("小票", "高度", "小票高", "小票设置按钮", "2500", kPaper, "小票纸张=3");
  for (const char* key : {"上", "下", "左", "右"})
    option("小票", key, std::string("小票") + key, "小票设置按钮", "80", kPaper);
  option("小票", "标题", "小票标题", "小票设置按钮", "本店小票", kReceipt);
  option("小票", "页脚1", "小票页脚1", "小票设置按钮", "欢迎再来", kReceipt);
  option("小票", "页脚2", "小票页脚2", "小票设置按钮", "谢谢", kReceipt);
  option("小票", "分数", "小票分数", "小票设置按钮", "2", kReceipt);
  // The printed items share one list control, so an item is named by its place in kReceiptItems
  // and not by a control of its own.
  for (std::size_t i = 0; i < kReceiptItems.size(); ++i)
    option("小票", std::string(kReceiptItems[i]), "小票项目", "小票设置按钮",
           rt::IntToText(static_cast<int>(i)), kReceipt);
  // A name box takes the key pressed in it: "按键:36" is Home.
  option("商品单据快捷", "物流名", "名框3", "快捷设置按钮", "按键:36", "商品单据 快捷键说明");
  // The name key and the number key of a shortcut both belong to one box, so a single key press
  // has to supply both.
  option("商品单据快捷", "物流数", "名框3", "快捷设置按钮", "按键:36", "商品单据 热键");
  // Boxes 1 to 8 belong to the document window and 9 to 16 to the goods detail window, so 名框9 is
  // the first of the second group.
  option("商品单据快捷", "明细名", "名框9", "快捷设置按钮", "按键:36", "商品明细 快捷键说明");
  option("商品单据快捷", "明细数", "名框9", "快捷设置按钮", "按键:36", "商品明细 热键");
  // The number before "=" is the grid column: 0 holds the discount's name and 1 its rate, as
  // CreateDiscountPage and DeclareEntryFields set them up.
  option("折扣", "名称", "高级表格3", "快捷设置按钮1", "0=九八折", "商品单据 常用折扣");
  option("折扣", "折扣", "高级表格3", "快捷设置按钮1", "1=0.98", "商品单据 常用折扣");
  option("编号显示方式", "编号显示", "单选框1", "对账信息按钮3", "", "商品单据 首列");
  option("明细条码方式", "条码显示", "条码框1", "对账信息按钮3", "", "商品明细 快捷框");
  option("明细详情方式", "详情显示", "详情框2", "对账信息按钮3", "", "商品明细 描述框");
  option("详情图片方式", "详情", "只图片框", "对账信息按钮3", "", "商品明细 详情图片");
  option("详情图片方式", "图形", "长方框", "对账信息按钮3", "", "商品明细 详情图片", "只图片框=");
  // The box shows its own name only when it shows one of the values.
  option("审核栏", "编号", "组合框1", "对账信息按钮2", "3", kPrint, "编辑框1=复核");
  // Number and name depend on each other, so each is declared with the other given. Choice 3 is
  // 客户级别; for code "3" and the name 复核, AuditBoxText prints "复核：" followed by the customer's
  // level.
  option("审核栏", "名称", "编辑框1", "对账信息按钮2", "复核", kPrint, "组合框1=3");
}

// The event handlers hold this object's address, so the window must not outlive it. Destroying it
// in the destructor's body comes before the controls and other members are torn down.
DocPreferences::~DocPreferences() { 打印设置.Destroy(); }

bool DocPreferences::Open() {
  // The handler is bound before Create so that the created event finds it. Inside, the order
  // matters: events are bound to controls that exist, and the stored values are loaded into them
  // last.
  打印设置.On(rt::Event::kCreated, [this] {
    CreateControls();
    BindEvents();
    LoadDocPreferences();
  });
  打印设置.On(rt::Event::kDestroyed, [this] { CloseDocPreferences(); });
  rt::FormOptions options;
  options.width = 800;
  options.height = 449;
  options.border = rt::FormBorder::kFixed;
  options.max_button = false;
  // On false no window was made, and OpenDocPreferences drops the object.
  if (!打印设置.Create("打印设置", "打印设置", options)) return false;
  打印设置.Show();
  return true;
}

// Builds the tabs first, because each page function asks for its page's handle as the parent of
// its controls. The captions' order has to agree with the pref_page numbers; a tab inserted in the
// middle without changing those numbers would put controls on the wrong page.
void DocPreferences::CreateControls() {
  高级选择夹1.Create(打印设置.Handle(), "高级选择夹1", 0, 0, 800, 449);
  for (const char* caption :
       {"打印页面", "对账信息", "用户信息", "小票打印", "快捷方式", "常用折扣表", "显示布局", "其他"})
    高级选择夹1.AddTab(caption);
  CreateLayoutAndHintPages();
  CreateUserInfoPage();
  CreateReceiptPage();
  CreateHotKeyPage();
  CreateDiscountPage();
  CreateDisplayPage();
  CreateOtherPage();
  小票隐藏编辑框.Create(打印设置.Handle(), "小票隐藏编辑框", 0, 0, 40, 20);
  小票隐藏编辑框.SetVisible(false);
  // This comes last since it works on the boxes and the discount grid made by the page functions
  // above.
  DeclareEntryFields();
}

// Declares what each entry box feeds. Most boxes go to an ini setting, a figure or a key and so
// are marked as having no table field; the reconciliation title is the exception, being both a
// setting and part of a stored document.
void DocPreferences::DeclareEntryFields() {
  for (rt::EditBox* box : {&小票标题, &小票页脚1, &小票页脚2, &编辑框1, &小票隐藏编辑框})
    MarkFieldless(*box, kIniSetting);
  // The title leads the reconciliation hint, which checkout stores as an item of the document's 综合.
  const rt::FieldDeclaration title = FieldlessGoingTo(
      kIniSetting, "信息标题", GoesTo({DocumentHeaderSchemaPath(), DocumentHeaderFields(), "综合"}));
  // The limit comes from the declaration built on the header's 综合 field, so the box takes its
  // length from where the text ends up and not from a number written here.
  对账标题框.SetMaxLength(title.Limit());
  对账标题框.SetFieldBinding(title);
  for (rt::EditBox* box : UserTexts()) MarkFieldless(*box, kIniSetting);
  for (rt::EditBox* box : {&小票分数, &小票宽, &小票高, &小票上, &小票下, &小票左, &小票右})
    MarkFieldless(*box, kFigureBox);
  for (rt::EditBox& box : 名框) MarkFieldless(box, "a hot key, caught as it is pressed");
  // Column 0 is the discount's name, a free text; column 1 is its rate, a figure.
  MarkColumnFieldless(高级表格3, 0, kIniSetting);
  MarkColumnFieldless(高级表格3, 1, kFigureBox);
}

void DocPreferences::CreateLayoutAndHintPages() {
  const rt::HWND layout = 高级选择夹1.PageHandle(pref_page::kLayout);
  分组框5.Create(layout, "分组框5", 16, 16, 760, 320, "单据打印格式");
  // The three choices stand for the three layouts and have one group box as their parent, while
  // the save button sits on the page itself.
  页分割2单.Create(分组框5.Handle(), "页分割2单", 24, 40, 200, 24, "每页2单");
  每页3单.Create(分组框5.Handle(), "每页3单", 24, 80, 200, 24, "每页3单");
  整单单选框.Create(分组框5.Handle(), "整单单选框", 24, 120, 200, 24, "整页连续");
  打印设置按钮.Create(layout, "打印设置按钮", kPageSaveX, kPageSaveY, 100, 28, "保存设置");

  const rt::HWND hint = 高级选择夹1.PageHandle(pref_page::kHint);
  分组框6.Create(hint, "分组框6", 16, 16, 760, 320, "对账信息");
  const rt::HWND g = 分组框6.Handle();
  // No print reads a switch or a font for the hint (it prints in the layout's own font wherever the
  // layout has it), so neither is offered.
  captions_.Add(g, 24, 112, 120, "信息标题");
  对账标题框.Create(g, "对账标题框", 150, 110, 400, 24);
  captions_.Add(g, 24, 152, 120, "上次单据编号");
  上次编号选择框.Create(g, "上次编号选择框", 150, 150, 80, 24, "是");
  captions_.Add(g, 24, 192, 120, "上次往来余额");
  往来余额选择框.Create(g, "往来余额选择框", 150, 190, 80, 24, "是");
  captions_.Add(g, 24, 232, 120, "目前往来余额");
  目前余额选择框.Create(g, "目前余额选择框", 150, 230, 80, 24, "是");
  对账信息按钮.Create(hint, "对账信息按钮", kPageSaveX, kPageSaveY, 100, 28, "保存设置");
}

// The order is a contract: place i here, place i in UserTexts and item i + 1 in UserInfoText mean
// the same detail. The phone, for example, is place 4 here and item 5 there. Moving one entry
// alone would pair a switch with another detail's text.
std::array<rt::CheckBox*, 10> DocPreferences::UserFlags() {
  return {&用户信息选择框, &用户名框,   &用户地址框, &用户网址框, &用户电话框,
          &用户手机框,     &用户传真框, &用户邮箱框, &用户QQ框,   &宣传框};
}

// The first box holds the font and is no printed detail: UserInfoText reads flag 1 as the switch
// for the whole block and skips text 1.
std::array<rt::EditBox*, 10> DocPreferences::UserTexts() {
  return {&用户字体框,   &用户名文框,   &用户地址文框, &用户网址文框, &用户电话文框,
          &用户手机文框, &用户传真文框, &用户邮箱文框, &用户qq文框,   &用户宣传框};
}

void DocPreferences::CreateUserInfoPage() {
  const rt::HWND page = 高级选择夹1.PageHandle(pref_page::kUserInfo);
  分组框7.Create(page, "分组框7", 16, 16, 760, 330, "用户信息");
  // The names and captions are matched to the controls by position, so these lists must keep the
  // order of UserFlags and UserTexts.
  static constexpr const char* kFlagNames[] = {"用户信息选择框", "用户名框",   "用户地址框", "用户网址框",
                                               "用户电话框",     "用户手机框", "用户传真框", "用户邮箱框",
                                               "用户QQ框",       "宣传框"};
  static constexpr const char* kFlagCaptions[] = {"打印用户信息", "名称", "地址", "网址",   "电话",
                                                  "手机",         "传真", "邮箱", "MSN/QQ", "宣传语"};
  static constexpr const char* kTextNames[] = {"用户字体框",   "用户名文框",   "用户地址文框", "用户网址文框",
                                               "用户电话文框", "用户手机文框", "用户传真文框", "用户邮箱文框",
                                               "用户qq文框",   "用户宣传框"};
  const std::array<rt::CheckBox*, 10> flags = UserFlags();
  const std::array<rt::EditBox*, 10> texts = UserTexts();
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const int y = 24 + static_cast<int>(i) * 30;
    flags[i]->Create(分组框7.Handle(), kFlagNames[i], 24, y, 130, 24, kFlagCaptions[i]);
    // The font box is shorter than the others: it ends at 160 + 200 = 360 and leaves room for the
    // font button at 366.
    texts[i]->Create(分组框7.Handle(), kTextNames[i], 160, y, i == 0 ? 200 : 560, 24);
  }
  按钮1.Create(分组框7.Handle(), "按钮1", 366, 24, 30, 24, "》");
  对账信息按钮1.Create(page, "对账信息按钮1", kPageSaveX, 356, 100, 28, "保存设置");
}

void DocPreferences::CreateReceiptPage() {
  const rt::HWND page = 高级选择夹1.PageHandle(pref_page::kReceipt);
  分组框8.Create(page, "分组框8", 16, 16, 760, 330, "小票设置");
  const rt::HWND g = 分组框8.Handle();
  captions_.Add(g, 24, 28, 70, "打印标题");
  小票标题.Create(g, "小票标题", 100, 26, 220, 24);
  captions_.Add(g, 24, 64, 70, "打印方向");
  小票方向.Create(g, "小票方向", 100, 62, 100, 24);
  // The order carries meaning: entry 0 is 横向, which matches ReadReceiptSettings taking 方向 "0" as
  // landscape.
  小票方向.SetItems({"横向", "纵向"});
  captions_.Add(g, 24, 100, 70, "打印份数");
  小票分数.Create(g, "小票分数", 100, 98, 100, 24, {}, {.kind = rt::EditKind::kWholeNumber});
  captions_.Add(g, 24, 136, 70, "页脚1、");
  小票页脚1.Create(g, "小票页脚1", 100, 134, 220, 24);
  captions_.Add(g, 24, 172, 70, "页脚2、");
  小票页脚2.Create(g, "小票页脚2", 100, 170, 220, 24);
  captions_.Add(g, 24, 208, 70, "纸张");
  小票纸张.Create(g, "小票纸张", 100, 206, 160, 24);
  // The places 0 to 3 are the paper values ReceiptPaperOf tests for, and the chosen event below
  // relies on 自定义 being 3. A new paper therefore cannot be put in between without changing both.
  小票纸张.SetItems({"A4 210*297mm", "A5 148*210mm", "12cm帐单", "自定义"});
  // Width, height, the four margins and their captions are all children of this panel, so showing
  // or hiding it acts on the whole set.
  图片框2.Create(g, "图片框2", 24, 240, 340, 80);
  const rt::HWND size = 图片框2.Handle();
  const std::array<std::pair<rt::EditBox*, const char*>, 6> boxes = {{{&小票宽, "小票宽"},
                                                                      {&小票高, "小票高"},
                                                                      {&小票上, "小票上"},
                                                                      {&小票下, "小票下"},
                                                                      {&小票左, "小票左"},
                                                                      {&小票右, "小票右"}}};
  static constexpr const char* kCaptions[] = {"宽度", "高度", "上", "下", "左", "右"};
  // Six boxes in two rows of three: 左 has i = 4, so its column is 1 and its row is 1, which gives
  // x = 4 + 112 = 116 and y = 4 + 36 = 40.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const int x = 4 + static_cast<int>(i % 3) * 112;
    const int y = 4 + static_cast<int>(i / 3) * 36;
    captions_.Add(size, x, y + 2, 36, kCaptions[i]);
    boxes[i].first->Create(size, boxes[i].second, x + 38, y, 68, 24);
  }
  captions_.Add(g, 400, 28, 80, "打印项目");
  小票项目.Create(g, "小票项目", 400, 50, 200, 270);
  // The items are added in the order of kReceiptItems, which the registered options count on when
  // they name an item by its number.
  for (std::string_view item : kReceiptItems) 小票项目.AddItem(item);
  小票设置按钮.Create(page, "小票设置按钮", kPageSaveX, 356, 100, 28, "保存设置");
}

void DocPreferences::CreateHotKeyPage() {
  const rt::HWND page = 高级选择夹1.PageHandle(pref_page::kHotKeys);
  分组框9.Create(page, "分组框9", 16, 16, 760, 300, "快捷方式");
  const rt::HWND g = 分组框9.Handle();
  // A function's place decides its box: the first eight are keys of the document window, the last
  // eight keys of the goods detail window.
  static constexpr const char* kFunctions[] = {
      "单据类别",     "客户名称",     "对应仓库",   "经手提成员工", "业务附加", "商品明细", "结账",   "打印",
      "分类筛选商品", "商品明细导航", "商品编辑表", "条码框",       "快捷框",   "名称框",   "编号框", "保存"};
  captions_.Add(g, 24, 20, 200, "单据窗口快捷键");
  captions_.Add(g, 400, 20, 200, "商品明细窗口快捷键");
  // n is the box's number from 1, and n = 11 lands in the right column at y = 46 + 2 * 30 = 106.
  // The array counts from 0, so the box named 名框3 is 名框[2].
  for (int n = 1; n <= 16; ++n) {
    const int x = n <= 8 ? 24 : 400;
    const int y = 46 + ((n - 1) % 8) * 30;
    captions_.Add(g, x, y + 2, 110, kFunctions[n - 1]);
    名框[static_cast<std::size_t>(n - 1)].Create(g, "名框" + std::to_string(n), x + 120, y, 120, 24);
  }
  按钮6.Create(page, "按钮6", 540, kPageSaveY, 100, 28, "恢复默认");
  标签63.Create(page, "标签63", 16, 326, 500, 24,
                "说明：同一个窗口快捷键不能相同，不同窗口可以采用相同快捷键");
  快捷设置按钮.Create(page, "快捷设置按钮", kPageSaveX, kPageSaveY, 100, 28, "保存设置");
}

void DocPreferences::CreateDiscountPage() {
  const rt::HWND page = 高级选择夹1.PageHandle(pref_page::kDiscounts);
  高级表格3.Create(page, "高级表格3", 16, 16, 500, 380);
  SetUpPairGrid(高级表格3.Grid(), 240, 200);
  // Column 1 takes numbers because it holds the rate, such as 0.98, beside the name in column 0.
  rt::GridSetColumnKind(高级表格3.Grid(), 1, rt::kGridColumnNumber);
  按钮2.Create(page, "按钮2", 540, 16, 100, 28, "插入行");
  按钮4.Create(page, "按钮4", 540, 56, 100, 28, "删除行");
  快捷设置按钮1.Create(page, "快捷设置按钮1", kPageSaveX, kPageSaveY, 100, 28, "保存设置");
}

void DocPreferences::CreateDisplayPage() {
  const rt::HWND page = 高级选择夹1.PageHandle(pref_page::kDisplay);
  // Each pair of radio buttons gets a panel of its own as parent. This keeps the five choices
  // independent; ten buttons under one parent would act as a single group.
  const struct {
    rt::Panel* box;
    const char* name;
    rt::RadioButton* first;
    const char* first_name;
    const char* first_caption;
    rt::RadioButton* second;
    const char* second_name;
    const char* second_caption;
  } pairs[] = {
      {&图片框6, "图片框6", &单选框1, "单选框1", "显示编号", &单选框2, "单选框2", "显示货号"},
      {&图片框7, "图片框7", &条码框1, "条码框1", "显示快捷框", &条码框2, "条码框2", "关闭快捷框"},
      {&图片框8, "图片框8", &详情框1, "详情框1", "显示描述框", &详情框2, "详情框2", "关闭描述框"},
      {&图片框9, "图片框9", &只图片框, "只图片框", "只显示图片", &全部详情框, "全部详情框", "全部显示"},
      {&图片框10, "图片框10", &正方框, "正方框", "正方形", &长方框, "长方框", "长方形"},
  };
  int y = 16;
  for (const auto& p : pairs) {
    p.box->Create(page, p.name, 16, y, 400, 52, true);
    p.first->Create(p.box->Handle(), p.first_name, 16, 14, 150, 24, p.first_caption);
    p.second->Create(p.box->Handle(), p.second_name, 200, 14, 150, 24, p.second_caption);
    // A panel is 52 high, so a step of 62 leaves 10 between two of them; the fifth starts at 16 +
    // 4 * 62 = 264.
    y += 62;
  }
  对账信息按钮3.Create(page, "对账信息按钮3", kPageSaveX, kPageSaveY, 100, 28, "保存设置");
}

void DocPreferences::CreateOtherPage() {
  const rt::HWND page = 高级选择夹1.PageHandle(pref_page::kOther);
  分组框10.Create(page, "分组框10", 16, 16, 760, 300, "其他");
  const rt::HWND g = 分组框10.Handle();
  captions_.Add(g, 24, 32, 160, "常用经手人");
  设置经手按钮.Create(g, "设置经手按钮", 190, 28, 80, 28, "设置");
  captions_.Add(g, 24, 80, 160, "审核栏名称");
  编辑框1.Create(g, "编辑框1", 190, 78, 160, 24);
  captions_.Add(g, 24, 120, 160, "审核栏内容");
  组合框1.Create(g, "组合框1", 190, 118, 160, 24);
  // The places 0 to 5 are the codes AuditBoxText knows, in the same order: extra, deposit, card,
  // level, region and points. Sorting the list differently would print another cell than the one
  // chosen.
  组合框1.SetItems({"业务附加名称", "收到定金", "储值卡号", "客户级别", "客户区域", "客户积分"});
  对账信息按钮2.Create(page, "对账信息按钮2", kPageSaveX, kPageSaveY, 100, 28, "保存设置");
}

void DocPreferences::BindEvents() {
  // The layout page and the hint page share one save method, so a change to it affects both
  // buttons.
  打印设置按钮.On(rt::Event::kClick, [this] { SavePrintPageSettings(); });
  对账信息按钮.On(rt::Event::kClick, [this] { SavePrintPageSettings(); });
  对账信息按钮1.On(rt::Event::kClick, [this] { SaveUserInfoSettings(); });
  小票设置按钮.On(rt::Event::kClick, [this] { SaveReceiptSettings(); });
  快捷设置按钮.On(rt::Event::kClick, [this] { SaveDocHotKeys(); });
  按钮6.On(rt::Event::kClick, [this] { RestoreDefaultHotKeys(); });
  快捷设置按钮1.On(rt::Event::kClick, [this] { SaveDiscountList(); });
  对账信息按钮3.On(rt::Event::kClick, [this] { SaveDisplayLayout(); });
  对账信息按钮2.On(rt::Event::kClick, [this] { SaveOtherSettings(); });
  按钮1.On(rt::Event::kClick, [this] { PickFontIntoBox(用户字体框, "宋体,11"); });
  设置经手按钮.On(rt::Event::kClick, [this] { OpenStaffPicker(); });
  // The handler copies the pointer, not a reference to the loop variable, which is gone by the
  // time of the click. The caption then follows the tick as 是 or 否.
  for (rt::CheckBox* box : {&上次编号选择框, &往来余额选择框, &目前余额选择框})
    box->On(rt::Event::kClick, [box] { box->SetCaption(box->Value() ? "是" : "否"); });
  // Both buttons read 单选框1, so a click on either leaves show_code_ telling whether the first one
  // is chosen.
  for (rt::RadioButton* choice : {&单选框1, &单选框2})
    choice->On(rt::Event::kClick, [this] { show_code_ = 单选框1.Value(); });
  // Entry 3 is the custom paper; choosing any other entry hides the size panel.
  小票纸张.On(rt::Event::kChosen, [this] { 图片框2.SetVisible(小票纸张.ListIndex() == 3); });
  按钮2.On(rt::Event::kClick, [this] {
    const rt::GridHandle grid = 高级表格3.Grid();
    const int row = rt::GridCursorRow(grid);
    // Row 0 is the heading row, so with the cursor there nothing is inserted above it; the delete
    // button below keeps to the same limit.
    if (row >= 1) rt::GridInsertRow(grid, row);
  });
  按钮4.On(rt::Event::kClick, [this] {
    const rt::GridHandle grid = 高级表格3.Grid();
    const int row = rt::GridCursorRow(grid);
    if (row >= 1) rt::GridDeleteRow(grid, row);
  });
  for (int n = 1; n <= 16; ++n) {
    rt::EditBox& box = 名框[static_cast<std::size_t>(n - 1)];
    // The key is the box's whole input: it never moves the focus, opens a menu or types.
    box.On(rt::Event::kKeyDown, [this, n](rt::ControlEvent& e) {
      // The key is handed over before it is cleared; the other way round CaptureHotKey would
      // receive 0.
      CaptureHotKey(n, e.key);
      e.key = 0;
    });
    // The typed character arrives as an event of its own, so clearing the key in the handler above
    // is not enough to keep it out of the box.
    box.On(rt::Event::kChar, [](rt::ControlEvent& e) { e.key = 0; });
  }
}

void DocPreferences::OpenStaffPicker() {
  // The picker object stays after its window is closed, so both are tested: an existing window is
  // shown again, a closed one is replaced by a new object.
  if (staff_picker_ && staff_picker_->经手人过滤.Exists()) {
    staff_picker_->经手人过滤.Show();
    return;
  }
  staff_picker_ = std::make_unique<StaffPicker>(module_);
  staff_picker_->Open(打印设置.Handle(), "经手人过滤");
}

void OpenDocPreferences(DocumentsModule& module) {
  // This is a reference to the module's own pointer, so the module keeps the window after this
  // function returns and a second call finds it.
  std::unique_ptr<DocPreferences>& window = module.PreferencesWindow();
  if (window && window->IsOpen()) {
    window->打印设置.Show();
    return;
  }
  window = std::make_unique<DocPreferences>(module);
  // A window that failed to open is dropped at once, leaving the pointer empty so that the next
  // call starts afresh.
  if (!window->Open()) window.reset();
}

}  // namespace tarvin
