#include "parties/party_tables.h"

#include "core/document_tables.h"
#include "core/entry_fields.h"
#include "core/year_letters.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"

namespace tarvin {

using rt::FieldDesc;
using rt::FieldType;

namespace {

// Party names are the detail accounts' names, so they fit slkm.edb's 明细科目.
constexpr int kNameWidth = 50;
constexpr int kNumberWidth = 20;
constexpr int kDocumentNumberWidth = 40;

}  // namespace

const std::vector<FieldDesc>& CustomerFields() {
  // 储值密码 holds a salted hash, never the password typed. The phone is an item of every sold
  // document's 综合.
  static const std::vector<FieldDesc> fields = {
      {"单位编号", FieldType::Text, kNumberWidth, {}, true},
      {"单位名称", FieldType::Text, kNameWidth, {}, true},
      {"联系人", FieldType::Text, 20},
      {"级别", FieldType::Text, 20},
      {"上次单据号", FieldType::Text, kDocumentNumberWidth},
      {"储值卡号", FieldType::Text, 30},
      {"单位地址", FieldType::Text, 80},
      {"积分", FieldType::Double, 8},
      {"储值金额", FieldType::Double, 8},
      {"联系电话",
       FieldType::Text,
       30,
       {},
       false,
       GoesTo({DocumentHeaderSchemaPath(), DocumentHeaderFields(), "综合"})},
      {"所属区域", FieldType::Text, 30},
      {"挂账金额", FieldType::Double, 8},
      {"储值密码", FieldType::Text, 160},
      {"快捷方式", FieldType::Text, 30},
      {"折扣", FieldType::Double, 8},
  };
  return fields;
}

const std::vector<FieldDesc>& SupplierFields() {
  static const std::vector<FieldDesc> fields = {
      {"单位编号", FieldType::Text, kNumberWidth, {}, true},
      {"单位名称", FieldType::Text, kNameWidth, {}, true},
      {"快捷方式", FieldType::Text, 30},
      {"联系人", FieldType::Text, 20},
      {"联系电话", FieldType::Text, 30},
      {"上次单据号", FieldType::Text, kDocumentNumberWidth},
      {"挂账金额", FieldType::Text, 20},
      {"单位地址", FieldType::Text, 80},
      {"分类", FieldType::Memo, 0, "\\"},
  };
  return fields;
}

const std::vector<FieldDesc>& OtherReceivableFields() {
  static const std::vector<FieldDesc> fields = {
      {"单位编号", FieldType::Text, kNumberWidth, {}, true},
      {"单位名称", FieldType::Text, kNameWidth, {}, true},
      {"联系电话", FieldType::Text, 30},
      {"快捷方式", FieldType::Text, 30},
      {"上次单据号", FieldType::Text, kDocumentNumberWidth},
      {"挂账金额", FieldType::Text, 20},
  };
  return fields;
}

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

std::string CardDocumentTablePath(std::string_view goods_folder, int year) {
  return rt::JoinPath(goods_folder, YearLetters(year) + "spltt.edb");
}

bool EnsureCardDocumentTable(std::string_view path, std::string_view password) {
  if (rt::FileExists(path)) return true;
  if (!rt::CreateTable(path, CardDocumentFields())) return false;
  if (password.empty()) return true;
  rt::TableFile table;
  return table.Open(path, "") && table.ChangePassword(password);
}

void RegisterPartyTables(TableSchemaRegistry& registry) {
  registry.Register({"khk\\khsz", CustomerFields(), {}});
  registry.Register({"khk\\khjb", CustomerLevelFields(), {}});
  registry.Register({"khk\\jfsz", PointsRuleFields(), {}});
  registry.Register({"khk\\fqsz", SalesRegionFields(), {}});
  registry.Register({"gyk\\gysz", SupplierFields(), {}});
  registry.Register({"gyk\\yssz", OtherReceivableFields(), {}});
  registry.Register({"gyk\\gyfl", SupplierCategoryFields(), {}});
  registry.Register({"spk\\" + YearLetters(rt::Today().Year()) + "spltt", CardDocumentFields(), {}});
}

}  // namespace tarvin
