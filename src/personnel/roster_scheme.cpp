/*
 * Converts the user's roster fields and clauses between their stored text and the lists derived
 * from them: table layout, value sources and display columns. The parser and the text writers
 * share the separators "&" and "!", which is why CheckRosterScheme refuses them in names.
 * RosterFields, RosterFieldSources and RosterColumnsText must give the same fields in the same
 * order, because their entries correspond by position; a field added to one has to be added to the
 * others.
 */
#include "personnel/roster_scheme.h"

#include <algorithm>

#include "core/composed_text.h"
#include "core/document_tables.h"
#include "core/entry_fields.h"
#include "core/text_grid.h"
#include "core/typed_figure.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// Items read name!type!length. ParseScheme takes type 8 as a date and anything else as text, so
// "出生年月!8!14" is a date and "性别!10!6" a text of length 6.
constexpr std::string_view kDefaultTableFields =
    "在职职位!10!10&文化程度!10!10&所学专业!10!10&岗位!10!10&性别!10!6&出生年月!8!14&职称!10!10&民族!10!10&"
    "婚况!10!10&籍贯!10!10&身高!10!6&体重!10!6&入本单位时间!8!18&参加工作时间!8!18&原工作单位!10!30&"
    "毕业学校!10!24&银行帐号!10!20&养老保险帐号!10!20&医疗保险帐号!10!20&身份证号码!10!22&手机号码!10!15&"
    "电子邮件!10!20&住宅电话!10!14&家庭住址!10!30&户口所在地!10!16";
constexpr std::string_view kDefaultClauses = "个人简历&家庭成员&奖惩记录&培训记录";

RosterFieldScheme ParseScheme(std::string_view fields_text, std::string_view clauses_text) {
  RosterFieldScheme scheme;
  for (const auto& row : SplitText2D(fields_text, "&", "!", 0, 2))
    scheme.fields.push_back({row[0], row[1] == "8", row[2], row[0]});
  // An empty clause text means no clauses and is never split.
  if (!clauses_text.empty())
    for (const auto& row : SplitText2D(clauses_text, "&", "!", 0, 0))
      scheme.clauses.push_back({row[0], row[0]});
  return scheme;
}

}  // namespace

const std::vector<std::string>& FixedRosterFields() {
  static const std::vector<std::string> names = {"档案编号", "姓名", "部门", "照片", "应收款"};
  return names;
}

RosterFieldScheme ReadRosterScheme(std::string_view settings_file) {
  return ParseScheme(rt::ReadIniItem(settings_file, kRosterSection, kTableFieldsKey, kDefaultTableFields),
                     rt::ReadIniItem(settings_file, kRosterSection, kClauseFieldsKey, kDefaultClauses));
}

RosterFieldScheme DefaultRosterScheme() { return ParseScheme(kDefaultTableFields, kDefaultClauses); }

// A date's length is written out too, although RosterFields ignores it, so the item survives a
// save and reload: "出生年月!8!14" comes back unchanged.
std::string TableFieldsText(const RosterFieldScheme& scheme) {
  TextGrid rows;
  for (const RosterTableField& field : scheme.fields)
    rows.push_back({field.name, field.is_date ? "8" : "10", field.length});
  return rows.empty() ? std::string() : JoinText2D(rows, "&", "!");
}

std::string ClauseFieldsText(const RosterFieldScheme& scheme) {
  std::string text;
  for (const RosterClause& clause : scheme.clauses) text += (text.empty() ? "" : "&") + clause.name;
  return text;
}

std::vector<rt::FieldDesc> RosterFields(const RosterFieldScheme& scheme) {
  using rt::FieldType;
  std::vector<rt::FieldDesc> fields = {{"档案编号", FieldType::Text, 10}, {"姓名", FieldType::Text, 20}};
  for (const RosterTableField& field : scheme.fields) {
    if (field.is_date)
      fields.push_back({field.name, FieldType::DateTime, 8});
    else
      fields.push_back({field.name, FieldType::Text, rt::TextToInt(field.length)});
  }
  fields.push_back({"部门", FieldType::Memo});
  fields.push_back({"照片", FieldType::Memo});
  for (const RosterClause& clause : scheme.clauses) fields.push_back({clause.name, FieldType::Memo});
  fields.push_back({"应收款", FieldType::Double, 8});
  // Works by field name, so it must run after the list is filled.
  DeclareRosterFlows(fields);
  return fields;
}

std::vector<rt::DeclaredField> RosterNameFlows() {
  // A name is a document's 经手人, a finance document's 经手 (an item of 综合), the payer of an 其他收入
  // and an association's person (业务附加管理 offers the roster).
  return Flows({DocumentStaffPlaces(), GoesTo({FinanceTableSchemaPath(), FinanceDocumentFields(), "综合"}),
                FinanceNamePlaces(true), GoesTo({"tck\\glyg", AttachmentAssociationFields(), "相关提成人"})});
}

void DeclareRosterFlows(std::vector<rt::FieldDesc>& fields) {
  for (rt::FieldDesc& field : fields) {
    // 档案编号 finds an employee's record and 姓名 is what payroll, commission and the documents
    // match her by: both are keys.
    if (field.name == "档案编号" || field.name == "姓名") field.key_name = true;
    if (field.name == "姓名") field.flows = RosterNameFlows();
  }
}

// Follows RosterFields item by item. The fixed fields are their own sources, while a user item
// gives the field it was loaded from: one renamed from 手机号码 to 电话 still yields 手机号码.
std::vector<std::string> RosterFieldSources(const RosterFieldScheme& scheme) {
  std::vector<std::string> sources = {"档案编号", "姓名"};
  for (const RosterTableField& field : scheme.fields) sources.push_back(field.source);
  sources.insert(sources.end(), {"部门", "照片"});
  for (const RosterClause& clause : scheme.clauses) sources.push_back(clause.source);
  sources.push_back("应收款");
  return sources;
}

std::string RosterColumnsText(const RosterFieldScheme& scheme) {
  std::string text = "档案编号!10!1&姓名!20!1";
  // A date is shown at width 18 and its stored length is not used; a text takes its length as
  // width, so 性别 with length 6 gives "&性别!6!1".
  for (const RosterTableField& field : scheme.fields)
    text += "&" + field.name + (field.is_date ? "!18!1" : "!" + field.length + "!1");
  text += "&部门!18!0&照片!18!0";
  for (const RosterClause& clause : scheme.clauses) text += "&" + clause.name + "!18!0";
  return text + "&应收款!10!0";
}

// Works from the table's actual fields, so it needs no scheme. A 20-byte text in second place
// gives "姓名!20!1"; a date in fifteenth place gives "!18!0" after its name.
std::string DeriveColumnsText(const std::vector<rt::FieldDesc>& fields) {
  std::string text;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const rt::FieldDesc& field = fields[k];
    // k counts from 0, so 0 to 13 are the fourteen visible places. A memo among them stays hidden
    // yet still uses up its place.
    const std::string flag = k < 14 ? "1" : "0";
    std::string item = field.name;
    if (field.type == rt::FieldType::Text)
      item += "!" + std::to_string(field.length) + "!" + flag;
    else if (field.type == rt::FieldType::Memo)
      item += "!18!0";
    else
      item += "!18!" + flag;
    text += (k == 0 ? "" : "&") + item;
  }
  return text;
}

std::string CheckRosterScheme(const RosterFieldScheme& scheme) {
  // Starts with the fixed names and grows with each accepted one, so a single search finds both a
  // clash with a fixed field and a repeat among the user's items, including a clause named like a
  // table field.
  std::vector<std::string> names = FixedRosterFields();
  std::vector<std::string> given;
  for (const RosterTableField& field : scheme.fields) given.push_back(field.name);
  for (const RosterClause& clause : scheme.clauses) given.push_back(clause.name);
  for (const std::string& name : given) {
    // Catches an empty name as well as one made only of spaces, since neither has a character
    // other than a space.
    if (name.find_first_not_of(' ') == std::string::npos) return std::string(kNameMissingText);
    if (std::string refused = SeparatorFault(name, "!&"); !refused.empty()) return refused;
    if (std::find(names.begin(), names.end(), name) != names.end()) return std::string(kNameTakenText);
    names.push_back(name);
  }
  return {};
}

// `refusal` is written only when nothing is returned; on success it keeps whatever the caller had
// in it.
std::optional<std::string> ReadFieldLength(std::string_view typed, std::string& refusal) {
  constexpr std::string_view kLabel = "栏目长度";
  const TypedFigure length = ReadTypedFigure(typed, FigureKind::kWholeNumber);
  if (!length) {
    refusal = TypedFigureRefusal(kLabel, length);
    return std::nullopt;
  }
  // The table makes no text field narrower than one byte; a longer text is a clause's (memo).
  if (*length < 1 || *length > kLongestTextField) {
    refusal = std::string(kLabel) + "：请输入1到" + std::to_string(kLongestTextField) + "之间的整数";
    return std::nullopt;
  }
  // Written back from the number, so the scheme holds plain digits that RosterFields can convert
  // again.
  return std::to_string(length.Int());
}

}  // namespace tarvin
