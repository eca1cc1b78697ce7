/*
 * Lays out the party tables and the yearly card document table and makes them known to the
 * registries. RegisterPartyTables hands over the field lists. RegisterPartyKeyHolders declares
 * where a party's name and number are held and which figures keep a party, together with functions
 * that zero such a figure, add sample parties, or rename and delete one. Those functions go
 * through the ordinary add, modify and delete calls, so whatever these refuse is refused here too.
 * For a modify they read the stored texts, change one in a copy and pass on both versions. The
 * field lists are built once and shared by reference.
 */
#include "parties/party_tables.h"

#include <utility>

#include "core/document_tables.h"
#include "core/entry_fields.h"
#include "core/reconciliation.h"
#include "core/year_letters.h"
#include "parties/customer_records.h"
#include "parties/party_records.h"
#include "parties/stored_value_cards.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/text.h"

namespace tarvin {

using rt::FieldDesc;
using rt::FieldType;

namespace {

// Party names are the detail accounts' names, so they fit slkm.edb's 明细科目.
constexpr int kNameWidth = 50;
// Shared by the 单位编号 of the customer, supplier and other receivable tables, so their numbers keep
// one width. The card documents store theirs as a Double and do not use it.
constexpr int kNumberWidth = 20;
constexpr int kDocumentNumberWidth = 40;

// A party's number is an item of every document's header made with it (综合, a draft's 基本).
std::vector<rt::DeclaredField> IntoHeader() { return DocumentHeaderItemPlaces(); }
// A customer's phone is an item of her posted documents' 综合.
std::vector<rt::DeclaredField> IntoSummary() {
  return GoesTo({DocumentHeaderSchemaPath(), DocumentHeaderFields(), "综合"});
}

}  // namespace

// Places matter as well as names: the customer_field constants count a record's fields from 1, and
// a customer's texts are reached at the constant less 1. A field moved or inserted here has to be
// followed by those constants.
const std::vector<FieldDesc>& CustomerFields() {
  // 储值密码 holds a salted hash, never the password typed. The phone is an item of every sold
  // document's 综合 too.
  static const std::vector<FieldDesc> fields = {
      {"单位编号", FieldType::Text, kNumberWidth, {}, true, IntoHeader()},
      {"单位名称", FieldType::Text, kNameWidth, {}, true},
      {"联系人", FieldType::Text, 20},
      {"级别", FieldType::Text, 20},
      PartyLastNumberField(),
      {"储值卡号", FieldType::Text, 30, {}, true},
      {"单位地址", FieldType::Text, 80},
      {"积分", FieldType::Double, 8},
      {"储值金额", FieldType::Double, 8},
      {"联系电话", FieldType::Text, 30, {}, false, IntoSummary()},
      {"所属区域", FieldType::Text, 30},
      {"挂账金额", FieldType::Double, 8},
      {"储值密码", FieldType::Text, 160},
      {"快捷方式", FieldType::Text, 30},
      {"折扣", FieldType::Double, 8},
  };
  return fields;
}

// The number and the name have to stay first: PartyPath and AddSampleParty write them at texts 0
// and 1, for suppliers and other receivables alike. 挂账金额 is Text here, where the customers' table
// has a Double.
const std::vector<FieldDesc>& SupplierFields() {
  static const std::vector<FieldDesc> fields = {
      {"单位编号", FieldType::Text, kNumberWidth, {}, true, IntoHeader()},
      {"单位名称", FieldType::Text, kNameWidth, {}, true},
      {"快捷方式", FieldType::Text, 30},
      {"联系人", FieldType::Text, 20},
      {"联系电话", FieldType::Text, 30},
      PartyLastNumberField(),
      {"挂账金额", FieldType::Text, 20},
      {"单位地址", FieldType::Text, 80},
      {"分类", FieldType::Memo, 0, "\\"},
  };
  return fields;
}

// Only the first two places agree with the suppliers' table. 挂账金额 is sixth here and seventh there,
// which is why ZeroPartyBalance takes its place from LayoutOf and not from a constant.
const std::vector<FieldDesc>& OtherReceivableFields() {
  static const std::vector<FieldDesc> fields = {
      {"单位编号", FieldType::Text, kNumberWidth, {}, true, IntoHeader()},
      {"单位名称", FieldType::Text, kNameWidth, {}, true},
      {"联系电话", FieldType::Text, 30},
      {"快捷方式", FieldType::Text, 30},
      PartyLastNumberField(),
      {"挂账金额", FieldType::Text, 20},
  };
  return fields;
}

// 级别名称 has the same width, 20, as the customers' 级别, so a level's name fits there whole; widening
// one calls for widening the other.
const std::vector<FieldDesc>& CustomerLevelFields() {
  static const std::vector<FieldDesc> fields = {
      {"级别名称", FieldType::Text, 20, {}, true},
      {"可否免单", FieldType::Text, 2},
      {"可否折扣", FieldType::Text, 2},
      {"折扣", FieldType::Double, 8},
      {"可否挂账", FieldType::Text, 2},
      {"挂账额度", FieldType::Double, 8},
      {"可否附加", FieldType::Text, 2},
      {"附加降比", FieldType::Double, 8},
      {"可否积分", FieldType::Text, 2},
      {"积分起始日", FieldType::DateTime, 8},
      {"积分截止日", FieldType::DateTime, 8},
  };
  return fields;
}

const std::vector<FieldDesc>& PointsRuleFields() {
  static const std::vector<FieldDesc> fields = {
      {"消费金额", FieldType::Double, 8},
      {"积分数量", FieldType::Double, 8},
      {"抵扣金额", FieldType::Double, 8},
      {"抵扣积分", FieldType::Double, 8},
  };
  return fields;
}

// 区域名称 has the width of the customers' 所属区域, 30, and the two should change together.
const std::vector<FieldDesc>& SalesRegionFields() {
  static const std::vector<FieldDesc> fields = {{"区域编号", FieldType::Double, 8},
                                                {"区域名称", FieldType::Text, 30, {}, true}};
  return fields;
}

const std::vector<FieldDesc>& SupplierCategoryFields() {
  static const std::vector<FieldDesc> fields = {
      // A title is a step of the categories' paths, which "\\" parts.
      {"标题", FieldType::Text, 40, "\\", true},
      {"图片索引", FieldType::Integer},
      {"选中图片", FieldType::Integer},
      {"项目数值", FieldType::Integer},
      {"标志", FieldType::Integer},
      {"层次", FieldType::Integer},
  };
  return fields;
}

// 单位名称 takes kNameWidth so that a customer's whole name fits, also after a rename, which
// RegisterPartyKeyHolders has carried into these rows.
const std::vector<FieldDesc>& CardDocumentFields() {
  // A card document uses 日期, 单据类型, 单据编号, 单位名称, 单位编号, 总流水号, 制单人, 应收金额 and
  // 现收金额; the others keep the shape of a document header.
  static const std::vector<FieldDesc> fields = {
      {"日期", FieldType::DateTime, 8},
      {"单据类型", FieldType::Text, 10},
      {"单据编号", FieldType::Text, kDocumentNumberWidth},
      {"单位名称", FieldType::Text, kNameWidth, {}, true},
      {"单位编号", FieldType::Double, 8},
      {"仓库名称", FieldType::Text, 40},
      {"经手人", FieldType::Text, 20},
      {"总流水号", FieldType::Integer, 4},
      {"数量合计", FieldType::Double, 8},
      {"金额合计", FieldType::Double, 8},
      {"成本合计", FieldType::Double, 8},
      {"利润合计", FieldType::Double, 8},
      {"制单人", FieldType::Text, 20},
      {"审核人", FieldType::Text, 20},
      {"业务附加", FieldType::Text, 20},
      {"运费", FieldType::Double, 8},
      {"订金", FieldType::Double, 8},
      {"折扣", FieldType::Double, 8},
      {"备注", FieldType::Text, 100},
      {"对账信息", FieldType::Text, 100},
      {"提成合计", FieldType::Double, 8},
      {"原始金额", FieldType::Double, 8},
      {"预订失效日", FieldType::DateTime, 8},
      {"应收金额", FieldType::Double, 8},
      {"现收金额", FieldType::Double, 8},
      {"挂账金额", FieldType::Double, 8},
      {"储卡金额", FieldType::Double, 8},
      {"积分金额", FieldType::Double, 8},
  };
  return fields;
}

// Each year has a file of its own, with the year's letters before spltt. RegisterPartyTables
// builds the same name without the extension, so a change to the pattern belongs in both places.
std::string CardDocumentTablePath(std::string_view goods_folder, int year) {
  return rt::JoinPath(goods_folder, YearLetters(year) + "spltt.edb");
}

bool EnsureCardDocumentTable(std::string_view path, std::string_view password) {
  // An existing file is left as it is: it is neither opened nor compared with CardDocumentFields.
  if (rt::FileExists(path)) return true;
  if (!rt::CreateTable(path, CardDocumentFields())) return false;
  // CreateTable is given no password, so a new table gets one in a second step, once it is open.
  // With an empty password there is nothing to set.
  if (password.empty()) return true;
  rt::TableFile table;
  return table.Open(path, "") && table.ChangePassword(password);
}

// Counts the records other than `self` whose text is the same key under SameKeyName. A record
// being edited passes its own number and so does not clash with itself; a `self` that no record
// has leaves none out. As the test is != 0, a negative count would also answer held.
bool KeyTextHeldByAnother(const rt::TableFile& table, rt::FieldRef field, std::string_view text, int self) {
  return table.Count(rt::Selection([&](const rt::TableFile& t) {
    return t.RecordNumber() != self && SameKeyName(t.ReadText(field), text);
  })) != 0;
}

bool CardNumberHeldByAnother(const rt::TableFile& customers, std::string_view card_number, int self) {
  const std::string card = rt::Trim(card_number);
  // Customers without a card all have a blank number, so a blank one is no clash. Otherwise both
  // sides are trimmed and compared exactly, not through SameKeyName: " 1024 " typed meets "1024"
  // stored.
  if (card.empty()) return false;
  return customers.Count(rt::Selection([&card, self](const rt::TableFile& t) {
    return t.RecordNumber() != self && rt::Trim(t.ReadText(customer_field::k储值卡号)) == card;
  })) != 0;
}

void RegisterPartyTables(TableSchemaRegistry& registry) {
  registry.Register({"khk\\khsz", CustomerFields(), {}});
  registry.Register({"khk\\khjb", CustomerLevelFields(), {}});
  registry.Register({"khk\\jfsz", PointsRuleFields(), {}});
  registry.Register({"khk\\fqsz", SalesRegionFields(), {}});
  registry.Register({"gyk\\gysz", SupplierFields(), {}});
  registry.Register({"gyk\\yssz", OtherReceivableFields(), {}});
  registry.Register({"gyk\\gyfl", SupplierCategoryFields(), {}});
  // The year is read when this runs, so only the card table of that year is registered here. The
  // key holders reach the other years through HolderScope::kEveryYear.
  registry.Register({"spk\\" + YearLetters(rt::Today().Year()) + "spltt", CardDocumentFields(), {}});
}

namespace {

// What lifts a party's figure: its window sets it back to 0 ("请先在供应商设置中将挂账金额改为0").
std::string FigureWayForward(std::string_view window, std::string_view figure) {
  // The figures of the record holders and the DeclareWayForward entries both take their text from
  // here, so the step a refusal names and the step declared for it agree to the letter.
  return "请先在" + std::string(window) + "中将" + std::string(figure) + "改为0";
}

// A figure set to 0 in the editor: a text the stored one differs from, so the save writes it (and,
// for 挂账金额, the party's detail account with it).
std::string ZeroText(const std::string& stored) { return stored == "0" ? "0.00" : "0"; }

// `field` is a customer_field constant, counted from 1. The texts just read go to CustomerModify
// as the old state, so the zeroed figure is the only difference between the two versions. A
// customer that cannot be read, or an outcome other than kDone, gives false.
bool ZeroCustomerFigure(const SharedContext& context, const KeyRef& key, int field) {
  const CustomerModule module(context);
  CustomerTexts loaded;
  if (!ReadStoredCustomer(module, key.code, loaded)) return false;
  CustomerTexts edited = loaded;
  edited[static_cast<std::size_t>(field - 1)] = ZeroText(loaded[static_cast<std::size_t>(field - 1)]);
  return CustomerModify(module, loaded, edited, {loaded[customer_field::k折扣 - 1], "否"}).outcome ==
         CustomerOutcome::kDone;
}

bool ZeroPartyBalance(const SharedContext& context, PartyKind kind, const KeyRef& key) {
  const CustomerModule module(context);
  rt::TableFile table;
  if (!module.OpenTable(PartyTableOf(module, kind), table) || !table.First() ||
      !table.Find(rt::TableFilter().Equals("单位编号", key.code)))
    return false;
  const PartyTexts loaded = ReadPartyTexts(table);
  // The texts are already copied out, and closing here means this handle is no longer open when
  // PartyModify does its write.
  table.Close();
  PartyTexts edited = loaded;
  const std::size_t at = static_cast<std::size_t>(LayoutOf(kind).balance_field - 1);
  // balance_field counts from 1, so 7 becomes index 6. A value of 0 would turn into the largest
  // size_t, and this test stops that as well before anything is indexed.
  if (at >= edited.size()) return false;
  edited[at] = ZeroText(loaded[at]);
  return PartyModify(module, kind, loaded, edited).outcome == PartyOutcome::kDone;
}

// The record of a party kind: found by 单位编号, named by 单位名称, with the figures that keep it.
KeyHolder PartyRecordHolder(KeyKind kind, std::string table, std::vector<HeldFigure> figures) {
  KeyHolder record;
  record.kind = kind;
  record.table = std::move(table);
  record.field = "单位名称";
  record.code_field = "单位编号";
  // Marks the table as the party's own record, as opposed to a place that merely mentions the
  // party. PartyNumberHeld passes over holders marked this way.
  record.record = true;
  record.figures = std::move(figures);
  return record;
}

// `balance`: the party's window keeps its 挂账金额 in the detail's record too.
KeyHolder DetailOf(KeyKind kind, std::string account, std::string window, bool balance) {
  KeyHolder detail;
  detail.kind = kind;
  detail.detail_of = std::move(account);
  detail.owner_window = std::move(window);
  if (balance) detail.detail_figures = {"挂账金额"};
  return detail;
}

// `field`: what a rename path changes, the name (单位名称) or the number (单位编号).
KeyPathResult CustomerPath(const SharedContext& context, const KeyRef& key, const std::string* to,
                           int field = customer_field::k单位名称) {
  const CustomerModule module(context);
  // A null `to` asks for a delete, which needs only the number in key.code; `field` plays no part
  // then.
  if (to == nullptr) {
    const CustomerResult result = CustomerDelete(module, key.code);
    return {result.outcome == CustomerOutcome::kDone, MessageOf(result, CustomerOperation::kDelete).text};
  }
  CustomerTexts loaded;
  // The modify needs the complete old texts, so a customer that cannot be read ends here with a
  // message of its own and CustomerModify is not called.
  if (!ReadStoredCustomer(module, key.code, loaded)) return {false, "编号不存在，请修改"};
  CustomerTexts edited = loaded;
  edited[static_cast<std::size_t>(field - 1)] = *to;
  const CustomerResult result =
      CustomerModify(module, loaded, edited, {loaded[customer_field::k折扣 - 1], "否"});
  return {result.outcome == CustomerOutcome::kDone, MessageOf(result, CustomerOperation::kModify).text};
}

// `field` is an index into the texts, counted from 0: the default 1 is the name and 0 the number.
// CustomerPath takes customer_field constants counted from 1, so a value that suits one function
// is off by one in the other.
KeyPathResult PartyPath(const SharedContext& context, PartyKind kind, const KeyRef& key,
                        const std::string* to, std::size_t field = 1) {
  const CustomerModule module(context);
  if (to == nullptr) {
    const PartyResult result = PartyDelete(module, kind, key.code);
    return {result.outcome == PartyOutcome::kDone, MessageOf(result, PartyOperation::kDelete, kind).text};
  }
  rt::TableFile table;
  if (!module.OpenTable(PartyTableOf(module, kind), table) || !table.First() ||
      !table.Find(rt::TableFilter().Equals("单位编号", key.code)))
    return {false, "记录不存在"};
  // Read afresh on each call, so the old state PartyModify is given is what the table holds at
  // this moment and not what the key was made from.
  const PartyTexts loaded = ReadPartyTexts(table);
  table.Close();
  PartyTexts edited = loaded;
  edited[field] = *to;
  const PartyResult result = PartyModify(module, kind, loaded, edited);
  return {result.outcome == PartyOutcome::kDone, MessageOf(result, PartyOperation::kModify, kind).text};
}

// The key sweeps' sample parties, added as their windows add them: a customer of the level 普通,
// or a supplier or other receivable; false when the add is refused.
bool AddSampleCustomer(const SharedContext& context, const std::string& number, const std::string& name) {
  const CustomerModule module(context);
  CustomerTexts texts;
  texts[customer_field::k单位编号 - 1] = number;
  texts[customer_field::k单位名称 - 1] = name;
  // Number, name and level are the only texts filled in; the others go to CustomerAdd as they were
  // constructed.
  texts[customer_field::k级别 - 1] = "普通";
  return CustomerAdd(module, texts, {"1", "否"}).outcome == CustomerOutcome::kDone;
}

bool AddSampleParty(const SharedContext& context, PartyKind kind, const std::string& number,
                    const std::string& name) {
  const CustomerModule module(context);
  // Sized to the kind's field count before the first two places are written. The count has to come
  // from the layout, since the suppliers' table has nine fields and the other receivables' six.
  PartyTexts texts(static_cast<std::size_t>(LayoutOf(kind).field_count));
  texts[0] = number;
  texts[1] = name;
  return PartyAdd(module, kind, texts).outcome == PartyOutcome::kDone;
}

}  // namespace

// The holders are declared first, then the ways to lift a figure, the samples, and the rename and
// delete paths. A new table that names a party needs a holder here, or a rename through the
// registry would not reach it.
void RegisterPartyKeyHolders(KeyHolderRegistry& registry) {
  constexpr std::string_view kCustomers = "公司客户设置";
  // Each figure comes with the words that say what the customer still has and the step that lifts
  // it. The functions behind these steps are declared further down, one for each of the three
  // figures.
  registry.Declare(PartyRecordHolder(KeyKind::kCustomer, "khk\\khsz",
                                     {{"储值金额", "有储值卡余额", FigureWayForward(kCustomers, "储值金额")},
                                      {"积分", "有积分", FigureWayForward(kCustomers, "积分")},
                                      {"挂账金额", "有挂账金额", FigureWayForward(kCustomers, "挂账金额")}}));
  registry.Declare(DetailOf(KeyKind::kCustomer, "应收账款", std::string(kCustomers), true));
  registry.Declare(DetailOf(KeyKind::kCustomer, "储值金", std::string(kCustomers), false));
  // A card's documents name its holder and follow her name. They are history, as executed sales
  // are: a customer whose card is spent (储值金额 0, her 储值金 detail settled) may go, and they keep
  // the name they were made under. The same holds for the operator who took the money (制单人).
  for (const auto& [kind, field] :
       {std::pair{KeyKind::kCustomer, "单位名称"}, std::pair{KeyKind::kOperator, "制单人"}}) {
    // Each pass declares one holder over the same table: the customer's follows 单位名称, the
    // operator's 制单人. The path leaves out the year's letters, because the scope covers each year's
    // file.
    KeyHolder cards;
    cards.kind = kind;
    cards.scope = HolderScope::kEveryYear;
    cards.table = "spk\\spltt";
    cards.field = field;
    cards.rows_go = false;
    // A deleted operator's name stays his, as in every record he made or took in.
    cards.reserves_name = kind == KeyKind::kOperator;
    registry.Declare(std::move(cards));
  }
  // A card's takings row in the reconciliation ledgers names her as well.
  DeclareLedgerPartyNames(
      registry, KeyKind::kCustomer,
      [](std::string_view number) { return number.starts_with(kCardNumberPrefix); },
      std::string(kCardNumberPrefix) + "990101t1");
  registry.Declare(
      PartyRecordHolder(KeyKind::kSupplier, "gyk\\gysz",
                        {{"挂账金额", "有挂账金额", FigureWayForward("供应商设置", "挂账金额")}}));
  registry.Declare(DetailOf(KeyKind::kSupplier, "应付账款", "供应商设置", true));
  registry.Declare(
      PartyRecordHolder(KeyKind::kOtherReceivable, "gyk\\yssz",
                        {{"挂账金额", "有挂账金额", FigureWayForward("其他应收款设置", "挂账金额")}}));
  // No balance figure is asked for here, in line with RulesOf, where this is the one kind whose
  // detail account carries no balance.
  registry.Declare(DetailOf(KeyKind::kOtherReceivable, "其他应收款", "其他应收款设置", false));
  // A customer's and a supplier's 单位编号, which pending documents' headers name beside the party's
  // name: the record's own field; the documents (src/documents) follow a renumber.
  for (const auto& [kind, table] :
       {std::pair{KeyKind::kCustomerNumber, "khk\\khsz"}, std::pair{KeyKind::kSupplierNumber, "gyk\\gysz"}}) {
    // The key is the number itself, so `field` is 单位编号 and no code_field or figures are given.
    // With `record` set, PartyNumberHeld leaves this table to its caller, who looks through the
    // party records.
    KeyHolder numbers;
    numbers.kind = kind;
    numbers.table = table;
    numbers.field = "单位编号";
    numbers.record = true;
    registry.Declare(std::move(numbers));
  }

  // Each figure is set back to 0 in its party's window.
  for (const auto& [field, name] :
       {std::pair{customer_field::k储值金额, "储值金额"}, std::pair{customer_field::k积分, "积分"},
        std::pair{customer_field::k挂账金额, "挂账金额"}}) {
    // `field` is captured by value, so the function stays usable after the loop variable is gone.
    // The customer is found by place.key, the key of the place where the figure was met.
    registry.DeclareWayForward(
        {FigureWayForward(kCustomers, name), [field](const SharedContext& context, const HolderPlace& place) {
           return ZeroCustomerFigure(context, place.key, field);
         }});
  }
  for (const auto& [kind, title] : {std::pair{PartyKind::kSuppliers, "供应商设置"},
                                    std::pair{PartyKind::kOtherReceivables, "其他应收款设置"}}) {
    // One function serves both kinds, as ZeroPartyBalance looks up the table and the balance's
    // place from the captured kind.
    registry.DeclareWayForward(
        {FigureWayForward(title, "挂账金额"), [kind](const SharedContext& context, const HolderPlace& place) {
           return ZeroPartyBalance(context, kind, place.key);
         }});
  }

  registry.DeclareSample(
      {KeyKind::kCustomer, [](const SharedContext& context, int n) -> std::optional<KeyRef> {
         // n = 3 gives 860003 and 扫查客户3. The samples use separate blocks from 760000, 860000,
         // 870000, 960000 and 970000, so their numbers do not meet while n stays between 0 and
         // 9999.
         const std::string number = std::to_string(860000 + n), name = "扫查客户" + std::to_string(n);
         // A refused add gives no key, rather than one for a party that was not added.
         if (!AddSampleCustomer(context, number, name)) return std::nullopt;
         return KeyRef{number, name, {}};
       }});
  for (const PartyKind kind : {PartyKind::kSuppliers, PartyKind::kOtherReceivables}) {
    registry.DeclareSample(
        {KeyKindOf(kind), [kind](const SharedContext& context, int n) -> std::optional<KeyRef> {
           // The block is chosen before n is added: n = 3 gives 960003 for a supplier and 760003
           // for an other receivable.
           const std::string number = std::to_string((kind == PartyKind::kSuppliers ? 960000 : 760000) + n);
           const std::string name = "扫查单位" + std::to_string(n);
           if (!AddSampleParty(context, kind, number, name)) return std::nullopt;
           return KeyRef{number, name, {}};
         }});
  }
  // A number's samples are parties of their own, found by the number they were added under.
  registry.DeclareSample(
      {KeyKind::kCustomerNumber, [](const SharedContext& context, int n) -> std::optional<KeyRef> {
         const std::string number = std::to_string(870000 + n);
         if (!AddSampleCustomer(context, number, "扫查编号客户" + std::to_string(n))) return std::nullopt;
         // The number fills both places, the same form RunPartyModify gives a number key. In the
         // samples of the name kinds above, the second place holds the name.
         return KeyRef{number, number, {}};
       }});
  registry.DeclareSample(
      {KeyKind::kSupplierNumber, [](const SharedContext& context, int n) -> std::optional<KeyRef> {
         const std::string number = std::to_string(970000 + n);
         if (!AddSampleParty(context, PartyKind::kSuppliers, number, "扫查编号单位" + std::to_string(n)))
           return std::nullopt;
         return KeyRef{number, number, {}};
       }});
  // The third member is true for a path that changes the key and false for a delete. A delete's
  // function leaves its text parameter unnamed and passes nullptr on instead.
  registry.DeclarePath({KeyKind::kCustomerNumber, "公司客户设置 修改编号", true,
                        [](const SharedContext& context, const KeyRef& key, const std::string& to) {
                          return CustomerPath(context, key, &to, customer_field::k单位编号);
                        }});
  registry.DeclarePath({KeyKind::kCustomerNumber, "公司客户设置 删除", false,
                        [](const SharedContext& context, const KeyRef& key, const std::string&) {
                          // The same delete is declared under kCustomer below: it removes the
                          // record with its name and its number, so it is a path for both key
                          // kinds.
                          return CustomerPath(context, key, nullptr);
                        }});
  registry.DeclarePath({KeyKind::kSupplierNumber, "供应商设置 修改编号", true,
                        [](const SharedContext& context, const KeyRef& key, const std::string& to) {
                          // The 0 picks the number; left out, the default 1 would write the new
                          // number into the supplier's name.
                          return PartyPath(context, PartyKind::kSuppliers, key, &to, 0);
                        }});
  registry.DeclarePath({KeyKind::kSupplierNumber, "供应商设置 删除", false,
                        [](const SharedContext& context, const KeyRef& key, const std::string&) {
                          return PartyPath(context, PartyKind::kSuppliers, key, nullptr);
                        }});
  registry.DeclarePath({KeyKind::kCustomer, "公司客户设置 修改", true,
                        [](const SharedContext& context, const KeyRef& key, const std::string& to) {
                          // Without a fourth argument CustomerPath changes 单位名称, which is the key
                          // of this kind.
                          return CustomerPath(context, key, &to);
                        }});
  registry.DeclarePath({KeyKind::kCustomer, "公司客户设置 删除", false,
                        [](const SharedContext& context, const KeyRef& key, const std::string&) {
                          return CustomerPath(context, key, nullptr);
                        }});
  // Other receivables get only these name paths and none for a number, as NumberKindOf has no kind
  // for them.
  for (const auto& [kind, title] : {std::pair{PartyKind::kSuppliers, "供应商设置"},
                                    std::pair{PartyKind::kOtherReceivables, "其他应收款设置"}}) {
    registry.DeclarePath({KeyKindOf(kind), std::string(title) + " 修改", true,
                          [kind](const SharedContext& context, const KeyRef& key, const std::string& to) {
                            return PartyPath(context, kind, key, &to);
                          }});
    registry.DeclarePath({KeyKindOf(kind), std::string(title) + " 删除", false,
                          [kind](const SharedContext& context, const KeyRef& key, const std::string&) {
                            return PartyPath(context, kind, key, nullptr);
                          }});
  }
}

}  // namespace tarvin
