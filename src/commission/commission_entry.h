#pragma once
// Entry of the commission settings windows.
#include <string_view>

#include "commission/settings/commission_people.h"
#include "core/sub_application_module.h"

namespace tarvin {

// Kind 4's answer when the scheme turns commission off.
inline constexpr std::string_view kCommissionOffText = "提成已经关闭，请在提成方案中打开";

class CommissionModule : public SubApplicationModule {
 public:
  using SubApplicationModule::SubApplicationModule;

  // Kind 1 "提成方案管理", 2 "提成人管理", 3 "业务附加管理", 4 the rate window the commission
  // scheme in tck\tc.ini chooses (read with the default "2"); each modal, with no owner. Folders
  // and the table password are read from the shared context when a window needs them. Makes sure
  // the scratch folder lsk exists. Keeps the kind.
  void OpenCommissionSettings(int kind);

  int Kind() const { return kind_; }
  // CommissionPeopleList and RosterNameList, shared by the people and attachment windows.
  CommissionPeopleLists& PeopleLists() { return people_lists_; }

 private:
  void OpenSchemeWindow();
  void OpenSalesTotalBandsWindow();
  void OpenGoodsRegionRatesWindow();
  void OpenCommissionPeopleWindow();
  void OpenBusinessAttachmentWindow();

  int kind_ = 0;
  CommissionPeopleLists people_lists_;
};

}  // namespace tarvin
