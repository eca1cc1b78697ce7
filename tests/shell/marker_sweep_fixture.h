#pragma once
// Where keys and texts go, found from the data rather than from the declarations. On a folder made
// by the real first run, every key kind the registry can add gets a key whose name is a marker
// (the kind's own addition), and the typed texts that go on into documents get markers of their
// own. A walk stores them as the program does: a purchase from the supplier into the marked
// warehouse and a wholesale sale to the customer on account, with the marked employee as its staff,
// association, remark, phone and number, posted by the routine 结帐 calls under the marked operator. Then
// every file of the program folder is read (every table of every unit and year through the engine, the
// settings files deciphered, designs as text) and each place a marker lands is judged: a key's must
// be a declared holder of its kind (the registry) or a declared flow of its record's field; a
// text's must be a field or a flow its entry declares. An undeclared place fails, naming the file
// and the field. kKnownUndeclared keeps the places other work is declaring now, each with why; a
// place leaves the list once it is declared, and a place listed that no marker reaches fails too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/ledgers/year_end.h"
#include "commission/settings/business_attachment_window.h"
#include "core/document_tables.h"
#include "core/entry_fields.h"
#include "core/key_change.h"
#include "core/operator_table.h"
#include "core/table_schema.h"
#include "core/year_letters.h"
#include "documents/drafts.h"
#include "documents/posting/posting.h"
#include "documents/posting/posting_document.h"
#include "documents/settings/document_settings.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_save.h"
#include "goods/category_tree.h"
#include "goods/goods_entry.h"
#include "goods/goods_history.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "shell/program_globals.h"
#include "shell/program_tables.h"
#include "shop_day_fixture.h"
#include "support/document_posting.h"
#include "support/finance_saving.h"
#include "support/table_kind.h"

namespace marker_sweep {

using tarvin::KeyKind;
using tarvin::KeyRef;

inline std::string U8(std::string_view gbk) { return rt::GbkToUtf8(std::string(gbk)); }

using testing_support::TableKind;

// One place a marker was found: a file below the program folder and, for a table, the field.
struct Landing {
  std::string file;
  std::string field;  // empty for a file that is no table
  std::string What() const { return U8(file + (field.empty() ? "" : "." + field)); }
  friend bool operator<(const Landing& a, const Landing& b) {
    return std::tie(a.file, a.field) < std::tie(b.file, b.field);
  }
};

// A marker the walk stored: a key of a kind, or a text and the entry that takes it.
struct Marker {
  std::string text;
  std::optional<KeyKind> kind;
  KeyRef key;
  rt::FieldDeclaration entry;  // a text's: its fields and where they go next
  // A key renamed since: its holders hold the new name, a marker of its own.
  bool renamed = false;
  std::string Label() const { return kind ? std::string(tarvin::KeyKindLabel(*kind)) : entry.Label(); }
  std::string What() const { return U8(Label() + "“" + text + "”"); }
};

// Places a marker lands that no declaration names yet, each with why. "*" for any field.
struct KnownPlace {
  const char* marker;  // the kind's label or the entry's label
  const char* table;   // TableKind of the file
  const char* field;
  const char* reason;
};
inline const std::vector<KnownPlace> kKnownUndeclared = {};

// Folders of whole-file copies: the backups a change takes before it writes (history, kept as
// taken) and the working copies each window makes anew from the tables it opens.
inline const char* const kCopyFolders[] = {"bak", "lsk"};

class MarkerSweep : public shell_test::ShopDayTest {
 protected:
  MarkerSweep() {
    rt::SetClockForTest(rt::DateTime::FromParts(2025, 6, 16, 9, 30));
    tarvin::RegisterProgramTables(tables_);
  }
  ~MarkerSweep() override { rt::SetClockForTest(std::nullopt); }

  const tarvin::KeyHolderRegistry& Registry() { return Context().key_holders; }

  // The entry declaration of a field of the program's tables, as the windows bind it.
  rt::FieldDeclaration Entry(std::initializer_list<std::pair<std::string, std::string>> fields,
                             std::string label = {}) {
    rt::FieldDeclaration all;
    for (const auto& [table, field] : fields) {
      const tarvin::TableSchema* schema = tables_.Find(table);
      EXPECT_NE(schema, nullptr) << U8(table);
      if (schema == nullptr) continue;
      const rt::FieldDeclaration one = tarvin::BindFields({{schema->path, schema->fields, field}});
      rt::AddPlaces(all.fields, one.fields);
      rt::AddPlaces(all.flows, one.flows);
    }
    all.label = std::move(label);
    return all;
  }

  // An operator's name as 权限设置's name cells declare it: an item of pswd's 姓名 (pswd is made by
  // the first run, not by the schema list). The vouchers' 制单 it reaches is a holder of his, left to
  // the registry, so a holder taken back is seen.
  rt::FieldDeclaration OperatorEntry() {
    return tarvin::BindFields({{"tzrb\\pswd", tarvin::OperatorTableFields(), tarvin::kNamesField}});
  }

  // A key of the kind, added as the kind's own addition adds it; `entry` declares where a window
  // that takes the name sends it besides the holders.
  std::optional<KeyRef> Key(KeyKind kind, int n, rt::FieldDeclaration entry = {}) {
    const tarvin::KeySample* sample = Registry().SampleOf(kind);
    if (sample == nullptr) return std::nullopt;
    std::optional<KeyRef> key = sample->add(Context(), n);
    EXPECT_TRUE(key) << U8(tarvin::KeyKindLabel(kind));
    if (key) markers_.push_back({key->name, kind, *key, std::move(entry)});
    return key;
  }
  std::string Text(std::string text, rt::FieldDeclaration entry, std::optional<KeyKind> kind = {}) {
    markers_.push_back({text, kind, KeyRef{{}, text, {}}, std::move(entry)});
    return text;
  }

  // A line of 2 × the goods item at 50, costing 20, as line entry leaves it.
  // The goods item's texts as line entry copies them into a line: its name, a colour of its heads
  // and its category path, each a marker of the field the goods editor or the category editor
  // stores it in.
  tarvin::DocLine GoodsLine(const std::string& code) {
    namespace col = tarvin::line_col;
    tarvin::DocLine line = Line(code, goods_name_, 2, 50);
    line[col::kColour] = colour_;
    line[col::kCategory] = category_;
    return line;
  }
  std::string goods_name_;
  std::string colour_;
  std::string category_;

  tarvin::PostingResult Post(tarvin::PostingDocument& d, const std::string& operator_name) {
    return testing_support::PostAsTheWindowPosts(Context(), d, operator_name);
  }

  static std::string Said(const tarvin::PostingResult& result) {
    std::string said;
    for (const tarvin::PostingMessage& message : result.messages) said += U8(message.text) + "; ";
    return said + U8(rt::TableLastError());
  }

  // The walks: every kind's key added, then a purchase and a sale that carry them and the texts.
  void Walk() {
    ASSERT_TRUE(StartFirstTime("店长的密码"));
    AddFirstWarehouse();
    const std::optional<KeyRef> customer = Key(KeyKind::kCustomer, 7301);
    const std::optional<KeyRef> supplier = Key(KeyKind::kSupplier, 7302);
    Key(KeyKind::kOtherReceivable, 7303);
    const std::optional<KeyRef> warehouse = Key(KeyKind::kWarehouse, 7304);
    Key(KeyKind::kDetailAccount, 7305);
    const std::optional<KeyRef> operator_name = Key(KeyKind::kOperator, 7306, OperatorEntry());
    Key(KeyKind::kDocumentNumber, 7307);
    const std::optional<KeyRef> goods = Key(KeyKind::kGoodsCode, 7308);
    // An employee of the roster, the sale's 经手人 as the header's list offers her.
    const std::optional<KeyRef> employee = Key(KeyKind::kEmployee, 7324, Entry({{"rsk\\hmc", "姓名"}}));
    ASSERT_TRUE(customer && supplier && warehouse && operator_name && goods && employee);
    FixInSettings(*warehouse);
    goods_name_ = Text("扫查商品", Entry({{"spk\\spkc", "商品名称"}}));
    colour_ = Text("扫查红7331", Entry({{"spk\\spkc", "表头"}}, "颜色"));
    category_ = Text("扫查大类7332", Entry({{"spk\\spxl", "标题"}, {"spk\\spkc", "分类"}}, "分类名称"));

    const std::string header = tarvin::DocumentHeaderSchemaPath();
    // A number typed in 基本表, as its column declares it; a number keys its documents too.
    const auto number = [&](const std::string& text) {
      return Text(
          text,
          Entry({{header, "单据号"}, {tarvin::DocumentLineSchemaPath(), "单据号"}, {"hsk\\pz", "单据编号"}}),
          KeyKind::kDocumentNumber);
    };
    tarvin::PostingDocument purchase;
    purchase.type = tarvin::doc_type::kPurchase;
    purchase.number = number("CG扫查7321");
    purchase.party = supplier->name;
    purchase.party_code = supplier->code;
    purchase.warehouse = warehouse->name;
    purchase.warehouse_code = warehouse->code;
    purchase.lines = {GoodsLine(goods->name)};
    purchase.subtotal = "100";
    purchase.amounts = {100, 0, 100, 0, 0, 0};
    tarvin::PostingResult posted = Post(purchase, operator_name->name);
    ASSERT_TRUE(posted.ok) << Said(posted);

    tarvin::PostingDocument sale;
    sale.type = tarvin::doc_type::kWholesale;
    sale.number = number("PF扫查7322");
    sale.party = customer->name;
    sale.party_code = Text(customer->code, Entry({{"khk\\khsz", "单位编号"}}));
    sale.phone = Text("扫查电话7323", Entry({{"khk\\khsz", "联系电话"}}));
    sale.staff = employee->name;
    sale.association = Text("扫查关联7325", Entry({{"tck\\glyg", "附加对象名称"}}));
    sale.remark = Text("扫查备注7326", Entry({{"xsk\\lszdt", "基本"}, {header, "综合"}}, "备注"));
    sale.maker = operator_name->name;
    sale.warehouse = warehouse->name;
    sale.warehouse_code = warehouse->code;
    sale.lines = {GoodsLine(goods->name)};
    sale.subtotal = "100";
    sale.amounts = {100, 0, 100, 0, 0, 0};
    posted = Post(sale, operator_name->name);
    ASSERT_TRUE(posted.ok) << Said(posted);

    WalkReceipt(*customer, operator_name->name);
    if (HasFatalFailure()) return;
    // The year closed: 年末余额结转 of December writes the next year's opening balances.
    const tarvin::AccountingModule books(Context());
    const tarvin::YearEndResult closed = tarvin::CarryForwardBalances(books, 2025, 12);
    ASSERT_EQ(closed.outcome, tarvin::YearEndResult::Outcome::kDone) << U8(closed.message);
  }

  // The warehouse fixed for sales and for purchases in 综合设置's 出货仓库设置, chosen from its lists
  // and saved as the owner does: tzrb.ini keeps its code and name.
  void FixInSettings(const KeyRef& warehouse) {
    tarvin::DocumentsModule module(Context());
    tarvin::DocumentSettingsWindow window(module);
    ASSERT_TRUE(window.Create());
    window.综合设置.Show();
    for (rt::ComboBox* names : {&window.仓库名称组合框, &window.仓库名称组合框1}) {
      int index = 0;
      while (index < names->Count() && names->ItemText(index) != warehouse.name) ++index;
      ASSERT_TRUE(rt::test::ChooseComboItem(names->Handle(), index)) << U8(warehouse.name);
    }
    AnswerStandardBox();
    window.零售设置按钮.Click();
    ASSERT_EQ(Setting("零售用户", "仓库编号") + Setting("采购用户", "仓库编号"),
              warehouse.code + warehouse.code);
  }

  // Part of her money received: a 收货款 saved as the finance window saves it, its boxes declared
  // as the window declares them.
  void WalkReceipt(const KeyRef& customer, const std::string& operator_name) {
    const std::string table = tarvin::FinanceTableSchemaPath();
    tarvin::FinanceDocument d;
    d.type_index = tarvin::fin_type::k收货款;
    d.number =
        Text("SH扫查7327", Entry({{table, "单据号"}, {"hsk\\pz", "单据编号"}}), KeyKind::kDocumentNumber);
    d.name = customer.name;
    d.party_code = customer.code;
    d.amount = "30";
    d.fund_type = 0;
    d.handler = Text("扫查经手7328", Entry({{table, "综合"}}, "经手"));
    d.maker = operator_name;
    SaveFinance(d, operator_name);
  }

  // A finance document of the type index saved as the finance window saves it, dated today.
  void SaveFinance(tarvin::FinanceDocument& d, const std::string& operator_name) {
    d.type_text = tarvin::FinanceTypeItems()[static_cast<std::size_t>(d.type_index)];
    const rt::DateTime today = rt::Today();
    d.year = std::to_string(today.Year());
    d.month = std::to_string(today.Month());  // the window's date boxes hold them unpadded
    d.day = std::to_string(today.Day());
    d.date = today;
    const tarvin::FinanceSaveResult saved =
        testing_support::SaveFinanceAsTheWindowSaves(Context(), d, operator_name);
    ASSERT_TRUE(saved.ok) << (saved.messages.empty() ? U8(rt::TableLastError())
                                                     : U8(saved.messages.front().text));
  }

  // 业务附加管理, worked by `steps` and closed.
  void WithAttachmentWindow(const std::function<void(tarvin::BusinessAttachmentWindow&)>& steps) {
    tarvin::BusinessAttachmentWindow window(globals->Commission());
    ASSERT_TRUE(window.Create());
    window.业务附加管理.Show();
    steps(window);
    window.业务附加管理.Destroy();
  }
  // In 业务附加管理 the customer's association with the person, as 导入 and the person list fill
  // it, saved.
  void Associate(const std::string& customer, const std::string& person) {
    WithAttachmentWindow([&](tarvin::BusinessAttachmentWindow& window) {
      // Beside the shipped examples, which the window saves as they stand.
      const rt::GridHandle grid = window.关联表.Grid();
      window.AddAssociation();
      const int row = rt::GridRowCount(grid) - 1;
      rt::GridSetCellText(grid, row, 0, customer);
      rt::GridSetCellText(grid, row, 1, person);
      rt::GridSetCellText(grid, row, 2, "固定比例");
      AnswerStandardBox();  // 保存成功！
      window.SaveAssociations();
    });
  }

  // The records of a table below the program folder whose field is `text`.
  int Rows(const std::string& file, const std::string& field, const std::string& text) {
    rt::TableFile table;
    EXPECT_TRUE(
        table.Open(rt::JoinPath(Context().program_folder, file), tarvin::TablePassword(Context()).View()))
        << U8(file);
    return table.Count(rt::Selection(rt::TableFilter().Equals(field, text)));
  }

  // The name a rename gives a marked key: a marker of its own that holds no other marker.
  static std::string Renamed(const std::string& name) {
    const std::string swept = "扫查";
    if (name.starts_with(swept)) return "改名" + name.substr(swept.size());
    return name + "X";
  }

  // Every marked key renamed through the rename its kind's window offers (the routine the window
  // calls); the new name is a marker of the kind, the old one is marked renamed.
  void RenameEveryKey() {
    const std::size_t added = markers_.size();
    for (std::size_t i = 0; i < added; ++i) {
      if (!markers_[i].kind || markers_[i].key.name != markers_[i].text) continue;
      for (const tarvin::KeyPath& path : Registry().Paths()) {
        if (!path.rename || path.kind != *markers_[i].kind) continue;
        const std::string to = Renamed(markers_[i].text);
        const tarvin::KeyPathResult result = path.run(Context(), markers_[i].key, to);
        // A sold item keeps its code, which its returns find it by: the walk's sale holds the
        // marked goods, so their marker stays under its name and every holder with it.
        if (!result.done && result.message.starts_with(tarvin::kGoodsSoldRecodeRefusal)) break;
        ASSERT_TRUE(result.done) << U8(path.name) << ": " << U8(result.message);
        markers_[i].renamed = true;
        Marker renamed = markers_[i];
        renamed.text = renamed.key.name = to;
        renamed.renamed = false;
        markers_.push_back(std::move(renamed));
        break;
      }
    }
  }

  // The places where a renamed key's old name stays in a holder of its kind, each said as
  // marker → file.field: a holder that did not follow.
  std::vector<std::string> Unfollowed(const std::vector<std::pair<const Marker*, Landing>>& landings) {
    std::vector<std::string> kept;
    for (const auto& [marker, place] : landings) {
      if (!marker->renamed) continue;
      if (SettingsHolderAt(Registry(), *marker, place)) {
        kept.push_back(marker->What() + " → " + place.What());
        continue;
      }
      for (const tarvin::HolderPlace& holder :
           tarvin::HolderPlaces(Registry(), Context().program_folder, *marker->kind, marker->key))
        if (!holder.holder->field.empty() && holder.holder->field == place.field &&
            TableKind(holder.path.substr(Context().program_folder.size() + 1)) == TableKind(place.file)) {
          kept.push_back(marker->What() + " → " + place.What());
          break;
        }
    }
    return kept;
  }

  // The whole-file copies of tables the goods windows take beside them (the goods table at entry
  // and before a rebuild), as the goods module names them, and the category tree's item list.
  std::vector<std::string> CopyFiles() {
    tarvin::GoodsModule goods(Context());
    goods.GoodsModuleEntry(99, 0);
    goods.CloseAllTables();
    const tarvin::GoodsTableSet& set = goods.TableSet();
    std::vector<std::string> copies;
    for (const std::string* copy : {&set.entry_copy, &set.rebuild_backup})
      copies.push_back(rt::ToOsPath(*copy));
    // The category tree's item list, written anew from spxl.edb each time a window loads the tree.
    copies.push_back(rt::ToOsPath(rt::JoinPath(Context().program_folder, tarvin::kCategoryTreeFile)));
    return copies;
  }

  // Every file below the program folder but the copy folders, by its path below it.
  std::vector<std::string> Files(const std::string& below = {}) {
    const std::string folder =
        below.empty() ? Context().program_folder : rt::JoinPath(Context().program_folder, below);
    std::vector<std::string> files;
    for (const std::string& name : rt::ListFiles(folder))
      files.push_back(below.empty() ? name : rt::JoinPath(below, name));
    for (const std::string& name : rt::ListFolders(folder)) {
      if (below.empty() &&
          std::find(std::begin(kCopyFolders), std::end(kCopyFolders), name) != std::end(kCopyFolders))
        continue;
      for (std::string& file : Files(below.empty() ? name : rt::JoinPath(below, name)))
        files.push_back(std::move(file));
    }
    return files;
  }

  // Whether `text` holds the marker as a text of its own: a marker of letters or digits met inside
  // a longer run of them (a code "867301" inside some account number of the demo roster) is another
  // text, not the marker.
  static bool Holds(const std::string& text, const std::string& marker) {
    const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
      const bool joined_before = at > 0 && alnum(text[at - 1]) && alnum(marker.front());
      const std::size_t end = at + marker.size();
      const bool joined_after = end < text.size() && alnum(text[end]) && alnum(marker.back());
      if (!joined_before && !joined_after) return true;
    }
    return false;
  }

  // Every place below the program folder where each marker is found: each text and memo field of
  // every record of every table, read through the engine, and every other file (the settings
  // files deciphered) as text.
  std::vector<std::pair<const Marker*, Landing>> Landings() {
    std::set<std::pair<const Marker*, Landing>> found;
    const auto look = [&](const std::string& text, const Landing& place) {
      for (const Marker& marker : markers_)
        if (Holds(text, marker.text)) found.insert({&marker, place});
    };
    std::vector<std::string> others;
    const rt::ScopedSecret password = tarvin::TablePassword(Context());
    const std::vector<std::string> copies = CopyFiles();
    for (const std::string& file : Files()) {
      if (file.ends_with(".edt")) continue;  // a memo companion: the table's own memos are read
      const std::string path = rt::JoinPath(Context().program_folder, file);
      if (std::find(copies.begin(), copies.end(), rt::ToOsPath(path)) != copies.end()) continue;
      if (!file.ends_with(".edb")) {
        others.push_back(file);
        continue;
      }
      if (rt::FileSize(path) == 0) {  // a marker file, no table
        others.push_back(file);
        continue;
      }
      rt::TableFile table;
      if (!table.Open(path, password.View())) {
        ADD_FAILURE() << U8(file) << " does not open: " << U8(rt::TableLastError());
        continue;
      }
      for (bool more = table.First(); more; more = table.Next())
        for (const rt::FieldDesc& field : table.Fields())
          if (field.type == rt::FieldType::Text || field.type == rt::FieldType::Memo)
            look(table.ReadText(field.name), {file, field.name});
    }
    for (const auto& [file, stored] : DataState(others).files) {
      if (!IsIniFile(file)) {
        for (const std::string& line : stored.lines) look(line, {file, ""});
        continue;
      }
      // A settings file: each value is a place of its own, "[section]key", as its holders name it.
      std::string section;
      for (const std::string& text : stored.lines)
        for (std::string line : rt::Split(text, "\n")) {
          if (!line.empty() && line.back() == '\r') line.pop_back();
          const std::string trimmed = rt::Trim(line);
          if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            section = trimmed.substr(1, trimmed.size() - 2);
            continue;
          }
          const std::size_t equals = line.find('=');
          look(line, {file, "[" + section + "]" + rt::Trim(line.substr(0, equals))});
        }
    }
    return {found.begin(), found.end()};
  }

  static bool IsIniFile(const std::string& file) {
    std::string lower = file;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.ends_with(".ini");
  }
  // A settings holder of the marker's kind whose value the place is.
  static bool SettingsHolderAt(const tarvin::KeyHolderRegistry& registry, const Marker& marker,
                               const Landing& place) {
    if (!marker.kind) return false;
    for (const tarvin::SettingsKeyHolder& holder : registry.SettingsHolders())
      if (holder.kind == *marker.kind && TableKind(holder.file) == TableKind(place.file) &&
          place.field == "[" + holder.section + "]" + holder.key)
        return true;
    return false;
  }

  // Each marker is found at least where it was put.
  void ExpectEveryMarkerFound(const std::vector<std::pair<const Marker*, Landing>>& landings) {
    for (const Marker& marker : markers_)
      EXPECT_TRUE(
          std::any_of(landings.begin(), landings.end(), [&](const auto& l) { return l.first == &marker; }))
          << marker.What() << " is found nowhere";
  }

  // Whether the place is declared for the marker: a holder of its kind, a flow of its record's
  // field, or a field or flow of its entry.
  bool Declared(const tarvin::KeyHolderRegistry& registry, const Marker& marker, const Landing& place) {
    const std::string kind = TableKind(place.file);
    const auto names = [&](const std::vector<rt::DeclaredField>& list) {
      return std::any_of(list.begin(), list.end(), [&](const rt::DeclaredField& f) {
        return f.name == place.field && TableKind(f.table) == kind;
      });
    };
    if (!place.field.empty() && (names(marker.entry.fields) || names(marker.entry.flows))) return true;
    if (!marker.kind) return false;
    if (SettingsHolderAt(registry, marker, place)) return true;
    for (const tarvin::HolderPlace& holder :
         tarvin::HolderPlaces(registry, Context().program_folder, *marker.kind, marker.key)) {
      if (TableKind(holder.path.substr(Context().program_folder.size() + 1)) != kind) continue;
      if (holder.holder->field == place.field || holder.holder->field.empty()) return true;
    }
    // A holder's own field declares where it goes next (a goods code into the lines it sells, a
    // document's warehouse into its voucher's 摘要).
    for (const tarvin::KeyHolder* holder : registry.HoldersOf(*marker.kind))
      if (!holder->field.empty() && names(FlowsOf(*holder))) return true;
    return false;
  }
  // The flows of a holder's field as its table's schema declares them (a year's table by its kind).
  std::vector<rt::DeclaredField> FlowsOf(const tarvin::KeyHolder& holder) {
    std::string table = holder.table;
    if (holder.scope == tarvin::HolderScope::kEveryYear)
      table = rt::FolderPart(table) + "\\*" + rt::FileNamePart(table);
    for (const tarvin::TableSchema& schema : tables_.Tables())
      if (TableKind(schema.path) == TableKind(table))
        return tarvin::BindFields({{schema.path, schema.fields, holder.field}}).flows;
    return {};
  }
  static const KnownPlace* Known(const Marker& marker, const Landing& place) {
    for (const KnownPlace& known : kKnownUndeclared)
      if ((marker.Label() == known.marker || marker.entry.Label() == known.marker) &&
          TableKind(place.file) == known.table &&
          (std::string_view(known.field) == "*" || place.field == known.field))
        return &known;
    return nullptr;
  }

  // The places no declaration names and no known entry lists, each said as marker → file.field.
  std::vector<std::string> Undeclared(const tarvin::KeyHolderRegistry& registry,
                                      const std::vector<std::pair<const Marker*, Landing>>& landings,
                                      std::set<const KnownPlace*>* known_met = nullptr) {
    std::vector<std::string> undeclared;
    for (const auto& [marker, place] : landings) {
      if (Declared(registry, *marker, place)) continue;
      if (const KnownPlace* known = Known(*marker, place)) {
        if (known_met != nullptr) known_met->insert(known);
        continue;
      }
      undeclared.push_back(marker->What() + " → " + place.What());
    }
    return undeclared;
  }

  // The sweep proves the declarations complete only if it sees one go. Each declaration some
  // landing is found through, taken away in turn: the ones it was tried on (said as their place),
  // and those whose absence left every landing declared.
  struct Dropped {
    std::vector<std::string> tried;
    std::vector<std::string> missed;
  };
  // Each holder of the registry that a landing is found in and that holds no other way.
  Dropped DropEachHolder(const std::vector<std::pair<const Marker*, Landing>>& landings) {
    Dropped dropped;
    const std::vector<tarvin::KeyHolder>& holders = Registry().Holders();
    const std::vector<tarvin::SettingsKeyHolder>& settings = Registry().SettingsHolders();
    for (std::size_t drop = 0; drop < settings.size(); ++drop) {
      tarvin::KeyHolderRegistry without;
      for (const tarvin::KeyHolder& holder : holders) without.Declare(holder);
      for (std::size_t i = 0; i < settings.size(); ++i)
        if (i != drop) without.DeclareSettings(settings[i]);
      const bool used = std::any_of(landings.begin(), landings.end(), [&](const auto& l) {
        return Declared(Registry(), *l.first, l.second) && !Declared(without, *l.first, l.second);
      });
      if (!used) continue;
      const std::string what =
          U8(settings[drop].file + " [" + settings[drop].section + "]" + settings[drop].key);
      dropped.tried.push_back(what);
      if (Undeclared(without, landings).empty()) dropped.missed.push_back(what);
    }
    for (std::size_t drop = 0; drop < holders.size(); ++drop) {
      tarvin::KeyHolderRegistry without;
      for (const tarvin::SettingsKeyHolder& holder : settings) without.DeclareSettings(holder);
      for (std::size_t i = 0; i < holders.size(); ++i)
        if (i != drop) without.Declare(holders[i]);
      const bool used = std::any_of(landings.begin(), landings.end(), [&](const auto& l) {
        return l.first->kind == holders[drop].kind && Declared(Registry(), *l.first, l.second) &&
               !Declared(without, *l.first, l.second);
      });
      if (!used) continue;
      const std::string what = U8(holders[drop].table + "." + holders[drop].field);
      dropped.tried.push_back(what);
      if (Undeclared(without, landings).empty()) dropped.missed.push_back(what);
    }
    return dropped;
  }
  // Each field and flow a text's entry declares that a landing of it is found in, taken away in
  // every year it is declared under (a list made in another year names the same table with other
  // letters).
  Dropped DropEachPlace(const std::vector<std::pair<const Marker*, Landing>>& landings) {
    Dropped dropped;
    for (Marker& marker : markers_) {
      if (marker.kind) continue;
      const rt::FieldDeclaration full = marker.entry;
      std::vector<rt::DeclaredField> places = full.fields;
      places.insert(places.end(), full.flows.begin(), full.flows.end());
      for (const rt::DeclaredField& place : places) {
        const auto same = [&](const rt::DeclaredField& other) {
          return other.name == place.name && TableKind(other.table) == TableKind(place.table);
        };
        const bool used = std::any_of(landings.begin(), landings.end(), [&](const auto& l) {
          return l.first == &marker && l.second.field == place.name &&
                 TableKind(l.second.file) == TableKind(place.table);
        });
        if (!used) continue;
        marker.entry = full;
        std::erase_if(marker.entry.fields, same);
        std::erase_if(marker.entry.flows, same);
        const std::string what = marker.What() + U8(" → " + TableKind(place.table) + "." + place.name);
        if (std::find(dropped.tried.begin(), dropped.tried.end(), what) != dropped.tried.end()) continue;
        dropped.tried.push_back(what);
        if (Undeclared(Registry(), landings).empty()) dropped.missed.push_back(what);
      }
      marker.entry = full;
    }
    return dropped;
  }

  // The walk's landings, each declared; then every holder, field and flow they are found through,
  // taken away in turn, must leave one undeclared. What was tried.
  struct DropsSeen {
    Dropped holders, places;
  };
  DropsSeen ExpectEveryDropSeen() {
    const std::vector<std::pair<const Marker*, Landing>> landings = Landings();
    const auto lines = [](const std::vector<std::string>& said) {
      std::string all;
      for (const std::string& line : said) all += "\n  " + line;
      return all;
    };
    EXPECT_TRUE(Undeclared(Registry(), landings).empty()) << lines(Undeclared(Registry(), landings));
    DropsSeen seen{DropEachHolder(landings), DropEachPlace(landings)};
    EXPECT_TRUE(seen.holders.missed.empty())
        << "the sweep missed a holder taken away:" << lines(seen.holders.missed);
    EXPECT_TRUE(seen.places.missed.empty())
        << "the sweep missed a field or flow taken away:" << lines(seen.places.missed);
    return seen;
  }

  tarvin::TableSchemaRegistry tables_;
  std::vector<Marker> markers_;
};

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return all;
}

}  // namespace marker_sweep
