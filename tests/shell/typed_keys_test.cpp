// Typed keys by one rule: a number or a name that finds, joins or books a record is stored without
// the blanks at its ends, ASCII or full-width, whatever box it is typed into. The rule is the
// field's (its key flag), read by the one gate every box is made with; this table holds the key
// fields the windows' boxes reach, each bound as the boxes bind it, so a key field left unflagged
// shows here. The document window's number box is driven whole in DocumentWindowDraftsTest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document_tables.h"
#include "core/entry_fields.h"
#include "core/operator_table.h"
#include "core/reconciliation.h"
#include "core/table_schema.h"
#include "runtime/text/gbk.h"
#include "shell/program_tables.h"

namespace {

struct KeyBox {
  const char* box;  // the box that takes the key, as its window names it
  std::string table;
  const char* field;
};

TEST(TypedKeys, EveryKeyBoxStoresWhatIsTypedWithoutTheBlanksAtItsEnds) {
  tarvin::TableSchemaRegistry tables;
  tarvin::RegisterProgramTables(tables);
  const std::string ledger =
      std::string(tarvin::area::kReconciliation) + "\\" + std::string(tarvin::kIncomingLedger);
  const KeyBox boxes[] = {
      {"单据 基本表 单据号", tarvin::DocumentHeaderSchemaPath(), "单据号"},
      {"单据 正在编辑单据框", std::string(tarvin::kDraftSchemaPath), "单据号"},
      {"财务单据 单据编号框", tarvin::FinanceTableSchemaPath(), "单据号"},
      {"对账 单据编号", ledger, "单据编号"},
      {"客户设置 单位编号", "khk\\khsz", "单位编号"},
      {"客户设置 储值卡号", "khk\\khsz", "储值卡号"},
      {"供应商设置 单位编号", "gyk\\gysz", "单位编号"},
      {"其他应收款设置 单位编号", "gyk\\yssz", "单位编号"},
      {"商品 商品编号", "spk\\spkc", "商品编号"},
      {"仓库增减 仓库名称", "spk\\cksz", "仓库名称"},
      {"花名册 档案编号", "rsk\\hmc", "档案编号"},
      {"花名册 姓名", "rsk\\hmc", "姓名"},
      {"科目设置 明细科目", "hsk\\slkm", "明细科目"},
  };
  std::vector<rt::FieldDeclaration> declarations;
  for (const KeyBox& box : boxes) {
    const tarvin::TableSchema* schema = tables.Find(box.table);
    ASSERT_NE(schema, nullptr) << rt::GbkToUtf8(box.table);
    declarations.push_back(tarvin::BindFields({{schema->path, schema->fields, box.field}}));
    declarations.back().label = box.box;
  }
  // 操作员权限设置's 姓名表: pswd is made by the first run, not by the schema list.
  declarations.push_back(
      tarvin::BindFields({{"tzrb\\pswd", tarvin::OperatorTableFields(), tarvin::kNamesField}}));
  declarations.back().label = "操作员权限设置 姓名表";
  for (const rt::FieldDeclaration& declaration : declarations) {
    SCOPED_TRACE(rt::GbkToUtf8(declaration.label));
    EXPECT_TRUE(declaration.KeyName());
    for (const char* typed : {"125 ", " 125",
                              "\xA1\xA1"
                              "125\xA1\xA1",
                              " 125 \xA1\xA1"})
      EXPECT_EQ(declaration.Typed(typed), "125") << rt::GbkToUtf8(typed);
    EXPECT_EQ(declaration.Typed("1 25"), "1 25") << "a blank inside is the key's own";
  }
}

}  // namespace
