#pragma once
// Writing employees from the record editor's card. One 档案编号, one record: 保存 (new) and 修改
// look for the number inside the same change as their write and refuse a number another record
// holds ("编号重复，请修改"). A text longer than its field is refused before that look (cut, an
// 档案编号 of 11 bytes would pass it and then be stored as another's), and so is the text of a
// number field (应收款) that is no figure; nothing is written then. While the roster shows a query result
// (mode 2) the result table lssj changes in the same change as hmc.edb, so the two never disagree, deletes
// included. A 姓名 is a key other tables hold (payroll's account sets and months, the commission
// people, associations, documents): 修改 and 删除 go through ChangeKey, so a new name reaches every
// holder in the same change, a name another employee has is refused, and a delete is refused while
// a holder keeps the name, with its way forward.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/table/table.h"

namespace tarvin {

struct SharedContext;

inline constexpr std::string_view kDuplicateNumberText = "编号重复，请修改";
inline constexpr std::string_view kNotSavedText = "尚未保存本条信息，请先保存";
// A row whose record another window deleted or renumbered meanwhile: nothing is written.
inline constexpr std::string_view kRecordGoneText = "该行的记录不存在（其他窗口删除或改动了它），请重新选择";
// A 姓名 another employee has: the name finds her in payroll, commission and the documents.
inline constexpr std::string_view kDuplicateNameText = "姓名重复，请修改";
inline constexpr std::string_view kEmptyNameText = "姓名不能为空";
// A card with a 档案编号 cell left empty: 修改 and 删除 find an employee by her number, so one
// stored without it could be neither changed nor deleted from the card.
inline constexpr std::string_view kEmptyNumberText = "档案编号不能为空";
// A card designed without a 档案编号 cell: a new employee saved from it would have no number, the
// next one the same empty number, so 保存 refuses before the first; the designer is the way.
inline constexpr std::string_view kNoNumberCellText = "登记卡上没有档案编号栏目，不能保存新职工";
inline constexpr std::string_view kNoNumberCellWayForward = "请在人事登记卡设计中加入档案编号栏目";
// A delete of an employee whose 姓名 another record has too: the refusal names the other by her
// 档案编号, and renaming either one parts them.
inline constexpr std::string_view kNamesakeWayForward = "请先修改重名职工的姓名";
std::string NamesakeRefusal(std::string_view name, std::string_view namesake);

// What a card holds for its record: field name and card text per labelled value cell (dates as
// card date texts), the photo path and the full department path.
struct CardRecord {
  std::vector<std::pair<std::string, std::string>> values;
  std::string photo;
  std::string department;
  // The 档案编号 on the card (its value in `values`; empty when the card has none).
  std::string Number() const;
  // The 档案编号 of the record numbered `loaded` once the card is written over it: the card's, or
  // `loaded` when the card has no number cell and so leaves the number alone.
  std::string NumberOver(std::string_view loaded) const;
};

struct RosterTablePaths {
  std::string roster;        // hmc.edb
  std::string query_result;  // lsk\lssj.edb, changed with the roster when `query_mode`
  bool query_mode = false;
};

// The row a window's command acts on: the roster record it shows and, while the roster shows a query
// result, the result's record of that row (its kRosterRecordField names the roster record). Either
// must still hold the 档案编号 the row was read with, or the command finds nothing (kNotFound).
// None given (0): the first record of the number, in both tables.
struct RosterRow {
  int record = 0;
  int result_row = 0;
};

// kRefused: 姓名 or 档案编号 holds "!", "&" or "|", which payroll packs its money records with
// (the message in `error` names the character), a text is longer than its field, a number
// field's text is no figure (the message names the field), a 姓名 another employee has
// (kDuplicateNameText), a name emptied (kEmptyNameText), an 档案编号 cell left empty
// (kEmptyNumberText), a new card without an 档案编号 cell (kNoNumberCellText), or a delete a
// holder of the name refuses
// (its refusal and way forward).
enum class RecordOutcome { kDone, kDuplicateNumber, kNotFound, kRefused, kFailed };

// The refusal of a card whose 姓名 or 档案编号 holds a separator; empty when there is none.
std::string CardSeparatorMessage(const CardRecord& card);

// The first card value the table's fields cannot take as typed: the field and the message
// ("档案编号不能超过10个字节，请修改", "应收款：金额格式错误，请重新输入", or for a text under a label
// no roster field takes "登记卡上的栏目“性别”不在花名册中，…"). None when all fit.
inline constexpr std::string_view kNoSuchFieldPrefix = "登记卡上的栏目“";
inline constexpr std::string_view kNoSuchFieldSuffix =
    "”不在花名册中，所填内容无法保存，请在人事登记卡设计中改为花名册的栏目";
struct CardRefusal {
  std::string field;
  std::string message;
};
std::optional<CardRefusal> CheckCardValues(const CardRecord& card, const std::vector<rt::FieldDesc>& fields);

// A date cell's text as the card shows it: empty for the empty date.
std::string CardDateText(rt::DateTime date);

// The text 花名册编辑 shows in the card cell of the roster field `name` for the record at the
// cursor (a date as CardDateText, money to the cent, 部门 its own title); none when the roster has
// no such field.
std::optional<std::string> CardCellText(const rt::TableFile& roster, std::string_view name);
// The card 花名册编辑 hands its 修改 for the record at the cursor when nothing is typed: every
// value cell of the card design in the personnel folder as the editor fills it, the photo and the
// department path (the default card where the shop has no design yet). None when the design does
// not load, the file and why in `unread`, as the editor says it.
std::optional<CardRecord> StoredCard(std::string_view personnel_folder, const rt::TableFile& roster,
                                     std::string* unread = nullptr);

// Writes a card into the current record of `table`: each named field that exists (a date-time
// field from the text read as a date, empty text giving the empty date), then 照片 and 部门.
bool WriteCardToRecord(rt::TableFile& table, const CardRecord& card);

// 保存: appends the card as a new record (to the query result too in query mode). On kRefused,
// `refused_field` (when given) names the card's field that was refused.
RecordOutcome SaveEmployeeAsNew(const SharedContext& context, const RosterTablePaths& paths,
                                const CardRecord& card, std::string& error,
                                std::string* refused_field = nullptr);
// 修改: rewrites the record whose 档案编号 is `loaded_number` (in both tables in query mode): the
// `row`'s, when given. A changed 姓名 is renamed in every holder of the context's registry in the
// same change.
RecordOutcome SaveEmployeeChanges(const SharedContext& context, const RosterTablePaths& paths,
                                  std::string_view loaded_number, const CardRecord& card, std::string& error,
                                  std::string* refused_field = nullptr, RosterRow row = {});
// 删除: removes the record of that 档案编号 the `row` shows (from both tables in query mode, the
// result's rows after it keeping their roster records); without a row, every record of the number.
// Refused (kRefused) while a holder keeps the employee's name, or while another record has her name
// (NamesakeRefusal). 修改 of such an employee changes her record alone: her old name stays with
// its holders, as the other's.
RecordOutcome DeleteEmployee(const SharedContext& context, const RosterTablePaths& paths,
                             std::string_view number, std::string& error, RosterRow row = {});

}  // namespace tarvin
