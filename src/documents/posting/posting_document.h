#pragma once
// What a posting reads of the document window, taken once before anything is written: the
// executed type and area, the date boxes, the cells of 基本表, 窗底表 and 查询表, the total boxes,
// the points rule, the lines and checkout's amounts. The posting steps work on this copy only, so
// the engine runs (and is tested, and benchmarked) without a window.
#include <array>
#include <string>
#include <vector>

#include "documents/doc_numbering.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/documents_entry.h"
#include "runtime/text/date_time.h"

namespace tarvin {

class PostingView;

struct PostingDocument {
  int type = 0;  // as executed: 3 arrives as 2 and 6 as 5
  DocumentMode mode = DocumentMode::kSales;
  DocDateBoxes boxes;  // 年编辑框, 月编辑框, 日编辑框

  // 基本表
  rt::DateTime date;        // (0,5), the date part
  std::string number;       // (0,3)
  std::string party;        // (1,1)
  std::string staff;        // (1,3)
  rt::DateTime expiry;      // (1,5); the empty date when the cell holds none
  std::string warehouse;    // (2,1)
  std::string association;  // (2,3)

  // 窗底表
  std::string subtotal;  // (0,3) 小计
  std::string freight;   // (0,5) 运费
  std::string discount;  // (1,3) 修改折扣
  std::string maker;     // (1,5) 制单人
  std::string hint;      // (2,1) 往来对账提示
  std::string remark;    // (3,1) 备注

  // 查询表
  std::string party_code;                  // (0,1) 单位编号
  std::string phone;                       // (1,3)
  std::string region;                      // (1,5)
  std::string points_flag;                 // (0,11), "可" when the customer collects points
  std::string points_first;                // (1,11)
  std::string points_last;                 // (2,11)
  std::array<std::string, 4> points_rule;  // the labels 元, 分, 到元, 到分

  // Boxes and module state.
  std::string profit;      // 毛利润框
  std::string commission;  // 提成总数
  std::string deposit;     // 定金金额框
  std::string stock_cost;  // 库存成本框
  std::string editing;     // 正在编辑单据框, the draft's number
  std::string content;     // DocContentText
  std::string posting_hint;
  std::string warehouse_code;    // DocWarehouseCode
  std::string counterpart_code;  // CounterpartWarehouseCode
  CheckoutAmounts amounts;

  std::vector<DocLine> lines;  // rows 1 … last of 物流高级表, 38 cells each
};

PostingDocument ReadPostingDocument(PostingView& view);

}  // namespace tarvin
