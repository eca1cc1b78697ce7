#pragma once
// What every part of the round-trip sweep shares: a new shop opened as its first day opens it, the
// program folder's records kept between actions, and every box of the program answered as its
// confirming button answers it. Each record kind's part stores a record through its window, opens
// it again by every way that window offers, saves it with nothing changed and reads what moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/data_directory.h"
#include "core/key_holders.h"
#include "core/shared_context.h"
#include "parties/card_windows.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"
#include "support/folder_records.h"
#include "ui/core/ui_message_box.h"

namespace round_trip {

// While it lives, every box is answered as confirmed (a library's box by its 确认 or 是 clicked, a
// system box as its 确定 answers it) and its text kept; any other modal window is ended as cancelled and
// noted. The sweep cannot know which boxes an opening or a save shows; it checks what they left
// behind.
class AnswerEveryBox {
 public:
  explicit AnswerEveryBox(tarvin::ProgramGlobals& globals) : globals_(globals) {
    previous_ = rt::SetModalLoopHook([this](const rt::ModalLoop& loop) {
      if (loop.kind == rt::ModalKind::kMessageLoop) {
        if (tarvin::ui::MessageBoxState* box = LibraryBox(loop.window)) {
          texts.push_back(box->label.SetText());
          for (const int answer : {tarvin::ui::kAnswerConfirm, tarvin::ui::kAnswerYes})
            for (const auto& button : box->buttons)
              if (button && button->IsRegistered() && button->Tag() == std::to_string(answer)) {
                rt::test::Mouse(loop.window, rt::test::MouseAction::kClick,
                                button->Left() + button->Width() / 2, button->Top() + button->Height() / 2);
                return rt::ModalReply{};
              }
          return rt::ModalReply{rt::ModalReply::kAbandon, 0};
        }
        texts.push_back(loop.text);
        return rt::ModalReply{rt::ModalReply::kAnswer, rt::kAnswerOk};
      }
      texts.push_back("<modal " + loop.title + ">");
      return rt::ModalReply{rt::ModalReply::kAbandon, 0};
    });
  }
  ~AnswerEveryBox() { rt::SetModalLoopHook(previous_); }
  AnswerEveryBox(const AnswerEveryBox&) = delete;
  AnswerEveryBox& operator=(const AnswerEveryBox&) = delete;

  std::vector<std::string> texts;

 private:
  tarvin::ui::MessageBoxState* LibraryBox(rt::HWND window) {
    using tarvin::ui::SubApplication;
    for (SubApplication application :
         {SubApplication::kMainWindow, SubApplication::kFinanceDocuments, SubApplication::kGoods,
          SubApplication::kSystem, SubApplication::kAccounting, SubApplication::kPersonnel,
          SubApplication::kPayroll, SubApplication::kStatistics})
      for (const auto& box : globals_.UiInstance(application).Ui().message_boxes)
        if (box && box->window == window) return box.get();
    return nullptr;
  }
  tarvin::ProgramGlobals& globals_;
  rt::ModalLoopHook previous_;
};

// 储值卡管理's 开户 for `customer`: card K001, password 2222, 200 paid in, every box answered as
// confirmed; the texts the boxes said.
inline std::vector<std::string> OpenCard(tarvin::ProgramGlobals& globals, rt::HWND owner,
                                         const tarvin::KeyRef& customer) {
  AnswerEveryBox boxes(globals);
  tarvin::CardWindow w(globals.Customers(), owner);
  EXPECT_TRUE(w.Create());
  w.NewEntry();
  w.储值编号框.SetText(customer.code);
  w.储值卡人框.SetText(customer.name);
  w.储值卡号框.SetText("K001");
  w.密码框.SetText("2222");
  w.储值当前余额框.SetText("200");
  w.Open();
  return boxes.texts;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Whether a change (named by its file, in UTF-8) lies below the folder `area` of the program
// folder.
inline bool Below(const std::string& change, std::string_view area) {
  return rt::StartsWith(change, rt::GbkToUtf8(std::string(area) + "\\"));
}

// Whether a change lies in one of the program's own areas (working copies, backups), which hold
// no record of the shop's.
inline bool InProgramsOwnAreas(const std::string& change) {
  return std::any_of(std::begin(tarvin::kProgramOwnAreas), std::end(tarvin::kProgramOwnAreas),
                     [&](std::string_view area) { return Below(change, area); });
}

class RoundTripTest : public shell_test::ShopDayTest {
 protected:
  // A new shop with its first warehouse and one goods item; lines go in as line entry leaves them.
  void OpenShop() {
    ASSERT_TRUE(StartFirstTime("店长的密码"));
    AddFirstWarehouse();
    code_ = EnterGoodsItem("T恤");
    ASSERT_FALSE(code_.empty());
    globals->Documents().Hooks().open_line_entry = nullptr;
  }

  // The program folder's records as they are now, read with this installation's keys.
  std::unique_ptr<testing_support::FolderRecords> RecordsNow() {
    const rt::ScopedSecret tables = tarvin::TablePassword(Context());
    const rt::ScopedSecret settings = tarvin::SettingsPassword(Context());
    auto records = std::make_unique<testing_support::FolderRecords>(
        Context().program_folder,
        testing_support::DataSetKeys{std::string(tables.View()), std::string(settings.View())});
    records->Take();
    return records;
  }

  // Each change since the records were last read, said as `where` changed it (UTF-8), except those
  // `allowed` accepts.
  template <typename Allowed>
  static void NoteChanges(testing_support::FolderRecords& records, const std::string& where,
                          std::vector<std::string>& faults, Allowed allowed) {
    for (const std::string& change : records.Changes())
      if (!allowed(change)) faults.push_back(rt::GbkToUtf8(where + " changed ") + change);
  }
  static void NoteChanges(testing_support::FolderRecords& records, const std::string& where,
                          std::vector<std::string>& faults) {
    NoteChanges(records, where, faults, [](const std::string&) { return false; });
  }

  tarvin::ui::UiInstance& Ui(tarvin::ui::SubApplication application) {
    return globals->UiInstance(application);
  }

  std::string code_;
};

}  // namespace round_trip
