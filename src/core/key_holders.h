#pragma once
// Every holder of a key. A name or number that keys a record (a party's name, a warehouse's, a
// detail account's, an operator's, an order's number) is held by more tables than the record's
// own: a party's name is a detail of 应收账款 and 储值金 in every unit's books, a warehouse's a detail
// of 存货, an order's number an entry of the deposit ledgers and their archives. Each subsystem
// declares the holders of the keys its tables hold in a registration routine of its own folder,
// beside its tables' declarations; the shell fills the context's registry from all of them
// (RegisterProgramKeyHolders), and every rename and delete goes through ChangeKey (key_change.h),
// which reads it. A kind counts as declared once its own record's holder is (and, for a kind whose
// names are details of accounts, the detail accounts' record holder too): ChangeKey refuses a
// change over a kind that is not, so a context whose registry was never filled changes nothing
// rather than passing every holder by.
//
// A holder says where its tables are (one table, the same table in every accounting unit, or one
// per year), which field holds the key and how (the name itself, an item of a composed text, or a
// detail under a first-level account, which the detail accounts' own holders then hold), what it
// holds with it that keeps the key from being deleted (figures, any row at all, a test of its own),
// and whether its rows go with a deleted key.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/read_result.h"
#include "runtime/table/table.h"

namespace tarvin {

struct SharedContext;

enum class KeyKind {
  kCustomer,
  kSupplier,
  kOtherReceivable,
  kWarehouse,
  kDetailAccount,
  kOperator,
  kDocumentNumber,
  kGoodsCode,
  kEmployee,  // a roster name (花名册 姓名): the name payroll, commission and the documents match on
  // A colour or size of a colour × size goods item: a key within its item only, renamed with the
  // item's record (KeyChange::heads_to), never changed alone.
  kGoodsHead,
  // A customer's or a supplier's 单位编号: a pending document's header keeps it beside the party's
  // name, and reopening and 结账 find the party by it. Its holders follow a renumber in the party's
  // own change (KeyChange::along), so no document ever reaches another party given the number later.
  kCustomerNumber,
  kSupplierNumber,
  // An employee's 档案编号 (花名册 record's own): payroll's account sets list it beside her name and
  // find her by it. Its holders follow a renumber in the roster change (KeyChange::along).
  kEmployeeNumber,
};
// "客户", "供应商", "其他应收款", "仓库", "明细科目", "操作员", "单据", "商品", "职工", "商品参数",
// "客户编号", "供应商编号", "职工编号".
std::string_view KeyKindLabel(KeyKind kind);

// One key. `code` finds the key's own record where the kind has codes (单位编号, 仓库编号); `name`
// is the key as the other tables hold it, exactly as stored (a number is its name); `account` is
// the first-level account of a detail account. `unit`, the books folder of one accounting unit
// (hsk or hsk\<code>), keeps a key to that unit's books: a detail account is the chart's of one
// unit, and another unit's detail of the same name is another account. Empty: every unit's (a
// party's or a warehouse's details are in every unit's chart).
struct KeyRef {
  std::string code;
  std::string name;
  std::string account;
  std::string unit;
  friend bool operator==(const KeyRef&, const KeyRef&) = default;
};

// A detail's balance in one unit's books, debit − credit, or why a table of them could not be read.
struct SettledBalance {
  double balance = 0;
  ReadResult read = ReadResult::Loaded();
};

// Names compare as the key-name rule reads them: blanks at both ends are no part of a name.
bool SameKeyName(std::string_view a, std::string_view b);

enum class HolderScope {
  kProgram,    // `table` below the program folder: "khk\khsz"
  kEveryUnit,  // `table` in the books of every accounting unit: hsk\pz and hsk\<code>\pz
  kEveryYear,  // "<folder>\<base>": every year's <folder>\<letters><base>.edb
};

struct HolderPlace;

// Every refusal has a way forward: what the owner does through the windows so that the refused
// change goes through ("请先交班"), said on its own line after the refusal. A holder (or a figure of
// it) declares the text; the one routine that does it is declared once per text in the registry
// (DeclareWayForward) by the subsystem whose routines the windows call for it, for the sweep.
// "{W}" in a text stands for the window where the keys of the kind are kept (`owner_window`).
struct WayForward {
  std::string text;
  // Does it for the key of the place whose refusal named it, as the windows would: true when done.
  std::function<bool(const SharedContext& context, const HolderPlace& place)> take;
};

// The way forward of a refusal outside key changes, over a record the refusal names by its name (a
// first-level account a voucher books): what the owner does, and the one routine that does it as the
// windows would, declared once per text (DeclareRecordWayForward) like a WayForward.
struct RecordWayForward {
  std::string text;
  std::function<bool(const SharedContext& context, std::string_view record)> take;
};

// A figure that holds the key against a delete while it is not 0, and what the refusal says of it
// ("有储值卡余额"); the holder's own phrase when empty. "{C}" in the field stands for the key's code
// (a warehouse's K{C}金额), "{N}" for its name (a 多栏 detail's column).
struct HeldFigure {
  std::string field;
  std::string phrase;
  // What lifts it; the holder's own way forward when empty.
  std::string way_forward;
  // A figure of a detail account's record that only the window of the detail's owner writes (a
  // party's 挂账金额, kept in its detail too): it holds only through an owner that lists it in its
  // `detail_figures`. Elsewhere no window could set it back to 0.
  bool kept_by_owner = false;
};

// A key name as a holder's text gives it: the name to write in its place, or none to keep it.
using KeyNameMap = std::function<std::optional<std::string>(std::string_view name)>;

// A cell of a colour × size goods item as a record names it: by its titles, never its place.
struct CellTitles {
  std::string colour;
  std::string size;
  friend bool operator==(const CellTitles&, const CellTitles&) = default;
};
// The new titles of a cell of one goods item after its heads were renamed, or none when they stay.
// Asked with the size empty, the colour's own new title.
using CellNameMap = std::function<std::optional<CellTitles>(const CellTitles& cell)>;

struct KeyHolder {
  KeyKind kind = KeyKind::kCustomer;
  HolderScope scope = HolderScope::kProgram;
  // Without ".edb"; "{A}" in it stands for the key's first-level account (a 多栏 account's
  // allocation table, named after the account).
  std::string table;
  // The field that holds the key's name. Empty: every record holds the key (columns named after
  // its code or its name).
  std::string field;
  // The field is a text of items parted by this separator, the key one of them.
  std::string separator;
  // The field is a text of a form of its own that names keys among other things (a kit's component
  // rows, a document's lines), in place of `separator`: gives the text with each key name it holds
  // passed through `rename` (a new name, or none to keep it). Such a text keeps the key while it
  // names it: its records never go with a deleted key.
  std::function<std::string(const rt::TableFile& row, std::string_view text, const KeyNameMap& rename)> names;
  // More fields a holding record carries: a value, "{A}" for the key's first-level account, or "{C}"
  // for its code.
  std::vector<std::pair<std::string, std::string>> where;
  // A holder of detail accounts whose records name the details of this first-level account only,
  // with no field of their own that says so (a bank transfer's 单位名 names a 银行存款 detail): the
  // details of other accounts are not held here. Empty: the records say it (`where`) or hold any.
  std::string of_account;
  // The key's name is a detail of this first-level account: the holders of kDetailAccount hold it
  // there. Nothing else of the holder counts but `kind`, `phrase` and `owner_window`. The account's
  // details are then the keys' names: the chart adds one only for a key's record of that name and
  // leaves renames to the owner's window (DetailOwnerOf).
  std::string detail_of;
  // With `detail_of`: the window where the keys of the kind are added, renamed and deleted
  // ("仓库增减"), which a refusal in the chart names as the way forward.
  std::string owner_window;
  // With `detail_of`: the figures of the detail's record that window keeps (HeldFigure::kept_by_owner).
  std::vector<std::string> detail_figures;
  // The key's own record: another record of the same name takes the name (a rename or an addition
  // is refused), and a key whose record is gone is no key. With `code_field` the key's own record
  // is the one of its code.
  bool record = false;
  std::string code_field;
  // What holds the key against a delete: a figure not 0, any record at all, or the holder's own test.
  std::vector<HeldFigure> figures;
  bool any_row_holds = false;
  std::function<bool(const rt::TableFile& row, const KeyRef& key)> holds;
  std::string phrase;  // what a refusal says the holder keeps: "已制作凭证"
  // The phrase read from the holding record, in place of `phrase`: the document that holds the key.
  std::function<std::string(const rt::TableFile& row)> phrase_of;
  // The system's own text for a delete the holder refuses when reached directly (not through a
  // detail), in place of the composed one; "{P}" in it stands for the phrase (the kit's name).
  std::string refusal;
  // What lifts the holder's refusal (WayForward): its own text, or one read from the holding record
  // as `phrase_of` reads the phrase. A holder that can refuse declares one.
  std::string way_forward;
  std::function<std::string(const rt::TableFile& row)> way_forward_of;
  // With `settled_balance`: what settles the detail's balance ("请先结清余额后再删除").
  std::string history_way_forward;
  // History that a later action finds by the key's name (a customer return finds her sales by
  // 单位名): a name it holds that no record of the kind has is a deleted key's, and no key added or
  // renamed takes it (ReservedNameText), or the new key would take over the old one's history.
  bool reserves_name = false;
  // A delete takes the key's records of this holder along (none holds a figure then). False for
  // records of other things that merely hold the key (goods records with a warehouse's columns) and
  // for history that keeps a number used.
  bool rows_go = true;
  // History of a detail account (voucher lines): a key reached through its detail (a party, a
  // warehouse) is not held by these records while `settled_balance` gives 0 for the detail in the
  // place's unit books (`folder`); the key then goes and its detail stays in that unit's chart with
  // every record of it, so the ledgers still read the history. A balance not 0 holds the key; a
  // failed read names its table.
  std::function<SettledBalance(std::string_view folder, std::string_view password, const KeyRef& detail)>
      settled_balance;
  // With `settled_balance`: whether the detail's account keeps its balance on the credit side (方向
  // "假" in the unit's chart), so a refusal states the balance, sign and all, as its ledger does.
  std::function<bool(std::string_view folder, std::string_view password, std::string_view account)>
      credit_side;
  // A goods code's holder whose records name cells of the item by their titles (a pending line's
  // colour and size): the cells the record at the cursor names for the code. A colour or size such
  // a record names is a key of its own, kept from a delete of that head (a rename carries the record
  // along, through the holders of kGoodsHead).
  std::function<std::vector<CellTitles>(const rt::TableFile& row, std::string_view code)> cells;
  // A holder of kGoodsHead (the key's `code` the goods item's): the text with each cell of the item it
  // names passed through `rename`. Its records are the item's history and drafts, which name cells by
  // titles: they follow a head rename and never hold a head against one. Without `where` the text
  // names the item's code too, which narrows the records read.
  std::function<std::string(const rt::TableFile& row, std::string_view text, std::string_view code,
                            const CellNameMap& rename)>
      heads;
  // With `heads`, a holder whose records are each one line of the item (its `where` finds them): the
  // cell the line at the cursor names, read where a deleted head's history is asked for
  // (HeadLineNamed).
  std::function<CellTitles(const rt::TableFile& row)> line_cell;
  // For the sweep: writes a record that holds the key, with figures or without.
  std::function<bool(rt::TableFile& table, const KeyRef& key, bool with_figure)> seed;
  // A holder below the program folder whose records each belong to one accounting unit, for a key
  // of one unit's books (KeyRef::unit): the `unit_field` texts of the records that the books in a
  // unit folder name (a finance document's number, carried by the vouchers it made there). A
  // record some unit's books name is those units'; one no unit's books name is every unit's. A
  // table that cannot be read is named in the result, for the change to say.
  std::string unit_field;
  std::function<ReadResult(std::string_view unit, std::string_view password,
                           std::vector<std::string>& records)>
      unit_records;
  // A holder whose records name keys of several kinds and say whose only through another table (a
  // ledger row whose number was typed without its type's code: the document of that number says
  // whose party it names): whether a record's `kind_field` text is one of those (`told_elsewhere`),
  // and the texts of such records that are this kind's, read below the program folder (a table that
  // cannot be read is named in the result). A record told elsewhere whose text is not among them is
  // another kind's.
  std::string kind_field;
  std::function<bool(std::string_view text)> told_elsewhere;
  std::function<ReadResult(std::string_view program_folder, std::string_view password,
                           std::set<std::string>& records)>
      kind_records;
};

// A holder's `names` for a field that holds a whole key name on some records only (a party's name on
// the rows of its kind's documents, a plain goods item's 总条码): the records `holds` takes.
std::function<std::string(const rt::TableFile& row, std::string_view text, const KeyNameMap& rename)>
WholeNameWhere(std::function<bool(const rt::TableFile& row)> holds);

// What a path of the windows did with a key, for the sweep.
struct KeyPathResult {
  bool done = false;
  std::string message;  // the box the window shows
};
// A rename or delete the windows offer, run on a program folder's context: the record routine the
// window calls, with what the window hands it. `to` is the new name of a rename.
struct KeyPath {
  KeyKind kind = KeyKind::kCustomer;
  std::string name;  // "客户设置 删除"
  bool rename = false;
  std::function<KeyPathResult(const SharedContext& context, const KeyRef& key, const std::string& to)> run;
  // The sample (KeySample::name) whose keys the window offers the path for; empty: every key of the
  // kind. Over a key of another sample the path is refused and writes nothing.
  std::string sample;
  // The path removes every key of the kind at once (商品分类's 清空重填), whatever key it is run over:
  // a holder among those keys' own records goes with them, and every key of the shop keeps it. The
  // sweeps that press a path over one key of their own press it only over a shop of that key alone.
  bool every_key = false;
};
// How a sweep makes a key of a kind: the `n`-th sample key, made through the kind's own addition on a
// program folder's context (its record then stands as the window's would); nothing when it fails.
// A kind whose keys live in more than one record table (a 三栏 and a 多栏 detail) has a sample of
// each, told apart by `name`.
struct KeySample {
  KeyKind kind = KeyKind::kCustomer;
  std::function<std::optional<KeyRef>(const SharedContext& context, int n)> add;
  std::string name;
};
// For the sweep: how the program's own routines write a record of a holder that holds the place's
// key (with a figure, or none), where a record written into the holder's table alone would be no
// shape a window stores (an allocated line without its voucher). Declared once per holder table
// by the subsystem whose routines write it.
struct HolderSeed {
  std::string table;  // KeyHolder::table
  std::function<bool(const SharedContext& context, const HolderPlace& place, bool with_figure)> write;
};

// A key a settings file keeps (综合设置's fixed warehouses in tzrb.ini): one value of one section,
// the key's code or its name. A rename carries the name into it in the key's change; a delete is
// refused while it holds the key, or a record given the code again would become the setting's
// without anyone choosing it.
struct SettingsKeyHolder {
  KeyKind kind = KeyKind::kWarehouse;
  std::string file;         // below the program folder: "tzrb.ini"
  bool enciphered = false;  // read and written with the settings password
  std::string section;
  std::string key;
  std::string fallback;     // what the readers take for a missing key
  bool holds_code = false;  // the key's code (仓库编号), else its name
  // Holds the key against a delete; false for a name kept beside a code that holds it, which only
  // follows renames.
  bool keeps = true;
  std::string phrase;  // what a refusal says the setting does with it
  std::string window;  // the window that keeps the setting: "综合设置"
  // What lifts the refusal; its routine is declared with DeclareWayForward, and is handed a place
  // whose `path` is the settings file and `holder` none.
  std::string way_forward;
  // For the sweep: stores the key in the setting as its window's save does.
  std::function<bool(const SharedContext& context, const KeyRef& key)> seed;
};

class KeyHolderRegistry {
 public:
  void Declare(KeyHolder holder);
  void DeclareSettings(SettingsKeyHolder holder);
  void DeclarePath(KeyPath path);
  void DeclareSample(KeySample sample);
  void DeclareWayForward(WayForward way);
  void DeclareRecordWayForward(RecordWayForward way);
  void DeclareHolderSeed(HolderSeed seed);

  const std::vector<KeyHolder>& Holders() const { return holders_; }
  const std::vector<KeyPath>& Paths() const { return paths_; }
  const std::vector<SettingsKeyHolder>& SettingsHolders() const { return settings_; }
  // The holders declared for the kind, in declaration order.
  std::vector<const KeyHolder*> HoldersOf(KeyKind kind) const;
  // Whether the kind's declarations are there: its own record's holder, and for a kind whose names
  // are details of accounts, the detail accounts' record holder.
  bool Declares(KeyKind kind) const;
  // The kind's first sample; every sample of it in declaration order.
  const KeySample* SampleOf(KeyKind kind) const;
  std::vector<const KeySample*> SamplesOf(KeyKind kind) const;
  // The routine declared for a holder table's records; none when the sweep writes them itself.
  const HolderSeed* HolderSeedFor(std::string_view table) const;
  // The routine declared for a way forward's text; none when no subsystem declared one.
  const WayForward* WayForwardFor(std::string_view text) const;
  const RecordWayForward* RecordWayForwardFor(std::string_view text) const;

 private:
  std::vector<KeyHolder> holders_;
  std::vector<KeyPath> paths_;
  std::vector<KeySample> samples_;
  std::vector<WayForward> ways_;
  std::vector<RecordWayForward> record_ways_;
  std::vector<HolderSeed> seeds_;
  std::vector<SettingsKeyHolder> settings_;
};

// The settings file of a settings holder below the program folder.
std::string SettingsHolderPath(std::string_view program_folder, const SettingsKeyHolder& holder);
// The value the holder's setting keeps now (its fallback when the key is missing; "" when the file
// cannot be read), and whether it names `key`.
std::string SettingsHolderValue(const SharedContext& context, const SettingsKeyHolder& holder);
bool SettingsHolderNames(const SettingsKeyHolder& holder, std::string_view value, const KeyRef& key);
// The refusal of a delete that the setting holds: "仓库“二号仓”是综合设置中固定的销售出货仓库，不能删除"
// with the holder's way forward on its own line.
std::string SettingsHeldMessage(const SettingsKeyHolder& holder, const KeyRef& key);

// The `detail_of` declaration whose account this is: the account's details are that kind's keys
// (存货's the warehouses', 应收账款's and 储值金's the customers'). None for an account of its own.
const KeyHolder* DetailOwnerOf(const KeyHolderRegistry& registry, std::string_view account);

// The refusal of a change over a kind whose declarations are not there (Declares), naming the
// key; none when they are.
std::optional<std::string> UndeclaredKindRefusal(const KeyHolderRegistry& registry, KeyKind kind,
                                                 std::string_view name);

// One table file that holds keys of a kind: the holder, the file, and the key as that holder
// holds it (a detail's account filled in).
struct HolderPlace {
  const KeyHolder* holder = nullptr;
  std::string path;
  KeyRef key;
  // Through a detail of this account (`detail_of` of the kind's holder); empty when direct.
  std::string through;
  // That `detail_of` declaration; none when direct.
  const KeyHolder* owner = nullptr;
  // The records of the key's unit (KeyHolder::unit_records, ScopeToUnit); none: every record.
  std::function<bool(const rt::TableFile& row)> in_unit;
  // The records of the key's kind (KeyHolder::kind_records, ScopeToUnit); none: every record.
  std::function<bool(const rt::TableFile& row)> of_kind;
};
// Every existing table file of the kind's holders for the key, the detail accounts expanded, in
// declaration order: a unit scope's in hsk and each unit folder hsk\<digits> (only the key's
// `unit` when it names one), a year scope's for every year whose table is there.
std::vector<HolderPlace> HolderPlaces(const KeyHolderRegistry& registry, std::string_view program_folder,
                                      KeyKind kind, const KeyRef& key);

// Narrows the places of holders with `unit_records` to the records of their key's unit, read from
// every unit's books, and those of holders with `kind_records` to the records of their kind; the
// table they could not read and why when one cannot be read.
ReadResult ScopeToUnit(std::vector<HolderPlace>& places, std::string_view program_folder,
                       std::string_view password);

// For a holder's `kind_records`: the `field` texts of the records of `table` (below the program
// folder; every year's for HolderScope::kEveryYear) that `picks` takes, added to `texts`; the table
// and why when one cannot be read.
ReadResult FieldTextsOf(std::string_view program_folder, std::string_view password, HolderScope scope,
                        const std::string& table, std::string_view field,
                        const std::function<bool(const rt::TableFile& row)>& picks,
                        std::set<std::string>& texts);

// Whether the place is a detail's history reached through a key (`settled_balance`): its records
// keep the key from a delete only with a balance, and take the name from a new key.
bool KeepsHistory(const HolderPlace& place);

// The holder's `where` terms for the place's key: the records that may hold it.
rt::TableFilter WhereFilter(const HolderPlace& place);
// The records of an open holder table that hold the key under `name` (a record holder's too: by
// name, not by code).
rt::Selection KeySelection(const HolderPlace& place, std::string_view name);
// The records of an open kGoodsHead holder table whose text `rename` changes (KeyHolder::heads), for
// the place's key (its code the goods item's).
rt::Selection HeadSelection(const HolderPlace& place, const CellNameMap& rename);
// Whether the holder's text of its own form (`names`) in the record at the cursor names the key.
bool TextNamesKey(const KeyHolder& holder, const rt::TableFile& row, std::string_view name);
// What the record at the cursor keeps of the key against a delete (the phrase a refusal says), or
// nothing when it keeps nothing.
std::optional<std::string> WhatHoldsKey(const HolderPlace& place, const rt::TableFile& row);
// The way forward of the refusal the record at the cursor gives (WhatHoldsKey): the figure's own,
// the record's or the holder's, "{W}" filled in. Empty when none is declared.
std::string WayForwardAt(const HolderPlace& place, const rt::TableFile& row);
// The refusal with its way forward on a line of its own; the refusal alone when `way` is empty.
std::string WithWayForward(std::string refusal, std::string_view way);
// For a way forward's routine: `field` of each record of the place's table that holds its key
// (KeySelection) and that `picks` (every one when empty), in record order; none when the table
// cannot be read.
std::vector<std::string> KeyRecordTexts(const HolderPlace& place, std::string_view password,
                                        std::string_view field,
                                        const std::function<bool(const rt::TableFile& row)>& picks = {});
// For the sweep: appends a record of the place that holds its key (the holder's own seed where it
// has one): the `where` values, the name (alone in a composed text), the code of a record, and 1 in
// every figure `with_figure`.
bool SeedKeyRecord(rt::TableFile& table, const HolderPlace& place, bool with_figure);

// `field` with "{C}" replaced by the key's code and "{N}" by its name.
std::string KeyField(std::string_view field, const KeyRef& key);

// Another record of the holder's table takes `name` for a key of this kind: a record of the same
// name, blanks at the ends not counting, that is not the key's own (`key`: its code, or its name
// as stored where the kind has no code). For an addition `key` is empty.
bool NameTakenIn(rt::TableFile& table, const HolderPlace& place, std::string_view name, const KeyRef& key);

}  // namespace tarvin
