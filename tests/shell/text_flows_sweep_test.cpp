// Where every text goes, swept from the program's own table list. A field that declares where its
// text goes next (rt::FieldDesc::flows: the fields it is copied into, the composed texts it joins)
// is filled with a text as wide as an entry declared to reach it takes, and with one text for each
// separator any composed text of the program declares. An entry declared to reach the field (every
// window's entries are, the walks check it) refuses a text holding a separator of a place it goes,
// naming the field. Every other text is carried into each place the field declares, through the
// routines that write those places: a document line's cells into every document type posted, the
// draft saved and read back, a kit's component texts, a document's 综合. What comes back from the
// stored lines and documents, the draft, the statistics finder and the printed document must be
// what was typed. A field added to the list is swept without naming it here; a place the sweep has
// no way into fails it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/composed_text.h"
#include "core/document_tables.h"
#include "core/entry_fields.h"
#include "core/table_schema.h"
#include "documents/drafts.h"
#include "documents/kit_texts.h"
#include "documents/posting_fixture.h"
#include "documents/printing/document_printing.h"
#include "documents/printing/document_report.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_save.h"
#include "finance_docs/finance_tables.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "runtime/win/window.h"
#include "shell/program_tables.h"
#include "statistics/stats_finder.h"

namespace {

using documents_test::PostingFixture;
using tarvin::DocLine;
using tarvin::DocumentMode;
using tarvin::PostingDocument;
namespace col = tarvin::line_col;

// The year tables' names carry the year their list was first asked for: places of the documents'
// tables are told apart by the table's own name.
std::string TableKind(std::string_view table) {
  for (const std::string_view kind : {"spltt", "spltw", "cwltt"})
    if (table.size() > kind.size() && table.substr(table.size() - kind.size()) == kind)
      return std::string(table.substr(0, table.find('\\') + 1)) + std::string(kind);
  return std::string(table);
}
bool IsPlace(const rt::DeclaredField& place, std::string_view table, std::string_view name) {
  return place.name == name && TableKind(place.table) == TableKind(table);
}
// A place the program composes of texts and cuts to fit (a voucher's 摘要): no text comes back whole
// from it by design.
bool IsCutPlace(const rt::DeclaredField& place) {
  const std::vector<rt::DeclaredField> cut = tarvin::VoucherSummaryPlaces();
  return std::find(cut.begin(), cut.end(), place) != cut.end();
}

// A text of `bytes` GBK bytes.
std::string Wide(int bytes) {
  std::string text;
  while (static_cast<int>(text.size()) + 2 <= bytes) text += "甲";
  if (static_cast<int>(text.size()) < bytes) text += "a";
  return text;
}

std::string U8(std::string_view gbk) { return rt::GbkToUtf8(std::string(gbk)); }

// A field that declares where its text goes and is itself no place another field's text goes (such
// a place is filled by that field's sweep).
struct Source {
  std::string table;
  std::string field;
  rt::FieldDeclaration declaration;
  std::string What() const { return U8(table + "." + field); }
};

// One text the sweep carries: its source and value, and the line cells and kit slots it fills.
struct Carried {
  const Source* source;
  std::string value;
  std::vector<std::string> line_fields;  // of the stored line it fills
  std::vector<int> columns;              // of a document line
  std::vector<int> kit_slots;            // of a kit line's component text, from 1
  bool summary = false;                  // an item of 综合
  std::string goods_code;                // the goods the line and the kit component are of
  // A header item the document hands every line (提成人, 关联人): the header's field and its lines'.
  std::vector<std::string> header_items;
  bool finance_summary = false;  // an item of a finance document's 综合
  // The commission rates' fields that copy it beside the goods code (its name, category, heads).
  std::vector<std::string> rates;
  // What a finance document is made out to: its 单位名, its ledger row's and its voucher line's.
  bool finance_name = false;
};

// The line fields that no line cell gives: the header hands them to every line.
bool HeaderItem(std::string_view field) { return field == "提成人" || field == "关联人"; }
std::string* HeaderItemOf(PostingDocument& d, std::string_view field) {
  return field == "提成人" ? &d.staff : &d.association;
}

class TextFlowsSweep : public PostingFixture {
 protected:
  TextFlowsSweep() { tarvin::RegisterProgramTables(registry); }

  std::vector<Source> Sources() const {
    std::vector<rt::DeclaredField> places;
    for (const tarvin::TableSchema& schema : registry.Tables())
      for (const rt::FieldDesc& field : schema.fields) rt::AddPlaces(places, field.flows);
    std::vector<Source> sources;
    for (const tarvin::TableSchema& schema : registry.Tables()) {
      for (const rt::FieldDesc& field : schema.fields) {
        if (std::all_of(field.flows.begin(), field.flows.end(), IsCutPlace)) continue;
        if (std::any_of(places.begin(), places.end(),
                        [&](const rt::DeclaredField& p) { return IsPlace(p, schema.path, field.name); }))
          continue;
        sources.push_back(
            {schema.path, field.name, tarvin::BindFields({{schema.path, schema.fields, field.name}})});
      }
    }
    return sources;
  }
  // Every separator any composed field or place of the program declares, each once, and "/", which
  // the statistics finder puts between a goods code and name.
  std::vector<std::string> Separators() const {
    rt::FieldDeclaration all;
    for (const tarvin::TableSchema& schema : registry.Tables())
      for (const rt::FieldDesc& field : schema.fields) {
        all.fields.push_back({schema.path, field.name, 0, field.separators});
        rt::AddPlaces(all.flows, field.flows);
      }
    all.fields.push_back({"", "", 0, "/"});
    return rt::SeparatorCharacters(all.Separators());
  }

  // Whether the place is a field of the program's tables that declares where its text goes.
  bool DeclaresFlows(const rt::DeclaredField& place) const {
    const tarvin::TableSchema* schema = registry.Find(place.table);
    return schema != nullptr &&
           std::any_of(schema->fields.begin(), schema->fields.end(),
                       [&](const rt::FieldDesc& f) { return f.name == place.name && !f.flows.empty(); });
  }

  // The goods item of that code, plain, with stock enough for every document the sweep posts.
  void EnsureGoods(const std::string& code) {
    if (made_goods_.count(code) != 0) return;
    made_goods_.insert(code);
    bool stored = false;
    {
      rt::TableFile table;
      ASSERT_TRUE(table.Open(Goods(), ""));
      stored = table.Find(rt::TableFilter().Equals("商品编号", rt::Value(code)));
    }
    if (stored) {
      SetStockQuantities(code, {"100000", "100000"});
      return;
    }
    AddGoods({{"商品编号", code},
              {"扩展方式", kPlain},
              {"K401数量", "100000"},
              {"K401金额", "2000000"},
              {"K402数量", "100000"},
              {"K402金额", "2000000"},
              {"合计数量", "200000"},
              {"合计金额", "4000000"}});
  }

  // A plain line of A001 as line entry leaves it, its unit in both unit cells and its cell's code
  // apart from the goods code.
  static DocLine ProbeLine() {
    DocLine line = Line("A001");
    line[col::kUnit] = "件";
    line[col::kActualCode] = "A00111";
    return line;
  }
  static DocLine KitLine() {
    DocLine kit = Line("T001", 1);
    kit[col::kFlags] = kKit;
    kit[col::kStockAmount] = "B001*0|0|0|0|0|0|0|0*1*20***1*1";
    kit[col::kTotalAmount] = "B001*B01*扣子*白*L*1*个*50*20****0.1***HB";
    return kit;
  }

  // The stored lines of a posted document, each as field name → text, in the order stored.
  std::vector<std::map<std::string, std::string>> StoredLines(DocumentMode mode, const std::string& number) {
    std::vector<std::map<std::string, std::string>> lines;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(YearLines(mode), ""));
    for (bool more = table.First(); more; more = table.Next()) {
      if (table.ReadText("单据号") != number) continue;
      std::map<std::string, std::string>& fields = lines.emplace_back();
      for (const rt::FieldDesc& field : tarvin::DocumentLineFields())
        if (field.type == rt::FieldType::Text) fields[field.name] = table.ReadText(field.name);
    }
    return lines;
  }

  // For each field a line's cells give the stored line, the columns whose probe text it holds.
  std::map<std::string, std::vector<int>> ProbeLineColumns() {
    PostingDocument d = Document(tarvin::doc_type::kRetail);
    d.lines = {ProbeLine()};
    d.content = tarvin::SerializeDocLines(d.lines);
    EXPECT_TRUE(Post(d).ok);
    std::map<std::string, std::vector<int>> columns;
    const std::vector<std::map<std::string, std::string>> stored = StoredLines(d.mode, d.number);
    if (stored.size() != 1) return columns;
    for (const auto& [field, text] : stored[0])
      for (int c = 0; c < col::kCount; ++c)
        if (!text.empty() && d.lines[0][c] == text) columns[field].push_back(c);
    return columns;
  }
  // For each field a kit's component gives its stored line, the slot of the component text it came
  // from.
  std::map<std::string, int> ProbeKitSlots() {
    PostingDocument d = Document(tarvin::doc_type::kRetail);
    d.lines = {KitLine()};
    d.content = tarvin::SerializeDocLines(d.lines);
    EXPECT_TRUE(Post(d).ok);
    std::map<std::string, int> slots;
    const std::vector<std::map<std::string, std::string>> stored = StoredLines(d.mode, d.number);
    if (stored.size() != 1) return slots;
    const std::vector<std::string> texts = rt::Split(d.lines[0][col::kTotalAmount], "*");
    for (const auto& [field, text] : stored[0])
      for (std::size_t s = 0; s < texts.size(); ++s)
        if (!text.empty() && texts[s] == text) slots[field] = static_cast<int>(s) + 1;
    return slots;
  }

  tarvin::TableSchemaRegistry registry;
  std::set<std::string> made_goods_;
};

// Every declared field's texts, each refused at its entry or carried whole to every place.
TEST_F(TextFlowsSweep, EveryTextIsRefusedAtItsEntryOrComesBackWholeFromWhereItGoes) {
  const std::vector<Source> sources = Sources();
  ASSERT_FALSE(sources.empty()) << "the sweep found the fields that declare where their text goes";
  const std::vector<std::string> separators = Separators();
  for (const std::string a : {"A001", "B001"}) EnsureGoods(a);
  const std::map<std::string, std::vector<int>> line_columns = ProbeLineColumns();
  const std::map<std::string, int> kit_slots = ProbeKitSlots();
  ASSERT_FALSE(line_columns.empty());
  ASSERT_FALSE(kit_slots.empty());

  // The entry: each text pasted into a box declared to reach the field.
  rt::Form form;
  ASSERT_TRUE(form.Create("流向", "流向", {.width = 400, .height = 80}));
  rt::EditBox box;
  ASSERT_TRUE(box.Create(form.Handle(), "编辑框", 8, 8, 380, 24));
  form.Show();
  std::vector<Carried> carried;
  int made = 0;
  for (const Source& source : sources) {
    SCOPED_TRACE(source.What());
    const rt::FieldDeclaration& declaration = source.declaration;
    box.SetMaxLength(declaration.Limit());
    box.SetFieldBinding(declaration);
    std::vector<std::string> values = {Wide(declaration.Limit() > 0 ? declaration.Limit() : 200)};
    for (const std::string& separator : separators) values.push_back("甲" + separator + "乙");
    for (const std::string& value : values) {
      SCOPED_TRACE(U8(value));
      const std::string held_separator = rt::SeparatorHeld(value, declaration.Separators());
      box.SetText("");
      const std::size_t seen = script.Seen().size();
      if (!held_separator.empty()) script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
      rt::test::Type(box.Handle(), "");
      rt::test::PasteText(box.Handle(), U8(value));
      rt::test::ProcessPendingEvents();
      // The window's own check at the save says the same of a text set otherwise.
      const std::string fault = tarvin::EntryTextFault(declaration, value);
      if (!held_separator.empty()) {
        ASSERT_EQ(script.Seen().size(), seen + 1) << "refused without a word";
        EXPECT_EQ(script.Seen().back().text, declaration.Label() + "中不能有分隔符“" + held_separator + "”");
        EXPECT_EQ(box.Text(), "");
        EXPECT_EQ(fault, declaration.Label() + tarvin::SeparatorRefusal(value, held_separator));
        continue;
      }
      EXPECT_EQ(box.Text(), value) << "the entry keeps what every place can hold";
      EXPECT_EQ(fault, "");
      Carried text{&source, value, {}, {}, {}, false, "A001"};
      // A line field is filled in its own cells; a field of another table in the cells of the line
      // fields it goes into, and, when it goes into a kit's texts, in their slots.
      if (TableKind(source.table) == TableKind(tarvin::DocumentLineSchemaPath())) {
        const auto own = line_columns.find(source.field);
        ASSERT_NE(own, line_columns.end()) << "no line cell gives the field";
        text.columns = own->second;
        text.line_fields.push_back(source.field);
      }
      const bool into_kits =
          std::any_of(declaration.flows.begin(), declaration.flows.end(), [](const rt::DeclaredField& place) {
            return place.table.empty() && place.name == tarvin::KitTextPlaces().front().name;
          });
      for (const rt::DeclaredField& place : declaration.flows) {
        const bool header = TableKind(place.table) == TableKind(tarvin::DocumentHeaderSchemaPath());
        if ((header || TableKind(place.table) == TableKind(tarvin::DocumentLineSchemaPath())) &&
            HeaderItem(place.name)) {
          if (std::find(text.header_items.begin(), text.header_items.end(), place.name) ==
              text.header_items.end())
            text.header_items.push_back(place.name);
        } else if (IsPlace(place, tarvin::FinanceTableSchemaPath(), "综合")) {
          text.finance_summary = true;
        } else if (IsPlace(place, tarvin::FinanceTableSchemaPath(), "单位名") ||
                   (place.table.starts_with("dzk\\") && place.name == "单位名称") ||
                   IsPlace(place, "hsk\\pz", "明细科目")) {
          text.finance_name = true;
        } else if (TableKind(place.table) == TableKind(tarvin::DocumentLineSchemaPath())) {
          const auto found = line_columns.find(place.name);
          ASSERT_NE(found, line_columns.end()) << "no line cell gives " << U8(place.name);
          for (int c : found->second) text.columns.push_back(c);
          text.line_fields.push_back(place.name);
          const auto slot = kit_slots.find(place.name);
          if (into_kits) {
            ASSERT_NE(slot, kit_slots.end()) << "no slot of a kit's texts gives " << U8(place.name);
            text.kit_slots.push_back(slot->second);
          }
        } else if (IsPlace(place, tarvin::DocumentHeaderSchemaPath(), "综合")) {
          text.summary = true;
        } else if (TableKind(place.table) == "tck\\tcb") {
          text.rates.push_back(place.name);
        } else if (IsCutPlace(place)) {
          continue;  // cut to fit by design
        } else if (place.table.empty() && place.name == tarvin::kLineDetailCells) {
          // A goods item's detail text, copied into a line's two detail cells.
          text.columns.push_back(col::kAllDetails);
          text.columns.push_back(col::kCellDetail);
        } else if (place.table.empty() && place.name == tarvin::KitTextPlaces().front().name) {
          continue;  // through the slots of the line fields it gives
        } else if (IsPlace(place, tarvin::DocumentHeaderSchemaPath(), "内容") ||
                   IsPlace(place, tarvin::kDraftSchemaPath, "内容")) {
          continue;  // a line's cells: through the line fields, or the line field itself
        } else if (!DeclaresFlows(place)) {
          // A field that declares where its text goes is reached through those places, which
          // this list holds too.
          ADD_FAILURE() << "the sweep has no way into " << U8(place.table + "." + place.name);
        }
      }
      if (text.columns.empty() && !text.summary && text.header_items.empty() && !text.finance_summary &&
          !text.finance_name && text.rates.empty())
        ADD_FAILURE() << "the sweep carries the text nowhere";
      std::sort(text.columns.begin(), text.columns.end());
      text.columns.erase(std::unique(text.columns.begin(), text.columns.end()), text.columns.end());
      // A text that is the goods code is sold as a goods item of that code.
      if (std::find(text.columns.begin(), text.columns.end(), col::kGoodsCode) != text.columns.end()) {
        text.goods_code = value;
        EnsureGoods(value);
      }
      carried.push_back(std::move(text));
      ++made;
    }
  }
  ASSERT_GT(made, 0);

  // Every document type, each text on a line of its own (a kit line for the kit's slots, sold),
  // the texts of 综合 one a document in turn.
  std::size_t summary_turn = 0;
  std::vector<const Carried*> summaries;
  for (const Carried& text : carried)
    if (text.summary) summaries.push_back(&text);
  for (const int type :
       {tarvin::doc_type::kRetail, tarvin::doc_type::kWholesale, tarvin::doc_type::kCustomerReturn,
        tarvin::doc_type::kPurchase, tarvin::doc_type::kReplenishment, tarvin::doc_type::kStockIn,
        tarvin::doc_type::kStockInReturn, tarvin::doc_type::kTransfer, tarvin::doc_type::kLoss,
        tarvin::doc_type::kOverflow}) {
    SCOPED_TRACE("type " + std::to_string(type));
    PostingDocument d = Document(type);
    d.lines.clear();
    std::vector<const Carried*> on_line;
    for (const Carried& text : carried) {
      if (text.columns.empty()) continue;
      DocLine line = ProbeLine();
      line[col::kGoodsCode] = text.goods_code;
      for (int c : text.columns) line[c] = text.value;
      d.lines.push_back(std::move(line));
      on_line.push_back(&text);
    }
    const bool kits = type == tarvin::doc_type::kRetail;
    for (const Carried& text : carried) {
      if (!kits || text.kit_slots.empty()) continue;
      DocLine kit = KitLine();
      std::vector<std::string> slots = rt::Split(kit[col::kTotalAmount], "*");
      for (int s : text.kit_slots) slots[static_cast<std::size_t>(s - 1)] = text.value;
      if (text.goods_code != "A001") {
        slots[0] = text.goods_code;
        kit[col::kStockAmount] = text.goods_code + "*0|0|0|0|0|0|0|0*1*20***1*1";
      }
      kit[col::kTotalAmount] = rt::Join(slots, "*");
      d.lines.push_back(std::move(kit));
      on_line.push_back(&text);
    }
    const Carried* summary = summaries.empty() ? nullptr : summaries[summary_turn++ % summaries.size()];
    if (summary != nullptr) d.phone = summary->value;
    d.content = tarvin::SerializeDocLines(d.lines);

    // The draft, saved with its lines and read back.
    ASSERT_EQ(tarvin::WriteDraftTexts(Drafts(d.mode), "", d.number, " ", d.content),
              tarvin::DraftWrite::kWritten);
    const std::optional<tarvin::StoredDraft> draft = tarvin::ReadDraft(Drafts(d.mode), "", d.number);
    ASSERT_TRUE(draft);
    const std::vector<DocLine> drafted = tarvin::ParseDocContent(draft->content);
    ASSERT_EQ(drafted.size(), d.lines.size());

    const tarvin::PostingResult result = Post(d);
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : U8(result.messages[0].text));
    const std::vector<std::map<std::string, std::string>> stored = StoredLines(d.mode, d.number);
    ASSERT_EQ(stored.size(), d.lines.size());
    std::string content;
    std::string summary_text;
    {
      rt::TableFile headers;
      ASSERT_TRUE(headers.Open(YearHeaders(d.mode), ""));
      ASSERT_TRUE(headers.Find(rt::TableFilter().Equals("单据号", rt::Value(d.number))));
      content = headers.ReadText("内容");
      summary_text = headers.ReadText("综合");
    }
    const std::vector<DocLine> kept = tarvin::ParseDocContent(content);
    ASSERT_EQ(kept.size(), d.lines.size());
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
      const Carried& text = *on_line[i];
      SCOPED_TRACE(text.source->What() + " " + U8(text.value));
      const bool kit = tarvin::IsKitLine(d.lines[i][col::kFlags]);
      if (kit) {
        const std::vector<tarvin::KitLineComponent> drafted_kit =
            tarvin::ParseKitLineText(drafted[i][col::kTotalAmount]);
        const std::vector<tarvin::KitLineComponent> kept_kit =
            tarvin::ParseKitLineText(kept[i][col::kTotalAmount]);
        ASSERT_EQ(drafted_kit.size(), 1u);
        ASSERT_EQ(kept_kit.size(), 1u);
      }
      for (const std::string& field : text.line_fields) {
        if (kit && kit_slots.count(field) == 0) continue;
        EXPECT_EQ(U8(stored[i].at(field)), U8(text.value)) << "the stored line's " << U8(field);
      }
      for (int c : text.columns) {
        if (kit) break;
        EXPECT_EQ(U8(drafted[i][static_cast<std::size_t>(c)]), U8(text.value)) << "the draft's cell " << c;
        EXPECT_EQ(U8(kept[i][static_cast<std::size_t>(c)]), U8(text.value)) << "the stored 内容's cell " << c;
      }
      if (kit) {
        const std::vector<std::string> drafted_slots = rt::Split(drafted[i][col::kTotalAmount], "*");
        const std::vector<std::string> kept_slots = rt::Split(kept[i][col::kTotalAmount], "*");
        for (int s : text.kit_slots) {
          EXPECT_EQ(U8(drafted_slots.at(static_cast<std::size_t>(s - 1))), U8(text.value))
              << "kit slot " << s;
          EXPECT_EQ(U8(kept_slots.at(static_cast<std::size_t>(s - 1))), U8(text.value)) << "kit slot " << s;
        }
      }
    }
    if (summary != nullptr) {
      const std::vector<std::string> items = rt::Split(summary_text, "$");
      EXPECT_NE(std::find(items.begin(), items.end(), summary->value), items.end())
          << summary->source->What() << " " << U8(summary->value) << " in " << U8(summary_text);
    }
  }
  // Every text of 综合 is joined whole, those no type above posted included.
  for (const Carried* text : summaries) {
    PostingDocument d = Document(tarvin::doc_type::kRetail);
    d.phone = text->value;
    const std::vector<std::string> items = rt::Split(tarvin::DocSummaryText(d).value_or(""), "$");
    EXPECT_NE(std::find(items.begin(), items.end(), text->value), items.end()) << U8(text->value);
  }

  // A header item, posted as a retail sale's: stored whole in the header, every line and 综合.
  for (const Carried& text : carried) {
    for (const std::string& field : text.header_items) {
      SCOPED_TRACE(text.source->What() + " " + U8(text.value) + " as " + U8(field));
      PostingDocument d = Document(tarvin::doc_type::kRetail);
      *HeaderItemOf(d, field) = text.value;
      const tarvin::PostingResult result = Post(d);
      ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : U8(result.messages[0].text));
      for (const std::map<std::string, std::string>& line : StoredLines(d.mode, d.number))
        EXPECT_EQ(U8(line.at(field)), U8(text.value)) << "the stored line's " << U8(field);
      rt::TableFile headers;
      ASSERT_TRUE(headers.Open(YearHeaders(d.mode), ""));
      ASSERT_TRUE(headers.Find(rt::TableFilter().Equals("单据号", rt::Value(d.number))));
      EXPECT_EQ(U8(headers.ReadText(field)), U8(text.value));
      const std::vector<std::string> items = rt::Split(headers.ReadText("综合"), "$");
      EXPECT_NE(std::find(items.begin(), items.end(), text.value), items.end()) << "an item of 综合";
    }
  }
  // A finance document's 经手人: an item of its 综合, whole.
  for (const Carried& text : carried) {
    if (!text.finance_summary) continue;
    tarvin::FinanceDocument d;
    d.handler = text.value;
    const std::vector<std::string> items = rt::Split(tarvin::FinanceDocSummaryText(d).value_or(""), "$");
    EXPECT_NE(std::find(items.begin(), items.end(), text.value), items.end()) << text.source->What();
  }

  // A name a finance document is made out to, saved as a 日常报销 is: whole in its 单位名, its
  // ledger row's 单位名称 and its voucher line's 明细科目.
  int finance_names = 0;
  for (const Carried& text : carried) {
    if (!text.finance_name) continue;
    SCOPED_TRACE(text.source->What() + " " + U8(text.value));
    tarvin::FinanceDocument d;
    d.type_index = tarvin::fin_type::k日常报销;
    d.type_text = tarvin::FinanceTypeItems()[static_cast<std::size_t>(d.type_index)];
    d.date = rt::Today();
    d.year = std::to_string(d.date.Year());
    d.month = std::to_string(d.date.Month());
    d.day = std::to_string(d.date.Day());
    d.number = tarvin::FinanceDocNumberText(d.type_index, d.year, d.month, d.day, ++finance_names);
    d.name = text.value;
    d.amount = "1";
    d.fund_type = 0;
    d.maker = "操作员";
    const tarvin::FinanceSavePaths paths{
        folder.path(), context.accounting_folder, context.customer_folder, SupplierFolder(),
        tarvin::FinanceYearTablePath(rt::JoinPath(folder.path(), "cwk"), d.year)};
    std::string error;
    ASSERT_TRUE(tarvin::EnsureFinanceYearTable(paths.year_table, "", &error)) << error;
    const tarvin::FinanceSaveResult saved =
        tarvin::SaveFinanceDocumentTables(d, tarvin::FinanceDocMode::kBusiness, paths, "", d.maker);
    ASSERT_TRUE(saved.ok) << (saved.messages.empty() ? U8(rt::TableLastError()) : U8(saved.messages[0].text));
    for (const auto& [table, number_field, name_field] :
         {std::tuple{paths.year_table, "单据号", "单位名"},
          std::tuple{Ledger(tarvin::kOutgoingLedger), "单据编号", "单位名称"},
          std::tuple{Vouchers(), "单据编号", "明细科目"}}) {
      rt::TableFile stored;
      ASSERT_TRUE(stored.Open(table, ""));
      const rt::TableFilter filter = rt::TableFilter().Equals(number_field, rt::Value(d.number));
      ASSERT_TRUE(stored.Find(rt::TableFilter(filter).Equals(name_field, rt::Value(text.value))))
          << U8(table) << "." << U8(name_field);
    }
  }

  // The statistics finder, by each field it searches that a swept field is: the goods item holding
  // the text is the one found, code and name whole.
  const std::string lskj = rt::JoinPath(folder.path(), "lsk\\lskj.edb");
  ASSERT_TRUE(rt::CopyTableFiles(Goods(), lskj));
  int found = 0;
  for (const Carried& text : carried) {
    if (text.source->table != "spk\\spkc") continue;
    const bool article = text.source->field == tarvin::kArticleNumberField;
    if (!article && std::find(tarvin::kFinderChoices.begin() + 1, tarvin::kFinderChoices.end(),
                              text.source->field) == tarvin::kFinderChoices.end())
      continue;
    SCOPED_TRACE(text.source->What() + " " + U8(text.value));
    const std::string code = "F" + std::to_string(++found);
    const bool keyed = text.source->field == "商品编号";
    // A code the sweep sold is stored already: the goods editor takes no second item of it.
    if (!keyed || made_goods_.insert(text.value).second)
      AddGoods({{"商品编号", keyed ? text.value : code},
                {"商品名称", text.source->field == "商品名称" ? text.value : "找" + code},
                {"扩展方式", kPlain},
                {"总条码", article ? text.value : code}});
    ASSERT_TRUE(rt::CopyTableFiles(Goods(), lskj));
    const std::string wanted_code = keyed ? text.value : code;
    if (article) {
      const tarvin::FoundGoods goods = tarvin::FindByArticleNumber(lskj, Goods(), "", text.value);
      EXPECT_TRUE(goods.found);
      EXPECT_EQ(U8(goods.code), U8(wanted_code));
    } else {
      const tarvin::FieldSearch search = tarvin::FindByField(lskj, "", text.source->field, text.value);
      EXPECT_TRUE(search.exact.found);
      EXPECT_EQ(U8(search.exact.code), U8(wanted_code));
    }
  }
  EXPECT_GT(found, 0) << "the finder searches swept fields";

  // A goods name, category or head saved by the goods editor's routine (after the finder, which would
  // meet its item): beside its code in the commission rates, whole.
  int rated = 0;
  for (const Carried& text : carried) {
    if (text.rates.empty()) continue;
    SCOPED_TRACE(text.source->What() + " " + U8(text.value));
    const std::string code = "R" + std::to_string(++rated);
    tarvin::GoodsModule module(context);
    module.GoodsModuleEntry(99, 0);
    tarvin::GoodsEntry entry{
        .code = code, .name = "提成" + code, .flags = kPlain, .units = "件", .header = "&"};
    // The rates' fields are named as the goods record's.
    const std::pair<std::string_view, std::string*> fields[] = {{"商品名称", &entry.name},
                                                                {"分类", &entry.category},
                                                                {"表头", &entry.header},
                                                                {"内容", &entry.content}};
    for (const auto& [field, value] : fields)
      if (std::find(text.rates.begin(), text.rates.end(), field) != text.rates.end()) *value = text.value;
    const tarvin::GoodsWriteResult added = tarvin::AddGoodsItem(module, entry, {.plain = true});
    module.CloseAllTables();
    ASSERT_EQ(added.outcome, tarvin::GoodsWriteOutcome::kDone) << U8(added.refusal + added.table_error);
    rt::TableFile rates;
    ASSERT_TRUE(rates.Open(rt::JoinPath(folder.path(), "tck\\tcb.edb"), ""));
    ASSERT_TRUE(rates.Find(rt::TableFilter().Equals("商品编号", code)));
    for (const std::string& field : text.rates)
      EXPECT_EQ(U8(rates.ReadText(field)), U8(text.value)) << U8(field);
  }

  // The printed document: a text in a column the document report prints shows whole.
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  const rt::GridHandle grid = w.物流高级表.Grid();
  std::set<int> swept_columns;
  for (const Carried& text : carried) swept_columns.insert(text.columns.begin(), text.columns.end());
  {
    DocLine probe(col::kCount);
    for (int c : swept_columns) probe[static_cast<std::size_t>(c)] = "印" + std::to_string(c);
    tarvin::SetGridLine(grid, rt::GridAppendRow(grid), probe);
  }
  const rt::print::Document probe_pages = documents->Printing().Report().Generate();
  std::vector<int> printed;
  for (int c : swept_columns)
    for (const rt::print::Page& page : probe_pages.pages)
      if (report_test::FindText(page, "印" + std::to_string(c)) != nullptr) {
        printed.push_back(c);
        break;
      }
  ASSERT_FALSE(printed.empty()) << "the document report prints a swept column";
  rt::GridSetRowCount(grid, 1);
  for (const Carried& text : carried) {
    if (text.columns.empty()) continue;
    DocLine line = ProbeLine();
    for (int c : text.columns) line[static_cast<std::size_t>(c)] = text.value;
    tarvin::SetGridLine(grid, rt::GridAppendRow(grid), line);
  }
  const rt::print::Document pages = documents->Printing().Report().Generate();
  for (const Carried& text : carried) {
    if (std::none_of(printed.begin(), printed.end(), [&](int c) {
          return std::find(text.columns.begin(), text.columns.end(), c) != text.columns.end();
        }))
      continue;
    const bool shown = std::any_of(pages.pages.begin(), pages.pages.end(), [&](const rt::print::Page& page) {
      return report_test::FindText(page, text.value) != nullptr;
    });
    EXPECT_TRUE(shown) << text.source->What() << " " << U8(text.value) << " prints whole";
  }
  for (rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
  EXPECT_TRUE(surprises.empty()) << (surprises.empty() ? "" : surprises.front());
}

}  // namespace
