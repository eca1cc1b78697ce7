/*
 * Looks the document's staff name up in two lists, the candidates for its type and the roster's 姓名
 * column, and returns a refusal when neither holds exactly that name.
 */
#include "documents/posting/chosen_staff.h"

#include <algorithm>
#include <vector>

#include "core/field_texts.h"
#include "core/read_result.h"
#include "documents/doc_staff.h"
#include "documents/posting/posting_document.h"
#include "runtime/files/files.h"

namespace tarvin {

std::string ChosenStaffRefusal(const PostingDocument& doc, std::string_view personnel_folder,
                               std::string_view password) {
  if (doc.staff.empty()) return {};
  const std::string roster = rt::JoinPath(personnel_folder, "hmc.edb");
  if (!rt::FileExists(roster)) return {};
  // A list that fails to read ends in a refusal, since taken as empty it would report a name that
  // still exists as gone.
  std::vector<std::string> offered;
  if (const ReadResult read = StaffCandidates(personnel_folder, password, doc.type, offered); !read)
    return UnreadText(read, "不能结帐");
  std::vector<std::string> employees;
  if (const ReadResult read = ReadFieldTexts(roster, password, "姓名", employees); !read)
    return UnreadText(read, "不能结帐");
  const auto has = [&doc](const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), doc.staff) != names.end();
  };
  // One list is enough, so a roster name passes even when the type's candidates leave it out.
  if (has(offered) || has(employees)) return {};
  return std::string(kStaffGone) + "“" + doc.staff + "”" + std::string(kChooseStaffAgain);
}

}  // namespace tarvin
