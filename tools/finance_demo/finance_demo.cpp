// The finance window "财务单据" on demo data: a shop with two customers and two staff, the window
// opened as 营业结算 opens it, a 收货款 of 1200 made out (开单), the window saved as a PNG and the
// receipt's three parts as a PDF.
//
//   finance_demo [--data DIR] --png WINDOW.png --pdf RECEIPT.pdf
//
// Without --data the shop is made in a new folder under /tmp. Run it with QT_QPA_PLATFORM=offscreen
// to work headless. It prints what happened; its exit code says whether all of it worked.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/data_directory.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_doc_window.h"
#include "finance_docs/finance_docs_entry.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_tables.h"
#include "ui/instances/ui_instances.h"

namespace {

bool MakeShop(const std::string& folder) {
  if (!tarvin::PrepareProgramFolder(folder, rt::ShippedFolder())) return false;
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterProgramTables(registry);
  registry.Register(
      {"rsk\\hmc", {{"档案编号", rt::FieldType::Double, 8}, {"姓名", rt::FieldType::Text, 20}}, {}});
  std::string error;
  if (!tarvin::MakeMissingTables(registry, folder, "", &error)) {
    std::fprintf(stderr, "%s\n", rt::GbkToUtf8(error).c_str());
    return false;
  }
  rt::TableFile staff;
  if (!staff.Open(rt::JoinPath(folder, "rsk\\hmc.edb"), "") || staff.RecordCount() > 0) return staff.IsOpen();
  staff.Append({1.0, "王会计"});
  staff.Append({2.0, "李出纳"});
  rt::TableFile customers;
  if (!customers.Open(rt::JoinPath(folder, "khk\\khsz.edb"), "")) return false;
  for (const auto& [code, name, quick, balance] :
       {std::tuple{"K001", "城西商场", "cxsc", 1500.0}, std::tuple{"K002", "城北鞋帽店", "cbxm", 300.0}}) {
    customers.AppendBlank();
    customers.Write({{"单位编号", rt::Value(code)},
                     {"单位名称", rt::Value(name)},
                     {"快捷方式", rt::Value(quick)},
                     {"上次单据号", rt::Value("SH080301t1")},
                     {"挂账金额", rt::Value(balance)}});
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, png, pdf;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) data = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--png") == 0) png = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--pdf") == 0) pdf = rt::Utf8ToGbk(argv[i + 1]);
  }
  if (png.empty() || pdf.empty()) {
    std::fprintf(stderr, "usage: finance_demo [--data DIR] --png WINDOW.png --pdf RECEIPT.pdf\n");
    return 2;
  }
  if (data.empty()) data = "/tmp/tarvin-finance-demo";
  rt::EnsureApplication();
  if (!MakeShop(data)) {
    std::fprintf(stderr, "could not make the demo shop in %s\n", rt::GbkToUtf8(data).c_str());
    return 1;
  }
  tarvin::SharedContext context;
  tarvin::SetFolderValues(context, data);
  context.operator_name = "管理员";
  context.shop_name = "城东服饰店";
  tarvin::ui::FinanceDocumentsUi finance_ui;
  finance_ui.Start();
  tarvin::FinanceDocumentsModule module(context);
  module.SetUi(&finance_ui);
  module.OpenFinanceDocuments(tarvin::FinanceDocMode::kBusiness);
  tarvin::FinanceDocWindow* window = module.Window();
  if (window == nullptr) {
    std::fprintf(stderr, "the window did not open\n");
    return 1;
  }
  tarvin::FinanceDocWindow& w = *window;
  w.单据类型选择框.SetListIndex(tarvin::fin_type::k收货款);
  w.单位名称框.SetListIndex(0);
  w.实际发生金额.SetText("1200");
  w.组合框6.SetListIndex(0);
  w.用途框.SetText("三月货款");
  w.会计框.SetText("王会计");
  w.出纳框.SetText("李出纳");
  w.FinanceReceiptText();
  rt::test::ProcessPendingEvents();
  std::printf("made out %s: %s, new balance %s\n", rt::GbkToUtf8(w.单据编号框.Text()).c_str(),
              rt::GbkToUtf8(w.单位名称框.Text()).c_str(), rt::GbkToUtf8(w.累计对账框.Text()).c_str());
  const bool shot = rt::test::SaveWindowPng(w.Handle(), png);
  const bool printed = w.Report().ExportPdf(pdf);
  std::printf("window %s: %s\nreceipt %s: %s (%d pages)\n", rt::GbkToUtf8(png).c_str(),
              shot ? "saved" : "FAILED", rt::GbkToUtf8(pdf).c_str(), printed ? "saved" : "FAILED",
              w.Report().PageCount());
  module.CloseWindow();
  return shot && printed ? 0 : 1;
}
