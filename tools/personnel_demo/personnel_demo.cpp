// The roster "花名册" on a small staff: six employees in three departments, then PNGs of the roster,
// of a query result (性别 = 女), of the record editor on the default card and of the card designer
// after a row was added (a label, a joined value block split again, their lines drawn), the
// roster report as a PDF and the designer's card as the grid prints it.
//
//   personnel_demo [--data DIR] --out OUT
//
// Without --data the shop is made in a new folder under /tmp. Run it with QT_QPA_PLATFORM=offscreen
// to work headless. It prints what it wrote; its exit code says whether all of it worked.
#include <cstdio>
#include <string>
#include <vector>

#include "core/data_directory.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "demo_common/demo_common.h"
#include "personnel/personnel_entry.h"
#include "personnel/record_editor.h"
#include "personnel/roster_query_window.h"
#include "personnel/roster_report.h"
#include "personnel/roster_window.h"
#include "personnel/setting_windows/card_designer_window.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_print.h"
#include "runtime/ini/ini.h"
#include "runtime/print/output.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_tables.h"
#include "ui/instances/ui_instances.h"

namespace {

struct Person {
  const char* number;
  const char* name;
  const char* sex;
  const char* department;
  const char* post;
  int born_year, born_month, born_day;
};

const Person kStaff[] = {
    {"10001", "张明", "男", "总部", "店长", 1982, 3, 14},
    {"10002", "李芳", "女", "总部\\财务", "会计", 1988, 11, 2},
    {"10003", "王丽", "女", "门店\\服装区", "导购", 1995, 6, 20},
    {"10004", "赵强", "男", "门店\\鞋帽区", "导购", 1993, 1, 9},
    {"10005", "陈静", "女", "门店\\鞋帽区", "收银", 1999, 8, 30},
    {"10006", "刘洋", "男", "门店\\服装区", "仓管", 1990, 4, 5},
};

bool MakeShop(const std::string& folder) {
  if (!tarvin::PrepareProgramFolder(folder, rt::ShippedFolder())) return false;
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterProgramTables(registry);
  std::string error;
  if (!tarvin::MakeMissingTables(registry, folder, "", &error)) {
    std::fprintf(stderr, "%s\n", rt::GbkToUtf8(error).c_str());
    return false;
  }
  rt::CreateFolder(rt::JoinPath(folder, "lsk"));
  rt::TableFile staff;
  if (!staff.Open(rt::JoinPath(folder, "rsk\\hmc.edb"), "")) return false;
  if (staff.RecordCount() > 0) return true;
  for (const Person& p : kStaff) {
    staff.AppendBlank();
    staff.Write({{"档案编号", rt::Value(p.number)},
                 {"姓名", rt::Value(p.name)},
                 {"性别", rt::Value(p.sex)},
                 {"部门", rt::Value(p.department)},
                 {"岗位", rt::Value(p.post)},
                 {"出生年月", rt::Value(rt::DateTime::FromParts(p.born_year, p.born_month, p.born_day))}});
  }
  rt::TableFile departments;
  if (!departments.Open(rt::JoinPath(folder, "rsk\\rsbm.edb"), "")) return false;
  // 标题, 图片索引, 选中图片, 项目数值, 标志, 层次
  const std::vector<std::pair<const char*, int>> tree = {
      {"总部", 1}, {"财务", 2}, {"门店", 1}, {"服装区", 2}, {"鞋帽区", 2}};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const int marker = i == 0 ? 3 : i + 1 == tree.size() ? 0 : 2;
    departments.Append({tree[i].first, 0, 0, static_cast<int>(i) + 1, marker, tree[i].second});
  }
  return true;
}

// The designer as a user leaves it after adding a row under 家庭住址: 岗位 as its label, a value
// block joined over three columns, and a block of the row joined and split again. Its shot goes to
// designer.png, its card as the grid prints it to card.pdf.
bool DesignCard(tarvin::ui::PersonnelUi& personnel_ui, tarvin::PersonnelModule& module, rt::HWND owner,
                const std::string& out) {
  // Tall enough and at a scale that shows the whole card.
  const std::string settings = module.SettingsFile();
  rt::WriteIniItem(settings, tarvin::CardDesignerWindow::kCaption, tarvin::kWindowWidthKey, "720");
  rt::WriteIniItem(settings, tarvin::CardDesignerWindow::kCaption, tarvin::kWindowHeightKey, "810");
  rt::WriteIniItem(settings, tarvin::CardDesignerWindow::kCaption, tarvin::kGridScaleKey, "78");
  tarvin::CardDesignerWindow designer(personnel_ui, module);
  if (!designer.Create(owner)) return false;
  designer.form.Show();
  const rt::GridHandle card = designer.Card();
  rt::GridMoveCursor(card, 10, 0);
  designer.RunDesignerCommand(2);  // 下插入行
  rt::GridMoveCursor(card, 11, 0);
  designer.ChooseField(designer.组合框1.FindItem("岗位"));
  rt::GridSelectBlock(card, 11, 1, 11, 3);
  designer.RunDesignerCommand(7);  // 合并行列
  rt::GridSelectBlock(card, 11, 4, 11, 6);
  designer.RunDesignerCommand(7);
  rt::GridMoveCursor(card, 11, 4);
  designer.RunDesignerCommand(8);  // 分开合并
  rt::GridMoveCursor(card, 11, 1);
  bool ok = demo::SaveShot(designer.form.Handle(), rt::JoinPath(out, "designer.png"));
  const std::string pdf = rt::JoinPath(out, "card.pdf");
  std::string error;
  const bool printed = rt::print::SavePdf(rt::GridPrintLayout(card), pdf, &error);
  std::printf("%s: %s %s\n", rt::GbkToUtf8(pdf).c_str(), printed ? "saved" : "FAILED",
              rt::GbkToUtf8(error).c_str());
  return ok && printed;
}

}  // namespace

int main(int argc, char** argv) {
  auto [data, out] = demo::ReadDemoFolders(argc, argv);
  if (out.empty()) {
    std::fprintf(stderr, "usage: personnel_demo [--data DIR] --out OUT\n");
    return 2;
  }
  if (data.empty()) data = "/tmp/tarvin-personnel-demo";
  rt::EnsureApplication();
  rt::CreateFolder(out);
  if (!MakeShop(data)) {
    std::fprintf(stderr, "could not make the demo shop in %s\n", rt::GbkToUtf8(data).c_str());
    return 1;
  }
  tarvin::SharedContext context;
  tarvin::SetFolderValues(context, data);
  context.operator_name = "管理员";
  tarvin::ui::PersonnelUi personnel_ui;
  personnel_ui.Start();
  tarvin::PersonnelModule module(context);
  module.SetUi(&personnel_ui);
  module.OpenPersonnelRecords();
  tarvin::RosterWindow* roster = module.Roster();
  if (roster == nullptr) {
    std::fprintf(stderr, "the roster did not open\n");
    return 1;
  }
  bool ok = demo::SaveShot(roster->Handle(), rt::JoinPath(out, "roster.png"));

  roster->RosterCommand(6);
  if (tarvin::RosterQueryWindow* query = roster->Query()) {
    query->组合框1.SetListIndex(query->组合框1.FindItem("性别"));
    query->FillValueList();
    query->组合框3.SetText("女");
    query->QueryByText();
    std::printf("query %s: %s\n", rt::GbkToUtf8(roster->QueryDescription()).c_str(),
                rt::GbkToUtf8(roster->CountText()).c_str());
    ok = demo::SaveShot(roster->Handle(), rt::JoinPath(out, "query.png")) && ok;
    query->ShowWholeRoster();
    query->form.Close();
  } else {
    ok = false;
  }

  roster->SelectRow(0);
  roster->RosterCommand(2);
  if (tarvin::RecordEditorWindow* editor = roster->Editor())
    ok = demo::SaveShot(editor->form.Handle(), rt::JoinPath(out, "editor.png")) && ok;
  else
    ok = false;

  ok = DesignCard(personnel_ui, module, roster->Handle(), out) && ok;

  tarvin::ApplyRosterPageSetup(roster->roster_report, roster->PageSetup());
  const std::string pdf = rt::JoinPath(out, "roster.pdf");
  const bool printed = roster->roster_report.ExportPdf(pdf);
  std::printf("%s: %s (%d pages)\n", rt::GbkToUtf8(pdf).c_str(), printed ? "saved" : "FAILED",
              roster->roster_report.PageCount());
  module.CloseRoster();
  return ok && printed ? 0 : 1;
}
