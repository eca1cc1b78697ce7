// The refusal sweep. Every message text in the program's sources that can stop an action (a
// literal holding 不能, 不允许, 无法, 请先, 重复, 尚有, 尚未, 已有, 已经, 已交班, 已制作, 已执行, 已存在
// or 已被; or one that says whose an action is, with 权 or 属于, as "凭证删除权属于填制人" refuses
// without a word of refusal) has a row in kRefusalWays saying what it is. A refusal (the action refused for
// the state of the shop's data) names what holds and its way forward, which the program says on its own line,
// and a test reaches the goal after doing it; a new text without a row fails the sweep, naming it.
//
// The texts are found in the sources themselves, read when the test runs (TARVIN_SOURCE_DIR), the
// way a reviewer greps them: a list the program kept would only hold what its writer remembered to
// add. src/runtime is left out: the engine's and controls' texts are the causes of failures a
// window quotes, never a refusal over the shop's data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/gbk.h"

namespace {

// The kind decides what the second test asks of a row. kRefusal and kRefusalSaid must fill holds,
// way and test; kWayToDo must fill holds and way, and its way must be absent from the sources; the
// other kinds must leave all three empty. A new kind is treated like that last group unless the
// test gets a branch for it.
enum class RefusalKind {
  // The way has to be found in the sources and the test among the test names. For example 尚有未交班的收银
  // gives the way 请先在收银交班中为其交班 and a test of KeyHoldersSweep.
  kRefusal,       // refused for the data's state: what holds, the way forward, the test that takes it
  // Checked exactly as kRefusal is; the difference is for the reader alone. Once a test does take
  // the way forward, the row moves to kRefusal, with that test's name if it is another one.
  kRefusalSaid,   // a refusal that says what holds and its way, and a test that meets it; no test
                  // takes its way yet
  kWayToDo,       // a refusal that does not say its way yet: what holds and the way planned, still
                  // to be said and taken (the sweep fails once the program says it, so the row moves)
  kInput,         // a typed or chosen input refused (empty, too long, a separator, a taken name or
                  // number, nothing chosen): the text says what to change
  kFailure,       // a read or write that failed, said with its file or cause
  // The text does refuse, yet its row has no holds, way or test, and the second test fails it if
  // one is filled in. 默认仓库不能删除 is such a row.
  kKeptByDesign,  // the program's own records (built-in accounts, the default warehouse, vouchers a
                  // posting made): kept for good, no owner's record is stranded by it
  kLimit,         // a numbering scope that is full; the next day or month numbers again
  // Labels land here because the refusal words are matched anywhere in a literal: 负债权益类 holds 权
  // and so needs a row. A way forward kept in a literal of its own needs one too: 请先结清余额后再删除 holds
  // 请先, and is both a kNotice row and the way given for 尚有余额.
  kNotice,        // information, a question, a label, or a way-forward text of a composed refusal
};
using k = RefusalKind;

// One row of the table. The last three fields default to empty, so the kinds that must not fill
// them are written with two values. The views point at string literals, which last for the whole
// run, so the table can be constexpr and RowsByText can hand out pointers into it.
struct RefusalWay {
  // Compared for equality, blanks and line breaks included: " 无法读取" and "无法读取 " are two texts with
  // two rows. A message put together from several literals needs a row for each piece that holds a
  // refusal word, which is why some rows begin or end in the middle of a sentence.
  std::string_view text;  // a literal of the sources, whole
  RefusalKind kind;
  // Free wording for the reader. The test asks that it is filled for a refusal but does not look
  // for it in the sources.
  std::string_view holds = {};  // what holds: the record or document the refusal names
  // A piece of the sentence is enough, as 中添加该 shows, but the piece must be copied exactly, since
  // it is searched for in the source files.
  std::string_view way = {};    // the way forward as the program says it
  // The suite and the test name as the macro has them, joined by a dot. For a parameterised test
  // this is the name without the instantiation prefix and the parameter suffix that gtest adds
  // when it runs.
  std::string_view test = {};   // "Suite.Test" that meets the refusal (and takes its way)
};

// By folder of src/, in the order the sources give them.
constexpr RefusalWay kRefusalWays[] = {
    // admin/
    {"核算单位不能列出", k::kFailure},
    {"请先关闭其他已打开的窗口，再进行此操作。", k::kRefusal, "其他已打开的窗口", "请先关闭其他已打开的窗口",
     "WholeDataMomentTest.ARecordClearingClosesTheOtherWindowsAndHoldsThemWhileItPurges"},
    {" 无法读取", k::kFailure},
    {"无法保留核算单位 ", k::kFailure},
    {"无法去除 ", k::kFailure},
    {"自动备份已完成，但无法记录备份时间。", k::kFailure},
    {"备份路径不能位于要备份的数据文件夹之中，请另选路径", k::kInput},
    {"备份路径不能位于程序的工作文件夹之中，请另选路径", k::kInput},
    {"无法建立备份目录 ", k::kFailure},
    {"无法建立导出目录 ", k::kFailure},
    {"备份文件已写入，但备份目录和时间未能保存，无法从本窗口恢复：", k::kFailure},
    {"恢复不能进行,请在表中选择一个恢复选项", k::kInput},
    {"备份文件位于要恢复的数据文件夹之中，请先将它移到别处", k::kInput},
    {"无法打开", k::kFailure},
    {"执行之前请先自行备份或转移数据。", k::kNotice},
    {"总账科目不能列出", k::kFailure},
    {"明细科目不能列出", k::kFailure},
    {"原有数据未能存入清理库，清理库恢复将不能恢复到本次操作之前", k::kFailure},
    {"无法复制模板数据 ys\\", k::kFailure},
    {"无法复制数据文件夹", k::kFailure},
    {"以下数据表无法清空，数据保持原样：\r\n", k::kFailure},
    {"恢复成功！但恢复过程出现问题，不能再复转", k::kFailure},
    {"清理库中没有可恢复的数据（尚未载入过演示数据库或空白数据库），数据保持原样。", k::kNotice},
    {"，库存字段与仓库不对应，无法改为普通商品，表头和扩展方式未修改    商品编号：", k::kFailure},
    {"无法读取 ", k::kFailure},
    {"上次未完成的数据替换无法还原", k::kFailure},
    {"无法建立临时文件夹 ", k::kFailure},
    {"无法写入 ", k::kFailure},
    {"无法替换 ", k::kFailure},
    {"无法删除 ", k::kFailure},
    {"无法创建演示数据窗口", k::kFailure},
    {"无法清空 ", k::kFailure},
    {"说明书包中有不允许的文件：", k::kInput},
    {"说明书已在本机，但无法打开：请安装网页浏览器（xdg-open）后再试", k::kFailure},
    {"分组路径太长，不能保存", k::kInput},
    {"姓名不能为空", k::kInput},
    {"档案编号不能为空", k::kInput},
    {"密码中不能有“|”", k::kInput},
    {"同一分组中姓名不能重复：", k::kInput},
    {"备份文件失败，数据不能保存", k::kFailure},
    {"保存后将没有操作员拥有管理员权，不能保存", k::kInput},
    {"改名和删除操作员请分开保存：请先保存改名，再删除", k::kInput},
    {"已有操作员“", k::kInput},
    {"不能删除或改名当前登录的操作员，请用“重新登陆”以其他操作员登录后再保存", k::kRefusal,
     "当前登录的操作员", "请用“重新登陆”以其他操作员登录后再保存",
     "OperatorGroupsTest.TheOperatorLoggedInIsNeitherDeletedNorRenamedUntilAnotherLogsIn"},
    {"表文件无法写入", k::kFailure},
    {"”已不存在，不能保存", k::kRefusal, "另一窗口已删除的记录（核算单位、仓库、明细科目、商品）",
     "请在单位表中删除该单位，或用“导入单位”重新选择后再保存",
     "RightsWindowTest.AUnitDeletedOrRenamedWhileTheWindowHoldsItsPairIsNotSavedBack"},
    {"”中还有操作员，请先删除其操作员，再删除分组", k::kRefusal, "分组中的操作员",
     "请先删除其操作员，再删除分组",
     "GroupTreeSaveTest.ASaveThatWouldLoseOperatorsIsRefusedAndChangesNeitherTableUntilTheyAreDeleted"},
    {"个字节，不能保存", k::kInput},
    {"已有分组“", k::kInput},
    {"”，分组改名后不能与它同名", k::kInput},
    {"密码中有无法保存的字符，请换用其他字符", k::kInput},
    {"姓名中有无法保存的字符，请换用其他字符", k::kInput},
    {"权限分组不能列出", k::kFailure},
    {"操作员不能列出", k::kFailure},
    {"尚未选择目录文件路径", k::kInput},
    {"导出位置不能位于要导出的数据文件夹之中，请另选位置", k::kInput},
    {"导出位置不能位于程序的工作文件夹之中，请另选位置", k::kInput},
    {"尚未选择文件路径", k::kInput},
    {"导入位置不能位于要替换的数据文件夹之中，请先将 out.fg 移到别处", k::kInput},
    {"无法复制文件 ", k::kFailure},
    {"无法复制文件夹 ", k::kFailure},
    {"数据表无法转为本机密码：", k::kInput},
    {"设置文件无法转为本机密码：", k::kInput},
    {"无法将 ", k::kFailure},
    {"数据表无法用本机密码打开：", k::kInput},
    {"设置文件无法用本机密码打开：", k::kInput},
    {" 无法使用：", k::kInput},
    {"无法清空临时文件夹 ", k::kFailure},
    {"无法复制数据文件夹 ", k::kFailure},
    {" 不属于单位表中的核算单位", k::kInput},
    {"管理员权", k::kNotice},
    {"操作员权限设置 保存", k::kNotice},
    {"操作员权限设置 改名", k::kNotice},
    {"核心权限", k::kNotice},
    {"操作员权限设置", k::kNotice},
    {"分组权限表", k::kNotice},
    {"权限表", k::kNotice},
    {"选择全部权限", k::kNotice},
    {"关闭全部权限", k::kNotice},
    {"权限", k::kNotice},
    {"登录权限分组", k::kNotice},
    // goods/
    {"”的组件，不能删除", k::kRefusal, "套件（组件）", "请先从套件中去掉该商品，或删除该套件",
     "KeyHoldersSweep.EveryRenameAndDeletePathReachesEveryHolder"},
    {"”的组件，不能设为套件", k::kRefusal, "套件（组件）", "请先从套件中去掉该商品，或删除该套件",
     "OneRecordGoodsWindowsTest.AKitsComponentIsNoKitUntilTheKitNoLongerNamesIt"},
    {"”重复，请修改", k::kInput},
    {"请先从套件中去掉该商品，或删除该套件", k::kNotice},
    {"请先售出、调出或报损其库存，或在商品录入中将各仓库的库存数量和金额改为0", k::kNotice},
    {"请先将该仓库的商品调出、售出或报损，或在商品录入中将其在该仓库的库存数量和金额改为0", k::kNotice},
    {"请先在商品录入中设置其计量单位", k::kNotice},
    {"请先在商品录入中补全其设置", k::kNotice},
    {"请先在套件合成中设置其内容", k::kNotice},
    {"尚有库存", k::kRefusal, "商品的库存",
     "请先售出、调出或报损其库存，或在商品录入中将各仓库的库存数量和金额改为0",
     "KeyHoldersSweep.EveryRenameAndDeletePathReachesEveryHolder"},
    {"商品数据不能完整显示", k::kFailure},
    {"仓库不能列出", k::kFailure},
    {"已有其他单元使用，没有生成", k::kInput},
    {"该仓库尚有余额，只有仓库余额为0时才能删除仓库", k::kRefusal, "仓库的库存余额",
     "请先将该仓库的商品调出、售出或报损，或在商品录入中将其在该仓库的库存数量和金额改为0",
     "KeyHoldersSweep.EveryRenameAndDeletePathReachesEveryHolder"},
    {"，不能删除，请先执行或删除该单据", k::kRefusal, "未执行的单据", "请先执行或删除该单据",
     "GoodsCodeKeysTest.AColourHeldByAKitStockAndAnOrderGoesOnceEachWayForwardIsTaken"},
    {"尚有库存，不能删除，请先用单据出清其库存", k::kRefusal, "颜色或尺码的库存", "请先用单据出清其库存",
     "GoodsCodeKeysTest.AColourHeldByAKitStockAndAnOrderGoesOnceEachWayForwardIsTaken"},
    {"有参数没有名称，保存后将无法找回它的数据，请填写参数名称", k::kInput},
    {"名称重复！", k::kInput},
    {"同一级已有分类“", k::kRefusal, "同一级尚未改名的新分类", "请先为它改名",
     "ClassWindowsTest.ANewClassIsNotAddedBesideAnUnnamedOne"},
    {"”，请先为它改名", k::kNotice},
    {"分类名称不能为空", k::kInput},
    {"该商品尚有库存，不能改为按参数分别记录其数量或金额", k::kRefusal, "商品的库存",
     "请先售出、调出或报损其库存，或在商品录入中将各仓库的库存数量和金额改为0",
     "RefusalWays.APlainItemIsMadePerCellOnceItsStockIsSold"},
    {"分类中有数据，请先删除型号数据", k::kRefusal, "分类下的型号", "请先删除型号数据",
     "ClassWindowsTest.AClassWithEntriesBelowItIsNotDeletedUntilTheyAre"},
    {"”所取的组件，不能删除，请先从套件中去掉该商品", k::kRefusal, "套件（组件）", "请先从套件中去掉该商品",
     "GoodsCodeKeysTest.AColourHeldByAKitStockAndAnOrderGoesOnceEachWayForwardIsTaken"},
    {"指定的修改对象不存在，请先保存", k::kInput},
    {"编号重复。请修改。", k::kInput},
    {"管理范围勾选了数量，请先添加参数", k::kInput},
    {"系统不能自动编号，请你手工输入编号", k::kInput},
    {"商品编号不能空", k::kInput},
    {"编号重复，请修改", k::kInput},
    {"没有指定修改对象，请先保存", k::kInput},
    {"数据尚未保存！", k::kNotice},
    {"”已在其他窗口保存，本窗口尚未修改保存的内容将放弃，商品重新读入", k::kNotice},
    {"”已在其他窗口保存，本窗口尚未保存的库存将放弃，商品重新读入", k::kNotice},
    {"该商品还有库存数量，不能取消数量管理", k::kRefusal, "商品的库存",
     "请先售出、调出或报损其库存，或在商品录入中将各仓库的库存数量和金额改为0",
     "OneRecordGoodsWindowsTest.AnItemHoldingStockKeepsItsQuantitiesAndIsNoKitUntilItsStockIsCleared"},
    {"该商品还有库存数量或金额，不能设为套件", k::kRefusal, "商品的库存",
     "请先售出、调出或报损其库存，或在商品录入中将各仓库的库存数量和金额改为0",
     "OneRecordGoodsWindowsTest.AnItemHoldingStockKeepsItsQuantitiesAndIsNoKitUntilItsStockIsCleared"},
    {"”已用于历史单据，不能给其他商品使用", k::kRefusal, "历史单据（已执行单据的商品行）", "请另取一个编号",
     "GoodsHistoryTest.ACodeItsDocumentsHoldIsNotGivenToAnotherItem"},
    {"该商品已有销售，顾客退货时仍须按其编号入库，不能删除", k::kRefusal,
     "已执行的销售单（其商品行、套件行或套件的组件行）", "如不再销售，请在商品录入中勾选“停售”后修改",
     "GoodsHistoryTest.ASoldItemIsKeptUnderItsCodeForTheReturnsOfItsSales"},
    {"该商品已有销售，顾客退货时仍须按其编号入库，不能修改编号", k::kRefusal,
     "已执行的销售单（其商品行、套件行或套件的组件行）",
     "如需新编号，请新增一个商品，并在本商品勾选“停售”后修改",
     "GoodsHistoryTest.ASoldItemIsKeptUnderItsCodeForTheReturnsOfItsSales"},
    {"已有销售，顾客退货时仍须按其编号入库，不能随分类删除", k::kRefusal,
     "已执行的销售单（其商品行、套件行或套件的组件行）",
     "请先用“调整分类”将其移到其他分类，再删除本分类；如不再销售，请在商品录入中勾选“停售”",
     "GoodsHistoryTest.ACategoryDeleteKeepsEveryGoodsOfItWhenOneWasSold"},
    {"请先用“调整分类”将其移到其他分类，再删除本分类；如不再销售，请在商品录入中勾选“停售”", k::kNotice},
    {"请先用“调整分类”把已售商品移到保留的分类，再逐个删除其他分类；不再销售的请勾选“停售”", k::kNotice},
    {"已有销售，顾客退货时仍须按其编号入库，不能清空", k::kRefusal,
     "已执行的销售单（其商品行、套件行或套件的组件行）",
     "请先用“调整分类”把已售商品移到保留的分类，再逐个删除其他分类；不再销售的请勾选“停售”",
     "SoldGoodsPathsTest.SoldGoodsStayThroughTheCategoryEditorsDeletesAndComeBackOnAReturn"},
    // parties/
    {"*号内容不能空", k::kInput},
    {"客户不能列出", k::kFailure},
    {"客户不能查询", k::kFailure},
    {"储值卡不能列出", k::kFailure},
    {"客户编号名称不能为空", k::kInput},
    {"”仍是未执行单据中原单位的编号，不能给其他单位使用", k::kRefusal, "未执行单据中原单位的单位编号",
     "请另取一个编号", "KeyHoldersSweep.APartysNumberGivenAgainNeverTakesTheDocumentsThatNamedIt"},
    {"无法确认该编号未被使用", k::kFailure},
    {"你没有操作权限", k::kRefusal, "操作员分组的权限",
     "请拥有管理员权的操作员在操作员权限设置中为您的分组开通“",
     "RefusalWays.AMissingRightIsGrantedToTheGroupInTheRightsWindowAndTheTileThenOpens"},
    {"可否挂账不能为空", k::kInput},
    {"名称重复，请修改", k::kInput},
    {"卡号重复，请修改", k::kInput},
    {"客户级别不能列出", k::kFailure},
    {"积分规则不能显示", k::kFailure},
    {"级别名称重复，请修改", k::kInput},
    {"比率不能大于1，请按表格下方的说明填写", k::kInput},
    {"”不能改名为“", k::kRefusal, "有客户的级别已是新名称（其级别已删除或已不在表中）",
     "请另选一个名称，或先在客户资料中为这些客户另选级别",
     "CustomerLevelsTest.ARenameToADeletedLevelsNameDoesNotTakeItsCustomers"},
    {"系统自动填列，不能修改", k::kInput},
    {"其他应收不能列出", k::kFailure},
    {"*内容不能为空", k::kInput},
    {"“默认”表示未选单位，不能用作编号或名称，请修改", k::kInput},
    {"请先在", k::kNotice},
    {"不能建立查询用的临时表", k::kFailure},
    {"内容不能为空", k::kInput},
    {"编号不能为空，请填写", k::kInput},
    {"本日储值卡流水号已达上限，无法再编号", k::kLimit},
    {"该客户还没有储值卡，不能设置密码", k::kRefusal, "客户没有储值卡（储值卡号为空）",
     "请先点“开户”为其开卡，开卡时填写密码",
     "CardWindowsTest.APasswordForACustomerWithoutACardIsRefusedUntilTheCardIsOpened"},
    {"请先点“开户”为其开卡，开卡时填写密码", k::kNotice},
    {"供应商不能列出", k::kFailure},
    {"，不能给出编号", k::kFailure},
    {"，不能给出区域编号", k::kFailure},
    {"”中还有客户，不能删除\n请先在客户资料中为这些客户改选所属区域", k::kRefusal, "所属区域为该区域的客户",
     "请先在客户资料中为这些客户改选所属区域",
     "SalesRegionsTest.ARegionWithCustomersIsDeletedOnceTheyAreMoved"},
    // commission/
    {"提成已经关闭，请在提成方案中打开", k::kNotice},
    {"行重复，一个人只能保存一次：请删除重复的一行。", k::kInput},
    {"不能建立统计用的临时表", k::kFailure},
    {"提成人不能列出", k::kFailure},
    {"提成不能计算", k::kFailure},
    {"提成标准不能列出", k::kFailure},
    {"提成标准不能保存", k::kFailure},
    {"花名册不能列出", k::kFailure},
    {"分成比例不能列出", k::kFailure},
    {"附加对象不能列出", k::kFailure},
    {"业务附加统计不能进行", k::kFailure},
    {"客户不能导入", k::kFailure},
    {"商品分类不能列出", k::kFailure},
    {"请先在业务附加管理中删除其关联", k::kNotice},
    {"请先在提成人管理中删除此人", k::kNotice},
    // statistics/
    {"请先选择月", k::kInput},
    {"尚未建立数据", k::kFailure},
    {"提成已经关闭，如果需要，请从提成设置中打开。", k::kNotice},
    {"统计以后单据已被删除，请重新统计", k::kNotice},
    {"尚未建立数据1", k::kFailure},
    {"尚未建立数据2", k::kFailure},
    {"不能建立商品查找表", k::kFailure},
    {"不能列出单位", k::kFailure},
    {"尚未建立仓库数据库", k::kFailure},
    {"收银明细不能列出", k::kFailure},
    {"不能汇总收银记录", k::kFailure},
    {"交接班人相同，不能交接", k::kInput},
    {"没有初始数据，不能交接", k::kNotice},
    {"交接数据为0，不能交接", k::kNotice},
    {"没有接班人，不能交接", k::kInput},
    {"”没有操作员记录，无法验证密码，不能交接；请先在操作员权限设置中添加该操作员", k::kFailure},
    {"不能交接", k::kFailure},
    {"密码错误，不能交接", k::kInput},
    // payroll/
    {"帐套名称不能为空", k::kInput},
    {"帐套名称不能包含!或&", k::kInput},
    {"该帐套已经存在", k::kInput},
    {"栏目名称不能为空", k::kInput},
    {"栏目名称不能包含!或&", k::kInput},
    {"提成已经关闭，如果需要，请从提成设置中打开", k::kNotice},
    {"姓名重复，还要继续添加吗？", k::kInput},
    {"职工列表不能列出", k::kFailure},
    {"帐套不能列出", k::kFailure},
    {"，不能保存", k::kFailure},
    {"该月工资记录重复，请检查", k::kInput},
    {"请先在帐套设计中将其移出该帐套", k::kNotice},
    {"”曾有几名职工，无法确定“", k::kRefusal, "花名册中档案编号相同的职工",
     "请按“编辑”在职工筛选器中减除该职工，再选入其本人",
     "TwinNumberTest.TheSetDesignerChoosesAndSavesEachTwinAndRefusesOneItCannotTellApart"},
    {"”与其他职工重名，销售按姓名记提成人，分不清各人的提成，提成不能计算", k::kRefusalSaid,
     "花名册中同名的另一职工", "请先在花名册编辑中修改重名职工的姓名",
     "AutoFillWindowTest.ACommissionOfANameTwoEmployeesHoldIsRefusedNotPaidTwice"},
    {"请先在花名册编辑中修改重名职工的姓名", k::kNotice},
    // shell/
    {"无法准备程序文件夹，程序不能启动：", k::kFailure},
    {"无法识别的启动参数，程序不能启动：", k::kInput},
    {"无法建立程序主窗口，程序不能启动。", k::kFailure},
    {"无法打开操作员数据表 tzrb\\pswd.edb", k::kFailure},
    {"您使用的是初始密码，请先设置新的密码再登录。", k::kInput},
    {"新密码不能与初始密码相同", k::kInput},
    {"新密码不能为空", k::kInput},
    {"新密码中有无法保存的字符，请换用其他字符", k::kInput},
    {"新密码中不能有字符“|”", k::kInput},
    {"请先关闭其他已打开的窗口，再重新登录。", k::kRefusal, "其他已打开的窗口", "请先关闭其他已打开的窗口",
     "CommandsTest.ReloginClosesTheOtherWindowsFirstAndAnyThatStaysOpenKeepsTheOperator"},
    {"尚未登录", k::kNotice},
    {"权限设置", k::kNotice},
    {"塔文软件工作室 版权所有\r\n客服电话：010-5555-0136", k::kNotice},
    {"系统正在运行！不能重复启动", k::kInput},
    {"上次的数据恢复未能完成，也无法自动还原。请从备份恢复数据。", k::kFailure},
    {"程序文件夹中的密钥文件 keys.ini 已损坏或无法读取，无法打开数据。请从备份恢复该文件后再启动程序。",
     k::kFailure},
    {"程序文件夹中已有数据，但缺少密钥文件 ", k::kFailure},
    {"，无法打开数据。请从备份（zdbf 文件夹中的自动备份或手工备份）恢复该文件后再启动程序。", k::kFailure},
    // accounting/
    {"不能生成总分类账", k::kFailure},
    {"负债权益类", k::kNotice},
    {"资产科目，借方金额，贷方金额，余额，，负债权益科目，借方金额，贷方金额，余额", k::kNotice},
    {"负债权益类科目 ", k::kNotice},
    {"负债权益合计", k::kNotice},
    {"起始月份不能大于终止月份", k::kInput},
    {"多栏科目不能列出", k::kFailure},
    {"不能生成明细账", k::kFailure},
    {"请先在科目设置的一级科目编辑中为其一级科目选择资金类型并修改或保存，再结转", k::kRefusal,
     "没有余额方向（资金类型）的科目", "请先在科目设置的一级科目编辑中为其一级科目选择资金类型并修改或保存",
     "FirstLevelEditorTest.AnAccountWithoutAFundTypeIsCarriedForwardOnceTheEditorGivesItOne"},
    {"下列科目已有本期余额，本次结转没有其数据，将被删除：", k::kNotice},
    {"年月起始号码不能空", k::kInput},
    {"不能汇总", k::kFailure},
    {"汇总表无法建立", k::kFailure},
    {"号重叠，同一凭证不能汇总两次，请修改起止号", k::kInput},
    {"汇总号重复，请修改", k::kInput},
    {"汇总号不存在，请先保存", k::kInput},
    {"请先汇总", k::kInput},
    {"尚未创建本年凭证，因此也不能汇总", k::kNotice},
    {"不能建立科目汇总表", k::kFailure},
    {"凭证张数不能统计", k::kFailure},
    {"汇总记录不能列出", k::kFailure},
    {"汇总记录不能显示", k::kFailure},
    {"尚未创建多栏账户明细科目或该科目不是多栏科目", k::kInput},
    {"系统自制凭证，不能修改", k::kKeptByDesign},
    {"尚未创建多栏科目", k::kInput},
    {"凭证中多栏科目太多，不能保存", k::kLimit},
    {"该凭证为系统自动生成，不能修改", k::kKeptByDesign},
    {"科目不能选用", k::kFailure},
    {"本张凭证的行次已达上限，无法再编号", k::kLimit},
    {"凭证号不能列出", k::kFailure},
    {"不能打印", k::kFailure},
    {"不能建立凭证打印表", k::kFailure},
    {"凭证不能列出", k::kFailure},
    {"凭证不能显示", k::kFailure},
    {"不能修改他人制作的凭证", k::kRefusal, "凭证的制单人", "请以制单人登录后修改",
     "VoucherWindowTest.AnotherMakersVoucherIsModifiedOnceItsMakerIsLoggedIn"},
    {"该凭证为系统自动生成，不能删除", k::kKeptByDesign},
    {"凭证删除权属于填制人", k::kRefusal, "凭证的制单人", "请以制单人登录后删除",
     "VoucherWindowTest.AnotherMakersVoucherIsModifiedOnceItsMakerIsLoggedIn"},
    {"的分摊表无法准备，不能分摊", k::kFailure},
    {"分配方案不能列出", k::kFailure},
    {"分配方案不能打开", k::kFailure},
    {"分配方案不能编辑", k::kFailure},
    {"不能分摊", k::kFailure},
    {"凭证号不存在，请先保存", k::kInput},
    {"开始行不能大于结束行", k::kInput},
    {"行号列和表头行不能设置公式，请将光标移到表格正文的单元格", k::kInput},
    {"表头行和行号列不能删除，也不能在其前插入，请将光标移到表格正文的单元格", k::kInput},
    {"报表列表不能列出", k::kFailure},
    {"附件不能显示", k::kFailure},
    {"，不能添加", k::kRefusal, "没有该名称的仓库", "中添加该",
     "WarehouseChangesTest.TheChartAddsAWarehousesDetailAndItsNameFollowsTheWarehouse"},
    {"名称，科目设置中不能修改", k::kRefusal, "仓库名称的明细科目", "名称，明细科目随之修改",
     "WarehouseChangesTest.TheChartAddsAWarehousesDetailAndItsNameFollowsTheWarehouse"},
    {"改名，不能是多栏明细科目", k::kRefusal, "仓库名称的明细科目", "请添加为三栏明细科目",
     "WarehouseChangesTest.TheChartAddsAWarehousesDetailAndItsNameFollowsTheWarehouse"},
    {"无法确认明细科目是否为", k::kFailure},
    {"名称；请先修复该文件", k::kFailure},
    {"无法确认该明细科目是否已有凭证；请先修复该文件", k::kFailure},
    {"，或填写已有", k::kNotice},
    {"存在多栏时不能添加三栏", k::kRefusal, "该科目的多栏明细科目", "请先删除该科目的多栏明细科目",
     "ChartWindowTest.AKindRefusedBesideTheOtherIsAddedOnceTheOthersDetailsAreDeleted"},
    {"存在三栏时不能添加多栏", k::kRefusal, "该科目的三栏明细科目", "请先删除该科目的三栏明细科目",
     "ChartWindowTest.AKindRefusedBesideTheOtherIsAddedOnceTheOthersDetailsAreDeleted"},
    {"存在三栏时不能创建多栏", k::kRefusal, "该科目的三栏明细科目", "请先删除该科目的三栏明细科目",
     "StructureTest.AnAccountWithThreeColumnDetailsIsNotBuiltMultiColumn"},
    {"已不在列表中，但已有分摊金额，创建会丢失这些金额", k::kRefusalSaid, "分摊到该栏的凭证",
     "请先在凭证中把这些金额改分到其他明细科目，再创建以去掉该栏",
     "StructureTest.ABuildThatWouldDropAColumnHoldingAnAmountIsRefused"},
    {"请先在凭证中把这些金额改分到其他明细科目，再创建以去掉该栏", k::kNotice},
    {"请先删除该科目的多栏明细科目", k::kNotice},
    {"请先删除该科目的三栏明细科目", k::kNotice},
    {"发现该科目已制作凭证，不能删除", k::kRefusal, "用到该多栏明细科目的凭证",
     "请先删除或修改用到该科目的凭证",
     "VoucherChangesTest.AMultiColumnDetailALineBooksIsDeletedOnceItsVoucherIs"},
    {"该多栏明细科目已有分摊金额，不能删除", k::kRefusal, "分摊到该明细科目的凭证",
     "请先删除或修改用到该科目的凭证",
     "VoucherChangesTest.AnAllocatedMultiColumnDetailIsDeletedOnceItsVoucherIs"},
    {"往来单位名称不能在此添加，如果是客户，请从客户设置中添加，如果是供应商，请从供应设置中添加，",
     k::kInput},
    {"发现该科目已有余额数据且金额不为0，不能删除", k::kRefusal, "该科目的期初余额",
     "请先在上年初始化中将其余额改为0", "RefusalWays.AFirstLevelAccountGoesOnceItsWayForwardIsDone"},
    {"多栏明细科目不能与年、月、日、号、摘要、借方金额、贷方金额、余额、行次、方向同名，请修改", k::kInput},
    {"请先在{W}中将挂账金额改为0", k::kNotice},
    {"已有余额数据且金额不为0", k::kRefusal, "明细科目的期初余额", "请先在上年初始化中将其余额改为0",
     "KeyHoldersSweep.EveryRenameAndDeletePathReachesEveryHolder"},
    {"已制作凭证", k::kRefusal, "用到明细科目的凭证", "请先删除或修改用到该科目的凭证",
     "KeyHoldersSweep.ADetailAVoucherUsesGoesOnceTheVoucherIsDeleted"},
    {"请先结清余额后再删除", k::kNotice},
    {"请先在上年初始化中将其余额改为0", k::kNotice},
    {"请先删除或修改用到该科目的凭证", k::kNotice},
    {"单位代码只能是数字，且不能以0开头", k::kInput},
    {"单位代码或名称重复，请修改", k::kInput},
    {"代码或名称重复，请修改", k::kInput},
    {"单位代码不存在，单位名称和代码不能修改，如果需要修改单位代码，请用新建命令创建一个", k::kInput},
    {"只有一个核算单位，不能删除，否则不能登陆", k::kRefusal, "唯一的核算单位",
     "请先新建另一个核算单位，以其登录后再删除", "UnitsTest.DeletingRemovesRecordFolderAndTheOperatorsPairs"},
    {"请先新建另一个核算单位，以其登录后再删除", k::kNotice},
    {"当前登录的核算单位不能删除，请以其他核算单位登录后再删除", k::kRefusal, "当前登录的核算单位",
     "请以其他核算单位登录后再删除", "UnitsTest.TheLoggedInUnitKeepsItsFolderUntilAnotherIsLoggedIn"},
    {"当前登录的核算单位不能修改单位代码，请以其他核算单位登录后再修改", k::kRefusal, "当前登录的核算单位",
     "请以其他核算单位登录后再修改", "UnitsTest.TheLoggedInUnitKeepsItsFolderUntilAnotherIsLoggedIn"},
    {"，不能导入\n请先在被导入单位的科目设置中添加明细科目", k::kRefusal,
     "被导入单位科目中缺少的系统内置明细科目", "请先在被导入单位的科目设置中添加明细科目",
     "UnitsTest.AnImportOfAChartLackingABuiltInDetailIsRefusedNamingIt"},
    {"的资金类型将与已制作的凭证和余额不同，不能导入", k::kRefusal, "该科目已制作的凭证和余额",
     "请先在一级科目编辑中将两个单位的该科目设为同一资金类型",
     "UnitsTest.AnImportThatWouldTurnABookedAccountsFundTypeIsRefused"},
    {"请先在一级科目编辑中将两个单位的该科目设为同一资金类型", k::kNotice},
    {"科目名称不能含有特殊字符", k::kInput},
    {"名称重复", k::kInput},
    {"编号重复", k::kInput},
    {"系统内置项目不能修改", k::kKeptByDesign},
    {"系统内置科目不能删除", k::kKeptByDesign},
    {"发现该科目已制作凭证且借贷方金额不为0，不能删除", k::kRefusal, "用到该科目的凭证或期初行",
     "请先删除或修改用到该科目的凭证", "RefusalWays.AFirstLevelAccountGoesOnceItsWayForwardIsDone"},
    {"名称中不能有\"..\"", k::kInput},
    {"名称首尾不能是点或空格", k::kInput},
    {"名称中不能有字符", k::kInput},
    {"本月凭证号已达上限，无法再编号", k::kLimit},
    // finance_docs/
    {"数据备份失败：无法复制文件 ", k::kFailure},
    {"银行账户不能列出", k::kFailure},
    {"数据库尚未建立1", k::kFailure},
    {"数据库尚未建立2", k::kFailure},
    {"经手人名单不能列出", k::kFailure},
    {"供应商名单不能列出", k::kFailure},
    {"客户名单不能列出", k::kFailure},
    {"往来单位名单不能列出", k::kFailure},
    {"职工名单不能列出", k::kFailure},
    {"系统自动填写不能手动填写", k::kInput},
    {"费用科目不能列出", k::kFailure},
    {"不能保存", k::kFailure},
    {"。尚有余额：", k::kNotice},
    {"。尚有往来余额：", k::kNotice},
    {"编号重复，不能保存", k::kInput},
    {"单据编号不能以本类代码以外的两个大写字母开头，请修改单据编号", k::kInput},
    // personnel/
    {"同一级已有部门“", k::kInput},
    {"尚未保存本条信息，请先保存", k::kInput},
    {"”不在花名册中，所填内容无法保存，请在人事登记卡设计中改为花名册的栏目", k::kInput},
    {"”有两处且内容不同，不能保存", k::kRefusal, "登记卡上同一栏目的另一处",
     "请先使两处内容一致，或在人事登记卡设计中删去其中一处",
     "RecordEditorTest.AFieldTwiceOnTheCardIsNeverOverwrittenByItsOtherCell"},
    {"请先使两处内容一致，或在人事登记卡设计中删去其中一处", k::kNotice},
    {"已经是第一条", k::kNotice},
    {"已经是最后一条", k::kNotice},
    {"”不是日期或文本栏目，不能记出生年月，设置未保存", k::kInput},
    {"”不是日期，不能改为日期型，请先修改该栏目的内容", k::kRefusal, "栏目中不是日期的内容",
     "请先修改该栏目的内容", "RosterRebuildTest.ARowTurnedBetweenTextAndDateKeepsItsValuesOrIsRefused"},
    {"个字节，不能把栏目长度改为", k::kRefusal, "栏目中长于新栏目长度的内容",
     "请先修改该栏目的内容或加大栏目长度",
     "RosterRebuildTest.ARowNarrowerThanAValueItHoldsIsRefusedUntilTheValueFits"},
    {"请先修改该栏目的内容或加大栏目长度", k::kNotice},
    {"人事登记卡文件不能写入：", k::kFailure},
    {"登记卡不能保存", k::kRefusal, "不能读取的登记卡文件", "要重新生成登记卡文件吗？",
     "LostCardTest.TheEditorsRefusalWritesTheLostPairAgainFromTheRoster"},
    {"栏目名称重复，请修改", k::kInput},
    {"，栏目不能列出", k::kFailure},
    {"姓名重复，请修改", k::kInput},
    {"登记卡上没有档案编号栏目，不能保存新职工", k::kRefusal, "登记卡的设计：没有档案编号栏目",
     "请在人事登记卡设计中加入档案编号栏目",
     "RecordEditorTest.ACardWithoutANumberCellRefusesANewEmployeeAndNamesTheDesigner"},
    {"请先修改重名职工的姓名", k::kNotice},
    {"”的职工重名，不能删除", k::kRefusal, "同名的另一职工", "请先修改重名职工的姓名",
     "NamesakeEmployeesTest.ADeleteIsRefusedNamingTheOtherAndARenameLeavesTheNamesRowsToIt"},
    // core/
    {"”中不能有分隔符“", k::kInput},
    {"，不能删除", k::kRefusal, "持有该键的表的记录", "way_forward",
     "KeyHoldersSweep.EveryRenameAndDeletePathReachesEveryHolder"},
    {"尚有余额", k::kRefusal, "明细科目的余额", "请先结清余额后再删除",
     "KeyHoldersSweep.EveryRenameAndDeletePathReachesEveryHolder"},
    {"不能改用这个名称", k::kRefusal, "已删除记录留在账中的明细科目",
     "请另选名称，或先在科目设置中将该明细科目改名",
     "PartyRecordsTest.ADeletedPartysKeptNameIsFreedByRenamingItsDetailInTheChart"},
    {"不能使用这个名称", k::kRefusal, "已删除记录留在账中的明细科目",
     "请另选名称，或先在科目设置中将该明细科目改名",
     "PartyRecordsTest.ADeletedPartysKeptNameIsFreedByRenamingItsDetailInTheChart"},
    {"无法确认该名称未被占用；请先修复该文件", k::kFailure},
    {"，为保护账目，不能修改或删除", k::kFailure},
    {"本日单据号已达上限，无法再编号", k::kLimit},
    {"尚有未交班的收银", k::kRefusal, "未交班的收银", "请先在收银交班中为其交班",
     "KeyHoldersSweep.EveryRenameAndDeletePathReachesEveryHolder"},
    {"的定金已交班", k::kRefusal, "已交班的订单定金", "请在商品单据中删除该订单，并确认登记退回已交班的定金",
     "KeyHoldersSweep.EveryRenameAndDeletePathReachesEveryHolder"},
    {"请先在收银交班中为其交班", k::kNotice},
    {"请在商品单据中删除该订单，并确认登记退回已交班的定金", k::kNotice},
    {"请拥有管理员权的操作员在操作员权限设置中为您的分组开通“", k::kNotice},
    {"”权限", k::kNotice},
    {"设置文件无法写入", k::kFailure},
    {"设置内容不能为空：", k::kInput},
    {"无法创建数据表", k::kFailure},
    {"无法打开数据表", k::kFailure},
    {"无法写入数据表", k::kFailure},
    {"无法加密数据表", k::kFailure},
    {"不能超过", k::kInput},
    {"整数超出范围（绝对值不能超过2147483647）", k::kInput},
    {"不能为负数，请重新输入", k::kInput},
    {"设置名称无法保存：[", k::kInput},
    {"设置内容含有换行，无法保存：", k::kInput},
    {"设置文件名为空，无法保存设置", k::kFailure},
    {"设置文件正被其他程序使用，无法写入：", k::kFailure},
    {"无法读取设置文件：", k::kFailure},
    {"无法写入设置文件：", k::kFailure},
    {"无法写入文件：", k::kFailure},
    {"无法读取文件：", k::kFailure},
    {"无法创建文件夹：", k::kFailure},
    {"无法复制 ", k::kFailure},
    // stock/
    {"请先选择分类", k::kInput},
    {"请先在表格中选中一行商品", k::kNotice},
    {"商品库存不能列出", k::kFailure},
    {"套件不能列出", k::kFailure},
    {"表中数据填列不完整，不能添加", k::kInput},
    {"商品重复", k::kInput},
    {"商品重复：第", k::kInput},
    {"商品编号不能空，请修改", k::kInput},
    {"套件不记库存，不能保存", k::kInput},
    {"”在表中重复，请修改", k::kInput},
    {"仓库名称重复，请修改", k::kInput},
    {"默认仓库不能删除", k::kKeptByDesign},
    {"不能给出仓库编号", k::kFailure},
    {"”已改号或删除，套件不能保存", k::kRefusal, "改号或删除的组件（套件打开后）",
     "请在套餐列表中重新打开该套件后再修改",
     "KitComposerTest.ASaveNamingAComponentRenamedSinceTheKitWasOpenedIsRefused"},
    // documents/
    {"没有可作成本的金额：库存没有金额，也没有采购或销售记录。请先在库存录入中录入它的库存数量和库存金额，",
     k::kRefusal, "库存从没有过金额、也没有采购或销售记录的退回商品", "或先采购该商品，再结帐",
     "ReturnedSaleTest.PiecesBeyondEverySaleIntoAStockNeverBoughtComeAtItsEnteredValue"},
    {"备份文件失败，数据不能保存：", k::kFailure},
    {"单据编号“t”后的流水号不能超过", k::kInput},
    {"没有单据编号或编号重复。", k::kInput},
    {"订单定金已交班，不能修改单据编号", k::kKeptByDesign},
    {"请先删除或执行这些单据", k::kNotice},
    {"请先在综合设置的出货仓库设置中另选仓库", k::kNotice},
    {"请先选择客户", k::kInput},
    {"请先选择供应商", k::kInput},
    {"调入调出仓库不能相同", k::kInput},
    {"元已交班。删除订单将同时登记退回这笔定金（记入本班收银），确定删除吗？", k::kNotice},
    {"元不符：请先点“修改”登记定金，或改回", k::kRefusal, "订单登记的定金（定金框另填未保存）",
     "请先点“修改”登记定金，或改回",
     "DocumentWindowWorkflowTest.AnOrderPastItsDraftIsSavedAndExecutedOnlyWithABookedDeposit"},
    {"无法确认单据编号是否已被使用", k::kFailure},
    {"”已被其他单据或已交班的定金使用，请换一个编号", k::kInput},
    {"单据编号重复或保存错误", k::kInput},
    {"，单据编号重复或保存错误", k::kFailure},
    {"出现问题，系统将不能进行", k::kFailure},
    {"销售区域不能列出", k::kFailure},
    {"员工不能列出", k::kFailure},
    {"待处理单据不能列出", k::kFailure},
    {"经手人过滤不能保存", k::kFailure},
    {"不能开单", k::kFailure},
    {"不能结帐", k::kFailure},
    {"单位不能列出", k::kFailure},
    {"客户资料不能显示", k::kFailure},
    {"单据号不能列出", k::kFailure},
    {"单据不能打开", k::kFailure},
    {"草稿不能打开", k::kFailure},
    {"已执行或已删除，不再是待处理单据", k::kNotice},
    {"历史单据不能汇总", k::kFailure},
    {"单据已有商品明细，不能更换仓库；请先删除明细", k::kRefusal, "单据的商品明细", "请先删除明细",
     "LineEntryWindowTest.ADocumentsWarehouseChangesOnceLineEntryHasDeletedItsLines"},
    {"说明：同一个窗口快捷键不能相同，不同窗口可以采用相同快捷键", k::kInput},
    {"默认定价（标签价格+客户级别折扣+收银员权限控制）", k::kNotice},
    {"”用了两次，同一个窗口快捷键不能相同", k::kInput},
    {"本项选择，在零售窗口开单时，将不能任意选择出货仓库，本项选择后，必须在其后选择一个仓库名称，以便所有的",
     k::kNotice},
    {"行的货币名称不能为空", k::kInput},
    {"行的货币名称与前面重复，请修改", k::kInput},
    {"没有设置计量单位，不能继续操作", k::kRefusal, "商品的计量单位设置", "请先在商品录入中设置其计量单位",
     "LineEntryLookupTest.GoodsLineEntryRefusesAreEnteredOnceTheirSetupIsMended"},
    {"单据存在，需要重复添加吗", k::kInput},
    {"本商品设置不完整，不能填表", k::kRefusal, "商品的设置", "请先在商品录入中补全其设置",
     "LineEntryLookupTest.GoodsLineEntryRefusesAreEnteredOnceTheirSetupIsMended"},
    {"未设置套餐内容，不能填表", k::kRefusal, "套件的内容", "请先在套件合成中设置其内容",
     "LineEntryLookupTest.GoodsLineEntryRefusesAreEnteredOnceTheirSetupIsMended"},
    {"商品不能列出", k::kFailure},
    {"，商品不能列出", k::kFailure},
    {"商品不能查询", k::kFailure},
    {"套件不能计算", k::kFailure},
    {"基本计量单位设置错误，不能继续操作！", k::kRefusal, "商品的计量单位设置",
     "请先在商品录入中设置其计量单位",
     "LineEntryLookupTest.GoodsLineEntryRefusesAreEnteredOnceTheirSetupIsMended"},
    {"套餐尚未构成，不能销售", k::kRefusal, "套件的内容", "请先在套件合成中设置其内容",
     "LineEntryLookupTest.GoodsLineEntryRefusesAreEnteredOnceTheirSetupIsMended"},
    {"没有设置套餐内容，不能销售", k::kRefusal, "套件的内容", "请先在套件合成中设置其内容",
     "LineEntryLookupTest.GoodsLineEntryRefusesAreEnteredOnceTheirSetupIsMended"},
    {"”已停售，不能销售", k::kRefusal, "组件商品的停售",
     "请先在套件合成中去掉该组件，或在商品录入中取消该组件的“停售”",
     "LineEntryLookupTest.AStoppedItemAndAKitOfItAreRefusedOnlyWhereTheyAreSold"},
    {"请先在套件合成中去掉该组件，或在商品录入中取消该组件的“停售”", k::kNotice},
};

// The words of a refusal, and those of a right or an owner: a text that names whose an action is
// refuses everyone else.
constexpr std::string_view kRefusalWords[] = {"不能",   "不允许", "无法", "请先",   "重复",   "尚有",
                                              "尚未",   "已有",   "已经", "已交班", "已制作", "已执行",
                                              "已存在", "已被",   "权",   "属于"};

// Binary mode brings the bytes through unchanged, line ends included. A file that cannot be opened
// gives an empty string and no error, so an unreadable tree shows up later, in the tests' minimum
// counts.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The string literals of one line of code, escapes read; none on a comment line, and a comment
// after the code is left out.
std::vector<std::string> LineLiterals(std::string_view line) {
  // The leading blanks are skipped just to decide what sort of line this is; the scan further down
  // runs over the whole line.
  const std::size_t first = line.find_first_not_of(" \t");
  // An empty or blank line gives npos, and substr would throw std::out_of_range for that position.
  if (first == std::string_view::npos) return {};
  const std::string_view code = line.substr(first);
  // A block comment's inner line starts with "*" and a blank; "*why = …" is code.
  const bool comment_line =
      code.starts_with("//") || code == "*" || code.starts_with("* ") || code.starts_with("*/");
  // Quotes on these lines are no message texts: an #include names a header, and a comment may
  // quote a message, which would then ask for a row of its own.
  if (comment_line || code.starts_with("#include")) return {};
  std::vector<std::string> literals;
  std::string current;
  // The state starts afresh with each line, so a literal has to close on the line where it opens.
  // Neighbouring literals that the compiler would join stay separate here, on one line or on
  // several, and each piece is judged alone: a piece without a refusal word needs no row.
  bool quoted = false;
  // Walks by index, because character literals and escapes move i forward within the body.
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (!quoted) {
      // Tested only outside quotes, so two slashes within a literal are part of its text and do
      // not end the scan. The bound keeps the look ahead inside the line.
      if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
      if (c == '\'' && i + 2 < line.size()) {  // a character literal, '"' included
        // From the opening quote, 'x' takes a step of 2 and '\n' a step of 3 to land on the
        // closing quote, which the loop's own ++i then passes. Without the jump, the character '"'
        // would open a literal and the rest of the line would be read inside out.
        i += line[i + 1] == '\\' ? 3 : 2;
        continue;
      }
      if (c == '"') {
        quoted = true;
        // current still holds the previous literal of the line, so it is emptied when the next one
        // opens.
        current.clear();
      }
      continue;
    }
    // Escapes are read here because the compiler has read them in the table: a row ending in \r\n
    // must equal the source text written with the same escapes. Taking the next character along
    // with the backslash also keeps \" from closing the literal. Other than n, r and t, the
    // character stands for itself, which is right for \" and \\.
    if (c == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      current += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    } else if (c == '"') {
      quoted = false;
      // Adds a copy, so current can be used again. Empty literals are returned too; they hold no
      // refusal word, so ProgramSources drops them.
      literals.push_back(current);
    } else {
      current += c;
    }
  }
  // A literal still open at the end of the line has not been added and is left out.
  return literals;
}

// One entry stands for a text however often the sources repeat it, so place may be just one of
// several spots to look at when the wording is changed.
struct SourceText {
  std::string text;   // UTF-8, as the source has it
  std::string place;  // "goods/goods_changes.cpp:339", the first
};

// The two members answer different questions: candidates tells which texts need a row, all tells
// whether a way forward is said. They also differ in form: candidates holds literals with their
// escapes read, while all holds the files as typed, code and comments included.
struct Sources {
  std::vector<SourceText> candidates;  // the literals holding a refusal word, each once
  std::string all;                     // every source's text, for the ways the program says
};

// The tree is read on the first call and the result kept for the rest of the run, so both tests
// work on one scan. The object is static, so the reference stays valid after the call.
const Sources& ProgramSources() {
  static const Sources sources = [] {
    Sources found;
    // The iterator below throws std::filesystem::filesystem_error when this folder does not exist,
    // so the test needs the source tree on the machine that runs it, not just the built program.
    const std::filesystem::path root = std::filesystem::path(TARVIN_SOURCE_DIR) / "src";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::string extension = entry.path().extension().string();
      // Headers count as well as .cpp files, since a message can be written in either. The
      // is_regular_file check passes over a folder that happens to have such an ending.
      if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
        files.push_back(entry.path());
    }
    // Directory iteration has no specified order. Sorting settles which file counts as the first
    // to hold a text, so the places and the order of the failures do not change from run to run on
    // the same tree.
    std::sort(files.begin(), files.end());
    std::set<std::string> seen;
    for (const std::filesystem::path& file : files) {
      // generic_string writes forward slashes on Windows too; the prefix check for runtime/
      // depends on that, and place shows the same form everywhere.
      const std::string relative = file.lexically_relative(root).generic_string();
      const std::string text = ReadText(file);
      // Has to come before the skip on the next line: a way forward may be found in runtime/ as
      // well, although the literals there need no rows.
      found.all += text;
      // Matches the runtime folder directly under src. A folder of that name deeper in the tree
      // would still be swept.
      if (relative.starts_with("runtime/")) continue;
      std::istringstream lines(text);
      std::string line;
      // Counts from 1, as editors do, and goes up for lines without literals too, so that place
      // points at the right line.
      for (int number = 1; std::getline(lines, line); ++number)
        for (std::string& literal : LineLiterals(line)) {
          // One word anywhere in the literal is enough, whatever the sentence means. Harmless
          // labels are therefore caught as well, and it is the kind of their row that sets them
          // apart from refusals.
          const bool refusing = std::any_of(std::begin(kRefusalWords), std::end(kRefusalWords),
                                            [&literal](std::string_view word) {
                                              // The words are compiled in as GBK while the files
                                              // hold UTF-8, so each word is converted before the
                                              // search. UTF-8 also keeps the match exact: it
                                              // cannot begin in the middle of a character, whereas
                                              // in GBK the second byte of one character and the
                                              // first of the next can look like a third.
                                              return literal.find(rt::GbkToUtf8(word)) != std::string::npos;
                                            });
          // The order of the two conditions matters: insert is reached only for a refusing text,
          // and its second is false for a text met before. insert stores a copy, so moving the
          // literal out on the next line takes nothing from seen.
          if (refusing && seen.insert(literal).second)
            found.candidates.push_back({std::move(literal), relative + ":" + std::to_string(number)});
        }
    }
    return found;
  }();
  return sources;
}

// Every "Suite.Name" of the test sources (TEST, TEST_F, TEST_P; a parameterised one by its name).
const std::set<std::string>& TestNames() {
  // Built once, like the sources. A set is enough because the rows only ask whether a name is
  // there, and for the same reason the order of the directory walk needs no sorting here.
  static const std::set<std::string> names = [] {
    std::set<std::string> found;
    const std::filesystem::path root = std::filesystem::path(TARVIN_SOURCE_DIR) / "tests";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      // A test named in a row must therefore be defined in a .cpp file under tests; one defined in
      // a header is not found.
      if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
      std::string text = ReadText(entry.path());
      // A long test header may be wrapped after the comma. With blanks and line ends taken out,
      // "TEST_F(Suite," followed by "    Name)" on the next line reads TEST_F(Suite,Name), so the
      // search below need not care about layout.
      std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
      // The opening bracket is part of each search text, so TEST( does not match inside TEST_F( or
      // TEST_P(, and one test is not picked up under two macros.
      for (std::string_view macro : {"TEST(", "TEST_F(", "TEST_P("})
        for (std::size_t at = text.find(macro); at != std::string::npos; at = text.find(macro, at + 1)) {
          // A letter, digit or underscore just before the match means a longer identifier, such as
          // MY_TEST(, and not the macro itself. at > 0 guards the look back at the start of the
          // file. The cast is needed because isalnum is undefined for negative values, which the
          // bytes of UTF-8 characters are where char is signed.
          if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
            continue;
          // The name lies between this position and the first closing bracket:
          // TEST(RefusalSweep,Some) yields "RefusalSweep,Some".
          const std::size_t open = at + macro.size();
          const std::size_t end = text.find(')', open);
          // Without a closing bracket, substr would take the whole rest of the file as a name.
          if (end == std::string::npos) continue;
          std::string name = text.substr(open, end - open);
          // Turns "RefusalSweep,Some" into "RefusalSweep.Some", the form the test field of a row
          // uses and gtest prints, so a name can be copied from a test run into the table.
          std::replace(name.begin(), name.end(), ',', '.');
          found.insert(name);
        }
    }
    return found;
  }();
  return names;
}

// Indexes the table by text in UTF-8, the form the literals of the sources have. The pointers
// refer to kRefusalWays itself, which outlives the map. When two rows share a text, emplace keeps
// the first and the failure names it. The check is an EXPECT because gtest's ASSERT macros return
// without a value, which a function returning a map does not allow.
std::map<std::string, const RefusalWay*> RowsByText() {
  std::map<std::string, const RefusalWay*> rows;
  for (const RefusalWay& row : kRefusalWays)
    EXPECT_TRUE(rows.emplace(rt::GbkToUtf8(row.text), &row).second)
        << rt::GbkToUtf8(row.text) << ": two rows";
  return rows;
}

// Spells line breaks as \n and \r, so a failure message stays on one line and shows the text as it
// would be typed into the table. The other bytes, those of multi-byte characters included, are
// copied one by one unchanged.
std::string Shown(std::string_view utf8) {
  std::string shown;
  for (const char c : utf8)
    shown += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
  return shown;
}

// Compares sources and table in both directions. A new text has no row, and a row whose text was
// changed or removed has no source. Rewording a message by one character therefore gives two
// failures, one for the new wording and one for the row left behind, and mending the text of that
// row settles both.
TEST(RefusalSweep, EveryMessageTextThatCanRefuseHasARowSayingWhatItIs) {
  const Sources& sources = ProgramSources();
  // Ends the test when too little was read. With no candidates the first loop would pass without
  // checking anything, and the second would report the whole table as out of date.
  ASSERT_GT(sources.candidates.size(), 200u) << "the sources were not read";
  // Building the map also reports texts with two rows; the second test goes over the table
  // directly and would not notice them.
  const std::map<std::string, const RefusalWay*> rows = RowsByText();
  for (const SourceText& candidate : sources.candidates)
    EXPECT_TRUE(rows.contains(candidate.text))
        << candidate.place << ": \"" << Shown(candidate.text)
        << "\" has no row in kRefusalWays: say what it is, and for a refusal what holds, its way forward "
           "and the test that takes it";
  // A row is kept only while its text is a candidate. A text that now stands only under runtime/
  // or on a comment line counts as gone, as does one that no longer holds a refusal word.
  std::set<std::string> found;
  for (const SourceText& candidate : sources.candidates) found.insert(candidate.text);
  for (const auto& [text, row] : rows)
    EXPECT_TRUE(found.contains(text))
        << "\"" << Shown(text) << "\" is no longer a text of the sources: remove its row";
}

// Checks each row against the program's text and the names of the tests. Whether the row's text is
// still in the sources is left to the first test. Of the named test only its existence is checked,
// so whoever writes the row must see to it that the test really meets the refusal and, for
// kRefusal, takes the way forward.
TEST(RefusalSweep, EveryRefusalNamesWhatHoldsAndAWayTheProgramSaysAndATestMeetsIt) {
  const Sources& sources = ProgramSources();
  const std::set<std::string>& tests = TestNames();
  int refusals = 0;
  for (const RefusalWay& row : kRefusalWays) {
    const std::string text = rt::GbkToUtf8(row.text);
    // Handled first because its demand is the reverse of a refusal's: here the way must not be in
    // the program yet. The test field is not looked at.
    if (row.kind == k::kWayToDo) {
      EXPECT_FALSE(row.holds.empty() || row.way.empty()) << text;
      // Finding the way is the failure here, which forces the row to move to a refusal kind once
      // the program says it. An empty way would be found at position 0, so it fails here as well
      // as in the check above.
      EXPECT_EQ(sources.all.find(rt::GbkToUtf8(row.way)), std::string::npos)
          << text
          << ": the program says its way forward now: make the row a refusal with the test that takes it";
      continue;
    }
    // For the kinds that are left, a filled field suggests that the row has the wrong kind, or
    // that its kind was changed and the old fields stayed behind. Either way the row fails instead
    // of being passed over with its claims unchecked.
    if (row.kind != k::kRefusal && row.kind != k::kRefusalSaid) {
      EXPECT_TRUE(row.holds.empty() && row.way.empty() && row.test.empty()) << text;
      continue;
    }
    // Counts the rows of both refusal kinds, for the minimum asked after the loop.
    ++refusals;
    EXPECT_FALSE(row.holds.empty()) << text << ": what holds?";
    // Not covered by the search below: find with an empty string succeeds at position 0, so a row
    // without a way would pass there.
    EXPECT_FALSE(row.way.empty()) << text << ": what is the way forward?";
    // The way is matched as one unbroken run of bytes against the files as typed. A sentence split
    // over two literals is not found whole, and a line break stands in the file as a backslash and
    // a letter, not as the character. A row should therefore give a stretch that lies within one
    // literal and holds no escape.
    EXPECT_NE(sources.all.find(rt::GbkToUtf8(row.way)), std::string::npos)
        << text << ": the way forward \"" << rt::GbkToUtf8(row.way) << "\" is said nowhere in the program";
    // An empty test field is not among the names either, so it fails here too, and the message
    // then reads "no test named". Renaming a test that a row refers to makes this check fail until
    // the row follows.
    EXPECT_TRUE(tests.contains(std::string(row.test)))
        << text << ": no test " << (row.test.empty() ? std::string("named") : std::string(row.test));
  }
  // Guards against a table whose rows have lost their refusal kinds: the loop asks nothing more of
  // the remaining kinds than empty fields, so it could pass with hardly a way forward checked.
  EXPECT_GT(refusals, 20);
}

}  // namespace
