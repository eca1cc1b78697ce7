#pragma once
// The 经手人 a document stores (its 提成人 on a sale) is the name its window chose from the staff
// list: commission people, the handler filter or the roster. A name renamed or deleted there since
// the choice would book commission and payroll to nobody, so posting refuses it as it refuses a
// party or warehouse renamed since, and the person is chosen again.
#include <string>
#include <string_view>

namespace tarvin {

struct PostingDocument;

inline constexpr std::string_view kStaffGone = "经手人已改名或删除：";
inline constexpr std::string_view kChooseStaffAgain = "，请重新选择经手人后再结帐";

// Empty when the document has no 经手人 or its name is still one the staff list offers for its
// type or one of the roster (rsk\hmc.edb in `personnel_folder`); else the refusal. A data set
// without a roster has no list to check against; a list that cannot be read refuses with its file.
std::string ChosenStaffRefusal(const PostingDocument& doc, std::string_view personnel_folder,
                               std::string_view password);

}  // namespace tarvin
