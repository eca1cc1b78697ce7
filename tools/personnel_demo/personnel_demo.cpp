// The roster "花名册" on a small staff: six employees in three departments, then PNGs of the roster,
// of a query result (性别 = 女) and of the record editor on the default card, and the roster
// report as a PDF.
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
#include "runtime/app/app.h"
#include "runtime/files/files.h"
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

  tarvin::ApplyRosterPageSetup(roster->roster_report, roster->PageSetup());
  const std::string pdf = rt::JoinPath(out, "roster.pdf");
  const bool printed = roster->roster_report.ExportPdf(pdf);
  std::printf("%s: %s (%d pages)\n", rt::GbkToUtf8(pdf).c_str(), printed ? "saved" : "FAILED",
              roster->roster_report.PageCount());
  module.CloseRoster();
  return ok && printed ? 0 : 1;
}
