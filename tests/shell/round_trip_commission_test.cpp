// The commission settings a new shop's first day stores, opened in their windows and saved with
// nothing changed, are what they were: 提成人管理 (rsk\tcyg) and both grids of 业务附加管理 (tck\fcbl,
// tck\glyg).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission/settings/business_attachment_window.h"
#include "commission/settings/commission_people_window.h"
#include "round_trip_fixture.h"

namespace {

using round_trip::AnswerEveryBox;
using round_trip::Joined;

class RoundTripCommissionTest : public round_trip::RoundTripTest {};

TEST_F(RoundTripCommissionTest, CommissionSettingsSavedUnchangedAreAsStored) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const std::unique_ptr<testing_support::FolderRecords> taken = RecordsNow();
  testing_support::FolderRecords& records = *taken;
  std::vector<std::string> faults;
  const auto own = [](const std::string& change) { return round_trip::InProgramsOwnAreas(change); };
  {
    AnswerEveryBox boxes(*globals);
    tarvin::CommissionPeopleWindow window(globals->Commission());
    ASSERT_TRUE(window.Create());
    window.SaveCommissionPeople();
    window.提成人管理.Destroy();
    EXPECT_EQ(Joined(boxes.texts), "保存成功！\n");
  }
  NoteChanges(records, "提成人管理 保存", faults, own);
  {
    AnswerEveryBox boxes(*globals);
    tarvin::BusinessAttachmentWindow window(globals->Commission());
    ASSERT_TRUE(window.Create());
    window.SaveRatios();
    NoteChanges(records, "业务附加管理 比例 保存", faults, own);
    window.SaveAssociations();
    NoteChanges(records, "业务附加管理 对象 保存", faults, own);
    window.业务附加管理.Destroy();
    EXPECT_EQ(Joined(boxes.texts), "保存成功！\n保存成功！\n");
  }
  EXPECT_EQ(Joined(faults), "");
}

}  // namespace
