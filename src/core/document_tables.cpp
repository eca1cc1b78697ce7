#include "core/document_tables.h"

#include "core/category_path.h"
#include "core/data_directory.h"
#include "core/entry_fields.h"
#include "core/reconciliation.h"
#include "core/year_letters.h"
#include "runtime/text/clock.h"

namespace tarvin {

using rt::FieldType;

namespace {

constexpr int kDocNumberWidth = 40;
constexpr int kDocNameWidth = 60;
constexpr int kDocPersonWidth = 20;

std::string YearSchemaPrefix() {
  // cgk starts as a copy of xsk, so the template data set holds the sales area's tables only.
  return std::string(area::kSalesDocuments) + "\\" + YearLetters(rt::Today().Year());
}

// A line cell's text is a cell of the stored document's and the draft's 内容 as well.
std::vector<rt::DeclaredField> ContentPlaces() {
  return Flows({GoesTo({DocumentHeaderSchemaPath(), DocumentHeaderFields(), "内容"}),
                GoesTo({kDraftSchemaPath, DraftTableFields(), "内容"})});
}

// A party's 上次单据号: a posted number, which the next document's hint carries into 综合 (`summary`).
rt::FieldDesc LastNumberField(const std::vector<rt::DeclaredField>& summary) {
  return {"上次单据号", FieldType::Text, kDocNumberWidth, {}, false, summary};
}

// Where a posted number goes next: it becomes the 上次单据号 of the customer, supplier or other
// receivable it names, and from there an item of the next document's 综合.
std::vector<rt::DeclaredField> NumberPlaces(const std::vector<rt::DeclaredField>& summary) {
  const std::vector<rt::FieldDesc> party = {LastNumberField(summary)};
  std::vector<rt::DeclaredField> places;
  for (const std::string_view table : {"khk\\khsz", "gyk\\gysz", "gyk\\yssz"})
    rt::AddPlaces(places, GoesTo({table, party, "上次单据号"}));
  rt::AddPlaces(places, summary);
  return places;
}

}  // namespace

rt::FieldDesc PartyLastNumberField() {
  return LastNumberField(GoesTo({DocumentHeaderSchemaPath(), DocumentHeaderFields(), "综合"}));
}

const std::vector<rt::FieldDesc>& DocumentHeaderFields() {
  static const std::vector<rt::FieldDesc> fields = [] {
    std::vector<rt::FieldDesc> list = {
        {"日期", FieldType::DateTime, 8},
        {"月", FieldType::Integer, 4},
        {"单据号", FieldType::Text, kDocNumberWidth, {}, true},
        {"单位名", FieldType::Text, kDocNameWidth},
        {"仓库名", FieldType::Text, 40, {}, false, VoucherSummaryPlaces()},
        {"区域", FieldType::Text, 30},
        {"金额", FieldType::Double, 8},
        {"利润", FieldType::Double, 8},
        {"提成人", FieldType::Text, kDocPersonWidth},
        {"提成额", FieldType::Double, 8},
        // The lines ("$") of 38 cells ("￥"), the header items and the settlement figures ("$").
        {"内容", FieldType::Memo, 0, "$￥"},
        {"综合", FieldType::Memo, 0, "$"},
        {"结算", FieldType::Memo, 0, "$"},
        {"结束日期", FieldType::DateTime, 8},
        {"定金", FieldType::Double, 8},
        {"审核", FieldType::Integer, 4},
        {"关联人", FieldType::Text, kDocPersonWidth},
        {"运费", FieldType::Text, 20},
    };
    // The staff (经手人) and the association are items of 综合, and of a pending document's 基本; a
    // number becomes the party's 上次单据号, which the next document's hint carries into its 综合.
    const std::vector<rt::DeclaredField> summary = GoesTo({DocumentHeaderSchemaPath(), list, "综合"});
    const std::vector<rt::DeclaredField> items =
        Flows({summary, GoesTo({kDraftSchemaPath, DraftTableFields(), "基本"})});
    for (rt::FieldDesc& field : list) {
      if (field.name == "提成人" || field.name == "关联人") field.flows = items;
      if (field.name == "单据号") field.flows = NumberPlaces(summary);
    }
    return list;
  }();
  return fields;
}

const std::vector<rt::FieldDesc>& DocumentLineFields() {
  static const std::vector<rt::FieldDesc> fields = [] {
    const std::vector<rt::DeclaredField> content = ContentPlaces();
    return std::vector<rt::FieldDesc>{
        {"日期", FieldType::DateTime, 8},
        {"单据类别", FieldType::Integer, 4},
        {"单据号", FieldType::Text, kDocNumberWidth, {}, true},
        {"单位名", FieldType::Text, kDocNameWidth},
        {"仓库名", FieldType::Text, 40},
        {"编号", FieldType::Text, 30, {}, false, content},
        {"实际编号", FieldType::Text, 30, {}, false, content},
        {"名称", FieldType::Text, kDocNameWidth, {}, false, content},
        {"颜色", FieldType::Text, 20, {}, false, content},
        {"尺码", FieldType::Text, 20, {}, false, content},
        {"数量", FieldType::Double, 8},
        {"单位", FieldType::Text, 10, {}, false, content},
        {"单价", FieldType::Double, 8},
        {"金额", FieldType::Double, 8},
        {"利润", FieldType::Double, 8},
        {"大类名称", FieldType::Text, kCategoryPathLength, {}, false, content},
        {"提成人", FieldType::Text, kDocPersonWidth},
        {"提成比例", FieldType::Double, 8},
        {"提成金额", FieldType::Double, 8},
        {"关联人", FieldType::Text, kDocPersonWidth},
        {"货号", FieldType::Text, 30, {}, false, content},
    };
  }();
  return fields;
}

const std::vector<rt::FieldDesc>& ReturnRecordFields() {
  static const std::vector<rt::FieldDesc> fields = {{"日期", FieldType::DateTime, 8},
                                                    {"单据号", FieldType::Text, kDocNumberWidth, {}, true},
                                                    {"行号", FieldType::Integer, 4},
                                                    {"销售年份", FieldType::Integer, 4},
                                                    {"销售单号", FieldType::Text, kDocNumberWidth, {}, true},
                                                    {"销售行", FieldType::Integer, 4},
                                                    {"数量", FieldType::Double, 8},
                                                    {"积分", FieldType::Double, 8}};
  return fields;
}

const std::vector<rt::FieldDesc>& DraftTableFields() {
  // 基本 joins the header's twelve items by "$"; 内容 the lines ("$") of their cells ("￥").
  static const std::vector<rt::FieldDesc> fields = {
      {"日期", FieldType::DateTime},
      {"单据号", FieldType::Text, 100, {}, true},
      // The remark, the one item typed into 基本, leads the voucher lines' 摘要.
      {"基本", FieldType::Memo, 0, "$", false, VoucherSummaryPlaces()},
      {"内容", FieldType::Memo, 0, "$￥"},
      {"单位名", FieldType::Text, 100},
      {"结束日期", FieldType::DateTime},
      {"定金", FieldType::Double},
      {"审核", FieldType::Integer},
      {"审核意见", FieldType::Memo}};
  return fields;
}

const std::vector<rt::FieldDesc>& FinanceDocumentFields() {
  static const std::vector<rt::FieldDesc> fields = [] {
    std::vector<rt::FieldDesc> list = {
        {"日期", FieldType::DateTime, 8},
        {"单据号", FieldType::Text, 20, {}, true},
        {"单位名", FieldType::Text, 50},
        {"金额", FieldType::Double, 8},
        {"内容", FieldType::Memo, 10},
        // 综合 joins the people, notes and type by "$".
        {"综合", FieldType::Memo, 10, "$"},
    };
    // The number becomes the party's 上次单据号, which a sale's hint carries into its 综合.
    list[1].flows = NumberPlaces(GoesTo({DocumentHeaderSchemaPath(), DocumentHeaderFields(), "综合"}));
    return list;
  }();
  return fields;
}

std::vector<rt::DeclaredField> FinanceNamePlaces(bool incoming) {
  return Flows(
      {GoesTo({FinanceTableSchemaPath(), FinanceDocumentFields(), "单位名"}), LedgerNamePlaces(incoming)});
}

std::string FinanceTableSchemaPath() {
  return std::string(area::kFinanceDocuments) + "\\" + YearLetters(rt::Today().Year()) + "cwltt";
}

std::string DocumentHeaderSchemaPath() { return YearSchemaPrefix() + "spltt"; }
std::string DocumentLineSchemaPath() { return YearSchemaPrefix() + "spltw"; }
std::string ReturnRecordSchemaPath() { return YearSchemaPrefix() + std::string(kReturnRecordBase); }

std::vector<rt::DeclaredField> DocumentHeaderItemPlaces() {
  return Flows({GoesTo({DocumentHeaderSchemaPath(), DocumentHeaderFields(), "综合"}),
                GoesTo({kDraftSchemaPath, DraftTableFields(), "基本"})});
}

std::vector<rt::DeclaredField> DocumentStaffPlaces() {
  return Flows({GoesTo({DocumentHeaderSchemaPath(), DocumentHeaderFields(), "提成人"}),
                GoesTo({DocumentLineSchemaPath(), DocumentLineFields(), "提成人"})});
}

std::vector<rt::DeclaredField> DocumentAssociationPlaces() {
  return Flows({GoesTo({DocumentHeaderSchemaPath(), DocumentHeaderFields(), "关联人"}),
                GoesTo({DocumentLineSchemaPath(), DocumentLineFields(), "关联人"})});
}

const std::vector<rt::FieldDesc>& AttachmentAssociationFields() {
  // The object chosen for a sale is stored with the document and its lines as 关联人, an item of
  // its 综合; the person is offered as the sale's 经手人.
  static const std::vector<rt::FieldDesc> fields = {
      {"附加对象名称", rt::FieldType::Text, 50, {}, true, DocumentAssociationPlaces()},
      {"相关提成人", rt::FieldType::Text, 20, {}, false, DocumentStaffPlaces()},
      {"分成方式", rt::FieldType::Text, 20}};
  return fields;
}

std::vector<rt::DeclaredField> VoucherSummaryPlaces() {
  // Cut to fit, the place limits no text: width 0, as a memo's.
  return ComposedPlace(kVoucherSummary, "", {{"hsk\\pz", "摘要", 0, {}}});
}

std::vector<rt::DeclaredField> KitTextPlaces() { return ComposedPlace("套件文本", "*^", ContentPlaces()); }

std::vector<rt::DeclaredField> LineDetailPlaces() {
  return ComposedPlace(kLineDetailCells, "", ContentPlaces());
}

}  // namespace tarvin
