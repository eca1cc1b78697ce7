/*
 * Edits the preset values offered for roster fields in a two-level tree, fields at the top and
 * their values below. Creating the window builds the controls, reads the roster's field widths,
 * fills the tree from the options table and puts the scheme's field names in a second, hidden
 * tree. The add, remove, delete and refresh actions change the visible tree alone, and saving
 * hands that tree on to be written. A flag set while loading makes these actions refuse when the
 * table gave no valid tree, so loading must come before any of them.
 */
#include "personnel/setting_windows/option_list_window.h"

#include <optional>
#include <set>
#include <string>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/text_limits.h"
#include "personnel/option_lists.h"
#include "personnel/personnel_tables.h"
#include "personnel/setting_windows/setting_windows.h"
#include "runtime/win/win_types.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

OptionListWindow::OptionListWindow(ui::UiInstance& personnel_ui, PersonnelModule& module)
    : personnel_ui_(personnel_ui), module_(module) {}

OptionListWindow::~OptionListWindow() { form.Destroy(); }

bool OptionListWindow::Create(rt::HWND owner) {
  // The controls come first because loading fills both tree boxes and may show a message owned by
  // this form.
  if (!CreateSettingForm(form, "OptionListWindow", "", kWidth, kHeight, owner)) return false;
  CreateControls();
  return LoadTrees();
}

void OptionListWindow::CreateControls() {
  const rt::HWND window = form.Handle();
  标签2.Create(window, "标签2", 8, 8, 280, 30, kBanner);
  标签2.SetFont({.name = "黑体", .size = 16});
  树型框1.Create(window, "树型框1", 16, 44, 190, 360);
  树型框2.Create(window, "树型框2", 16, 44, 190, 360);
  树型框2.SetVisible(false);
  // At this point the tree is empty and the roster's fields are not yet read, so only the title
  // limit is declared; each later change of selection declares the limits again.
  DeclareTitles();
  树型框1.On(rt::Event::kSelectionChanged, [this] { DeclareTitles(); });
  按钮1.Create(window, "按钮1", 216, 44, 74, 26, "+(&S)");
  按钮3.Create(window, "按钮3", 216, 76, 74, 26, "-(&D)");
  按钮4.Create(window, "按钮4", 216, 108, 74, 26, "删除");
  按钮5.Create(window, "按钮5", 216, 140, 74, 26, "刷新");
  按钮2.Create(window, "按钮2", 216, 378, 74, 26, "保存");
  hint_label.Create(window, "hint_label", 16, 410, 274, 36, "提示：+(S)可按Alt+S添加");

  按钮1.On(rt::Event::kClick, [this] { AddOptionValue(); });
  按钮3.On(rt::Event::kClick, [this] { RemoveOptionValue(); });
  按钮4.On(rt::Event::kClick, [this] { DeleteOptionField(); });
  按钮5.On(rt::Event::kClick, [this] { AddMissingOptionFields(); });
  按钮2.On(rt::Event::kClick, [this] { SaveOptionLists(); });
  // A title is a record's 标题: cut, a field would no longer be found by its name. A value goes
  // into the card's field it is offered for, which may be narrower.
  树型框1.On(rt::Event::kLabelEdited, [this](rt::ControlEvent& event) {
    std::optional<TextLimit> limit = FirstTooLong(OptionNodeFields(), {{1, event.text, "项目名称"}});
    // The second check runs only when the title fits its own record and the item is a value under
    // a roster field with a text width. A new name for a top-level field is held to the title
    // limit alone.
    const std::string field = OfferedField(event.item);
    if (!limit && !field.empty()) limit = TooLong(field, event.text, TextFieldWidth(roster_fields_, field));
    if (limit) {
      event.cancel = true;
      Say(TooLongMessage(*limit));
    }
  });
  // The form sees keys before the focused control does, so F1 works from the tree and the buttons
  // too; clearing the key keeps it from being handled again.
  form.SetKeyPreview(true);
  form.On(rt::Event::kKeyDown, [this](rt::ControlEvent& event) {
    if (event.key != rt::VK_F1) return;
    event.key = 0;
    module_.Context().help.Request({"Tarvin软件说明书", kHelpTopic});
  });
}

// No selection (-1) and a top-level item both end with parent -1 and give an empty name. So does a
// value whose parent has no text width in the roster, which leaves such values without a second
// limit.
std::string OptionListWindow::OfferedField(int item) const {
  const int parent = item < 0 ? -1 : 树型框1.Parent(item);
  if (parent < 0) return {};
  const std::string field = 树型框1.Title(parent);
  return TextFieldWidth(roster_fields_, field) > 0 ? field : std::string();
}

void OptionListWindow::DeclareTitles() {
  const std::string field = OfferedField(树型框1.Selection());
  if (field.empty()) {
    LimitToFields(树型框1, {{"rsk\\rssz", OptionNodeFields(), "标题"}});
  } else {
    LimitToFields(树型框1, {{"rsk\\rssz", OptionNodeFields(), "标题"}, {"rsk\\hmc", roster_fields_, field}});
  }
}

bool OptionListWindow::LoadTrees() {
  const RosterFieldScheme scheme = ReadRosterScheme(module_.SettingsFile());
  // The roster's own fields, as the card saves into them.
  rt::TableFile roster;
  std::string error;
  if (!module_.OpenPersonnelTable(module_.RosterPath(), roster, &error)) {
    // The options are offered for the roster's fields: without them nothing is offered for any.
    Say(error, ui::kIconError);
    return false;
  }
  // The descriptions are kept in a member because the length checks need them long after the table
  // is closed.
  roster_fields_ = roster.Fields();
  roster.Close();
  rt::TableFile options;
  if (!module_.OpenPersonnelTable(module_.OptionsPath(), options, &error)) {
    Say(error, ui::kIconError);
    return false;
  }
  // Seeding happens only when the table has no records at all. The fourth value numbers the fields
  // from 1 in scheme order, so three fields get 1, 2 and 3.
  if (options.RecordCount() == 0) {
    int n = 0;
    for (const RosterTableField& field : scheme.fields) {
      if (!options.Append({field.name, 0, 0, ++n, 0, 1})) {
        Say(TableUnwritten(module_.OptionsPath()), ui::kIconError);
        return false;
      }
    }
  }
  // A table whose levels form no tree shows no tree: saving that would empty it.
  damaged_ = !LoadPersonnelTree(module_, 树型框1, options);
  if (damaged_) Say(kDamagedTreeMessage, ui::kIconError);
  // The scheme's fields for 刷新, straight from the scheme.
  for (const RosterTableField& field : scheme.fields) 树型框2.AddItem(-1, field.name);
  // A damaged tree still counts as loaded: the window opens, and the flag stops the editing
  // actions.
  return true;
}

// Callers stop on true. The message is repeated at each refused action, so a button press never
// goes unanswered.
bool OptionListWindow::RefuseDamaged() {
  if (damaged_) Say(kDamagedTreeMessage, ui::kIconError);
  return damaged_;
}

void OptionListWindow::AddOptionValue() {
  if (RefuseDamaged()) return;
  const int selected = 树型框1.Selection();
  int parent = -1;
  // Keeps the tree at two levels: with nothing selected the new item becomes a field, with a field
  // selected it becomes that field's value, and with a value selected it becomes a sibling under
  // the same parent.
  if (selected >= 0) parent = 树型框1.Parent(selected) < 0 ? selected : 树型框1.Parent(selected);
  const int item = 树型框1.AddItem(parent, "新项目");
  if (item < 0) return;
  树型框1.EnsureVisible(item);
  树型框1.SetSelection(item);
  // Naming starts at once, and the typed name passes through the label handler that checks its
  // length.
  树型框1.BeginLabelEdit(item);
}

void OptionListWindow::RemoveOptionValue() {
  const int selected = 树型框1.Selection();
  // The damage check stands last, so its message appears only when a value is selected and would
  // otherwise be removed; fields are left to the separate delete button.
  if (selected >= 0 && 树型框1.Parent(selected) >= 0 && !RefuseDamaged()) 树型框1.DeleteItem(selected);
}

void OptionListWindow::DeleteOptionField() {
  const int selected = 树型框1.Selection();
  if (selected < 0) return Say("请选择删除对象");
  if (树型框1.Parent(selected) >= 0) return Say("请选择一级分类");
  if (!RefuseDamaged()) 树型框1.DeleteItem(selected);
}

void OptionListWindow::AddMissingOptionFields() {
  if (RefuseDamaged()) return;
  // Holds the top-level titles only, since a value may share its text with a field name without
  // standing for that field.
  std::set<std::string> present;
  for (int k = 0; k < 树型框1.Count(); ++k)
    if (树型框1.Parent(k) < 0) present.insert(树型框1.Title(k));
  for (int k = 0; k < 树型框2.Count(); ++k) {
    const std::string name = 树型框2.Title(k);
    // The insert succeeds only for a name not seen yet, so a name the scheme gives twice is added
    // once. Nothing is removed: fields that have left the scheme stay in the tree.
    if (树型框2.Parent(k) < 0 && present.insert(name).second) 树型框1.AddItem(-1, name);
  }
}

void OptionListWindow::SaveOptionLists() {
  if (RefuseDamaged()) return;
  std::string refusal;
  // A dry run over the tree: only the refusal text is used here, and it is shown before any
  // password is fetched or file written.
  if (!OptionListEntries(树型框1, &refusal)) return Say(refusal);
  const rt::ScopedSecret password = module_.TablePassword();
  std::string error;
  // The namespace is spelled out because the method of the same name hides the free function
  // inside this class. The password object must live until the call returns, as only a view of it
  // is passed.
  if (!tarvin::SaveOptionLists(
          {module_.OptionsPath(), module_.ScratchFile("ggfl.dat"), module_.SettingsFile()}, password.View(),
          树型框1, error)) {
    ShowSaveFailure(personnel_ui_, form.Handle(), error);
    return;
  }
  Say("保存完成！");
}

void OptionListWindow::Say(std::string_view text, int icon) {
  ShowPersonnelMessage(personnel_ui_, form.Handle(), text, icon);
}

}  // namespace tarvin
