#include "documents/documents_entry.h"

#include <gtest/gtest.h>

namespace {

using tarvin::DocumentMode;
using tarvin::DocumentsModule;
using tarvin::RightsList;

TEST(DocumentsModuleTest, EachModeOffersItsTypesAndDiscountsFollowTheOperatorsRight) {
  tarvin::SharedContext context;
  DocumentsModule documents(context);
  const struct {
    DocumentMode mode;
    int discount_right;
    const char* types;
    bool may_change_discounts;
  } cases[] = {
      {DocumentMode::kSales, 0, "1/2/3/4", false},
      {DocumentMode::kSales, 1, "1/2/3/4", true},
      {DocumentMode::kPurchase, 0, "5/6/7", true},
      {DocumentMode::kStock, 0, "8/9/10/11/12", true},
  };
  for (const auto& c : cases) {
    context.rights = {{"商品销售", "修改折扣"}, {1, c.discount_right}};
    documents.OpenBusinessDocuments(c.mode);
    EXPECT_EQ(documents.Mode(), c.mode);
    EXPECT_EQ(tarvin::AllowedDocumentTypes(c.mode), c.types);
    EXPECT_EQ(documents.MayChangeDiscounts(), c.may_change_discounts) << c.types << " " << c.discount_right;
  }
}

TEST(DocumentsModuleTest, ModulesSeeTheRightsOfARelogin) {
  tarvin::SharedContext context;
  context.rights = {{"修改折扣", "积分设置", "储值卡充值", "级别设置"}, {0, 1, 0, 0}};
  DocumentsModule documents(context);
  documents.OpenBusinessDocuments(DocumentMode::kSales);
  EXPECT_FALSE(documents.MayChangeDiscounts());

  // Another operator logs in: the shell replaces the context's operator and rights, and nothing
  // is entered again.
  context.operator_name = "李四";
  context.rights = {{"修改折扣", "积分设置", "储值卡充值", "级别设置"}, {1, 0, 1, 1}};
  EXPECT_TRUE(documents.MayChangeDiscounts());
  EXPECT_EQ(documents.Context().operator_name, "李四");
}

}  // namespace
