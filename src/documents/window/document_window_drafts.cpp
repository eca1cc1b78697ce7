// Numbers, drafts and line entry: the document stored as a draft before its lines are entered,
// the checks that guard line entry, and a pending document shown again.
#include <cmath>

#include "core/data_directory.h"
#include "core/key_change.h"
#include "core/money.h"
#include "core/read_result.h"
#include "documents/doc_numbering.h"
#include "documents/doc_workflow.h"
#include "documents/posting/posting.h"
#include "documents/posting/posting_document.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

rt::DateTime DocumentWindow::CellDate(int row, int column) {
  rt::DateTime date;
  rt::ParseDateTime(HeaderCell(row, column), date);
  return date.DatePart();
}

DraftValues DocumentWindow::WindowDraftValues() {
  DraftValues values;
  values.date = CellDate(0, 5);
  values.header = BuildDocHeaderText();
  values.party = HeaderCell(1, 1);
  values.order = IsOrderType(State().identity.Type());
  values.expiry = CellDate(1, 5);
  values.deposit = rt::TextToNumber(DepositText());
  return values;
}

CheckedDocNumber DocumentWindow::CheckDocNumber() {
  const DocumentState& s = State();
  const rt::ScopedSecret password = module_.TablePassword();
  // A number typed after the draft was stored takes the type's code as the draft's did: the queries
  // and the executed view know a document's type only by its number's code.
  const std::string typed = HeaderCell(0, 3).empty() ? std::string() : TypedDraftNumber();
  const SharedContext& context = module_.Context();
  const NumberCheck check{
      s.setup.Settings().auto_numbering,
      DocTypeCode(s.identity.Type()),
      typed,
      DocDateBoxes{年编辑框.Text(), 月编辑框.Text(), 日编辑框.Text()},
      CellDate(0, 5),
      正在编辑单据框.Text(),
      [&context](const std::string& number) { return KeyInUse(context, KeyKind::kDocumentNumber, number); }};
  const SerialSource year{s.setup.YearHeaderTable(), rt::JoinPath(module_.ScratchFolder(), "lsbh.edb"),
                          password.View(), true};
  return tarvin::CheckDocNumber(check, year);
}

std::optional<std::string> DocumentWindow::NewDraftNumber(std::string* refusal) {
  const DocumentState& s = State();
  const rt::ScopedSecret password = module_.TablePassword();
  const std::string scratch = rt::JoinPath(module_.ScratchFolder(), "lsbh.edb");
  // Every holder of a document number counts: a deleted order's deposit handed over keeps its
  // number in the archive, and a new order under it would book the archive's deposit against its own.
  const SharedContext& context = module_.Context();
  return NextDraftNumber(
      {{s.setup.DraftTable(), scratch, password.View(), false},
       {s.setup.YearHeaderTable(), scratch, password.View(), true},
       DocTypeCode(s.identity.Type()),
       DocDateBoxes{年编辑框.Text(), 月编辑框.Text(), 日编辑框.Text()},
       CellDate(0, 5),
       [&context](const std::string& number) { return KeyInUse(context, KeyKind::kDocumentNumber, number); }},
      refusal);
}

bool DocumentWindow::AddDraft(const std::string& number, std::string* refusal) {
  DocumentState& s = State();
  const rt::ScopedSecret password = module_.TablePassword();
  s.draft.SetTableStepOk(AddDraftRecord(s.setup.DraftTable(), password.View(), number, WindowDraftValues()));
  if (!s.draft.TableStepOk()) {
    // A number already stored is refused as it is; otherwise the draft table could not be written,
    // and its file and the engine's reason are said.
    if (refusal != nullptr && !FindDraft(s.setup.DraftTable(), password.View(), number))
      *refusal = TableUnwritten(s.setup.DraftTable()) + "，单据编号重复或保存错误";
    return false;
  }
  正在编辑单据框.SetText(number);
  SetHeaderCell(0, 3, number);
  return true;
}

bool DocumentWindow::RenameDraft(const std::string& number, std::string* refusal) {
  DocumentState& s = State();
  const std::string editing = 正在编辑单据框.Text();
  std::string content = s.draft.Content();
  const std::optional<DepositSync> sync = DraftSaveDepositSync(editing, number);
  DraftWrite written;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    written = RenamePendingDraft(s.setup.DraftTable(), password.View(), editing, number, WindowDraftValues(),
                                 &content, sync);
  }
  s.draft.SetTableStepOk(written == DraftWrite::kWritten);
  s.draft.SetContent(std::move(content));
  if (written == DraftWrite::kDepositHandedOver && refusal != nullptr) *refusal = kDepositHandedOverRefusal;
  if (written == DraftWrite::kMissing && refusal != nullptr) *refusal = NoLongerPendingText(editing);
  if (written == DraftWrite::kFailed && refusal != nullptr)
    *refusal = DraftWriteFailure(sync, "单据编号重复或保存错误");
  if (!s.draft.TableStepOk()) return false;
  ShowStoredNumber(editing, number);
  return true;
}

std::optional<DepositSync> DocumentWindow::DraftSaveDepositSync(const std::string& editing,
                                                                const std::string& number) {
  // An order taken (expired, or handed to inspection and sent back, as much as in term) goes to
  // checkout with the deposit its draft holds, which counts as paid there: a deposit first saved
  // then is booked with it. A plain draft's deposit is booked when the order is taken.
  std::optional<StoredDraft> stored;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    stored = ReadDraft(State().setup.DraftTable(), password.View(), editing);
  }
  return OrderDepositSync(number, stored && !HasApprovalState(stored->approval, approval::kDraft));
}

void DocumentWindow::ShowStoredNumber(const std::string& editing, const std::string& number) {
  // The lists show the stored number, deposit and expiry: a row left as it was would offer an
  // order under a number no record has any more, or its old deposit.
  if (const int item = 历史单据组合框.FindItem(editing); item >= 0) 历史单据组合框.SetItemText(item, number);
  正在编辑单据框.SetText(number);
  SetHeaderCell(0, 3, number);
  RefreshOrderLists();
  if (State().setup.Mode() != DocumentMode::kSales) RefreshApprovalLists();
}

bool DocumentWindow::StoreDraftBeforeEntry(std::string* refusal) {
  const DocumentState& s = State();
  const std::string editing = 正在编辑单据框.Text();
  const std::string shown = HeaderCell(0, 3);
  if (s.setup.Settings().auto_numbering || shown.empty()) {
    if (editing.empty()) {
      const std::optional<std::string> number = NewDraftNumber(refusal);
      if (!number) return false;
      if (!s.setup.Settings().auto_numbering) SetHeaderCell(0, 3, *number);
      return AddDraft(*number, refusal);
    }
    if (editing == shown) return DraftStillPending(refusal);
    SetHeaderCell(0, 3, editing);
    return false;
  }
  if (editing == shown) return DraftStillPending(refusal);
  const std::string number = TypedDraftNumber();
  if (editing.empty()) {
    return AddDraft(number, refusal);
  }
  if (number == editing) {  // the draft's own number typed again without its type code
    SetHeaderCell(0, 3, editing);
    return true;
  }
  return RenameDraft(number, refusal);
}

std::optional<std::string> DocumentWindow::TypedNumberRefusal(const std::string& number) {
  std::optional<std::string> refusal = TypedSerialRefusal(number);
  if (const std::optional<TextLimit> limit = DocNumberTooLong(number)) refusal = TooLongMessage(*limit);
  if (refusal || number == 正在编辑单据框.Text()) return refusal;
  // Another draft of the area under the number is the duplicate the window has always said so.
  {
    const rt::ScopedSecret password = module_.TablePassword();
    if (FindDraft(State().setup.DraftTable(), password.View(), number)) return "单据编号重复或保存错误";
  }
  // A typed number is asked of every holder, as automatic numbering asks: an executed document of
  // any year or a handed-over deposit keeps its number for good, and a draft under it would be
  // executed or booked over theirs.
  const KeyUse use = KeyInUse(module_.Context(), KeyKind::kDocumentNumber, number);
  if (!use.read) return UnreadText(use.read, "无法确认单据编号是否已被使用");
  if (use.held) return "单据编号“" + number + "”已被其他单据或已交班的定金使用，请换一个编号";
  return std::nullopt;
}

std::string DocumentWindow::DraftNumberShown() {
  const std::string shown = HeaderCell(0, 3);
  if (State().setup.Settings().auto_numbering || shown.empty() || shown == 正在编辑单据框.Text())
    return shown;
  return TypedDraftNumber();
}

std::string DocumentWindow::TypedDraftNumber() {
  const std::string shown = HeaderCell(0, 3);
  const std::string code = DocTypeCode(State().identity.Type());
  return rt::Left(shown, 2) == code ? shown : code + shown;
}

void DocumentWindow::OpenLineEntry() {
  DocumentState& s = State();
  if (单据工具条.ButtonCaption(doc_button::kLines) == kUnavailable) return;
  const int t = s.identity.Type();
  const auto refuse = [this](std::string_view text) { ShowMessage(text, rt::kBoxQuestion); };
  if (t == doc_type::kOverflow) {
    if (HeaderCell(1, 1).empty() || !IsWarehouseCode(s.setup.Warehouses(), s.choice.Counterpart()))
      return refuse("请选择仓库1");
  } else if (HeaderCell(2, 1).empty()) {
    return refuse("请选择仓库1");
  }
  if (t == doc_type::kTransfer) {
    if (HeaderCell(1, 1).empty() || !IsWarehouseCode(s.setup.Warehouses(), s.choice.Counterpart()))
      return refuse("请选择仓库2");
    if (s.choice.Warehouse() == s.choice.Counterpart()) return refuse("调入调出仓库不能相同");
  }
  if (!ReadTypedHeaderFigures()) return;
  // A typed number takes the type's code in front: with it, it must still fit, and its serial must
  // leave automatic numbering room.
  if (!s.setup.Settings().auto_numbering && !HeaderCell(0, 3).empty()) {
    if (const std::optional<std::string> refusal = TypedNumberRefusal(TypedDraftNumber())) {
      refuse(*refusal);
      rt::GridMoveCursor(基本表.Grid(), 0, 3);
      return;
    }
  }
  if (const std::string stale = StaleWarehouseRefusal(); !stale.empty()) return refuse(stale);
  std::string refusal;
  if (!StoreDraftBeforeEntry(&refusal)) return refuse(refusal.empty() ? "单据编号重复或保存错误" : refusal);
  s.draft.SetEditingStored(true);
  SetBottomCell(2, 1, "");
  CallHook(module_.Hooks().unregister_hot_keys);
  // The type's own states of these buttons come back when line entry closes.
  buttons_before_entry_ = {单位按钮.Enabled(), 仓库按钮.Enabled(), 关联按钮.Enabled()};
  for (rt::Control* control :
       std::initializer_list<rt::Control*>{&基本表, &查询表, &单位按钮, &仓库按钮, &关联按钮, &经手按钮})
    control->SetEnabled(false);
  if (module_.Hooks().open_line_entry)
    module_.Hooks().open_line_entry(*this);
  else
    LineEntryClosed();
}

void DocumentWindow::LineEntryClosed() {
  for (rt::Control* control : std::initializer_list<rt::Control*>{&基本表, &查询表, &经手按钮})
    control->SetEnabled(true);
  单位按钮.SetEnabled(buttons_before_entry_[0]);
  仓库按钮.SetEnabled(buttons_before_entry_[1]);
  关联按钮.SetEnabled(buttons_before_entry_[2]);
  FillLinesFromContent();
  SumDocLines();
  BuildReconciliationHint();
  CallHook(module_.Hooks().register_hot_keys);
}

bool DocumentWindow::ReopenLatestDraft() {
  const rt::ScopedSecret password = module_.TablePassword();
  const std::string& drafts = State().setup.DraftTable();
  // The window opens on its newest draft: a draft table it cannot read is said, not shown as none.
  if (rt::TableFile table; !table.Open(drafts, password.View()))
    ShowMessage(UnreadText(TableUnread(drafts), "草稿不能打开"), rt::kBoxCritical);
  const std::optional<std::string> number = LatestPlainDraft(drafts, password.View(), State().setup.Mode());
  if (number) 正在编辑单据框.SetText(*number);
  SetHeaderCell(0, 3, 正在编辑单据框.Text());
  return number.has_value();
}

bool DocumentWindow::LoadStoredDocument() {
  DocumentState& s = State();
  std::optional<StoredDraft> draft;
  const std::string number = 正在编辑单据框.Text();
  {
    const rt::ScopedSecret password = module_.TablePassword();
    draft = ReadDraft(s.setup.DraftTable(), password.View(), number);
    // Shown empty under its number, the document's 修改 would store no lines as a draft of that
    // number: an unreadable table or a number no longer pending opens nothing and says why.
    if (!draft && !number.empty()) {
      const std::string reason = DraftNotOpenedText(s.setup.DraftTable(), password.View(), number);
      ClearDocumentWindow();
      SetHeaderCell(0, 3, "");
      s.draft.SetEditingStored(false);
      s.draft.SetContent({});
      ShowMessage(reason, rt::kBoxCritical);
      return false;
    }
  }
  if (draft) {
    s.draft.SetContent(draft->content);
    const std::vector<std::string> items = SplitDocHeaderText(draft->header);
    if (IsOrderType(StoredDocType(items))) {
      SetHeaderCell(1, 5, draft->expiry.IsEmpty() ? "" : draft->expiry.ToDateText());
      const std::string deposit = MoneyText(draft->deposit);
      SetBottomCell(1, 1, deposit);
      定金金额框.SetText(deposit);
    }
    if (items.empty())
      正在编辑单据框.SetText("");
    else
      RestoreStoredHeader(items);
    // The type's first step is a draft's: a document past it takes its next step from its own
    // list, whose handler sets the caption after this.
    if (!HasApprovalState(draft->approval, approval::kDraft))
      单据工具条.SetButtonCaption(doc_button::kWorkflow, kUnavailable);
    // A purchase the warehouse is inspecting is changed by neither side, from whichever list it is
    // opened: the purchaser asks it back (申请退回) to change it, the warehouse rejects it.
    if (s.setup.Mode() != DocumentMode::kSales &&
        HasApprovalState(draft->approval, approval::kAwaitingInspection))
      for (int button : {doc_button::kLines, doc_button::kModify, doc_button::kDelete})
        单据工具条.SetButtonCaption(button, kUnavailable);
  } else {
    s.draft.SetContent({});  // the lines on screen belong to another document
  }
  FillLinesFromContent();
  SumDocLines();
  BuildReconciliationHint();
  ShowStamps(Stamp::kFinancePending, Stamp::kWarehousePending);
  return true;
}

bool DocumentWindow::DraftStillPending(std::string* refusal) {
  const std::optional<std::string> gone = DraftGoneText();
  if (gone && refusal != nullptr) *refusal = *gone;
  return !gone;
}

std::optional<std::string> DocumentWindow::DraftGoneText() {
  const rt::ScopedSecret password = module_.TablePassword();
  const std::string& drafts = State().setup.DraftTable();
  if (FindDraft(drafts, password.View(), 正在编辑单据框.Text())) return std::nullopt;
  return DraftNotOpenedText(drafts, password.View(), 正在编辑单据框.Text());
}

std::optional<std::string> DocumentWindow::UnbookedDepositRefusal() {
  std::optional<StoredDraft> stored;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    stored = ReadDraft(State().setup.DraftTable(), password.View(), 正在编辑单据框.Text());
  }
  if (!stored || std::abs(Cents(rt::TextToNumber(DepositText())) - Cents(stored->deposit)) <= 1e-7)
    return std::nullopt;
  const std::string booked = MoneyText(stored->deposit);
  return "定金与订单登记的" + booked + "元不符：请先点“修改”登记定金，或改回" + booked + "元";
}

std::string DocumentWindow::StaleWarehouseRefusal() {
  const DocumentState& s = State();
  PostingDocument chosen;
  chosen.type = s.identity.Type();
  chosen.warehouse = HeaderCell(2, 1);
  chosen.warehouse_code = s.choice.Warehouse();
  chosen.party = HeaderCell(1, 1);
  chosen.counterpart_code = s.choice.Counterpart();
  const rt::ScopedSecret password = module_.TablePassword();
  return ChosenWarehouseRefusal(chosen, rt::JoinPath(module_.Context().goods_folder, "cksz.edb"),
                                password.View());
}

std::string DocumentWindow::StoredPartyName(const std::string& code, const std::string& stored) {
  // A party is found, and posted, by its code: a rename since the draft was stored shows at once, so
  // the party list finds it and the ledgers and vouchers take the name the record has now.
  if (code.empty() || code == "默认") return stored;
  const rt::ScopedSecret password = module_.TablePassword();
  return PartyNameOfCode(module_.PartyTablePath(), password.View(), code).value_or(stored);
}

int DocumentWindow::StoredDocType(const std::vector<std::string>& items) {
  const DocumentState& s = State();
  // The number's code names the type; the list position of header item 1 counts only in the area
  // that stored it (a purchase opened in the stock area sits at a stock type's position).
  const int by_code = DocTypeNumberOf(s.setup.DocTypes(), 2, rt::Left(正在编辑单据框.Text(), 2));
  if (by_code != 0 || items.empty()) return by_code;
  return DocTypeNumberOf(s.setup.DocTypes(), 1, 单据类型框.ItemText(rt::TextToInt(items[0])));
}

void DocumentWindow::RestoreStoredHeader(const std::vector<std::string>& items) {
  DocumentState& s = State();
  const auto item = [&items](std::size_t n) { return n <= items.size() ? items[n - 1] : std::string(); };
  // The lines on screen belong to another document: the party step below must not save them into
  // this one's draft. The stored lines come back after the header.
  rt::GridSetRowCount(物流高级表.Grid(), 1);
  s.identity.SetType(StoredDocType(items));
  单据类型框.SetListIndex(单据类型框.FindItem(DocTypeName(s.identity.Type())));
  SetHeaderCell(0, 1, DocTypeName(s.identity.Type()));
  SetDocTypeCaptions();
  单据工具条.SetButtonCaption(doc_button::kLines, "商品明细");
  s.draft.SetEditingStored(true);

  // A warehouse is shown (and later booked) by its record's name under the stored code: a rename
  // since the draft was stored shows at once. A code no warehouse holds keeps the stored name.
  const std::optional<WarehouseTable> warehouses = CurrentWarehouses();
  const auto warehouse_name = [&warehouses](const std::string& code, const std::string& stored) {
    if (stored.empty() || !warehouses) return stored;
    return WarehouseNameOf(*warehouses, code).value_or(stored);
  };
  const bool counterpart = HasCounterpartWarehouse(s.identity.Type());
  SetHeaderCell(1, 1, counterpart ? warehouse_name(item(3), item(2)) : StoredPartyName(item(3), item(2)));
  SetQueryCell(0, 1, item(3));
  if (counterpart) s.choice.SetCounterpart(item(3));
  SetHeaderCell(2, 1, warehouse_name(item(9), item(4)));
  SetHeaderCell(1, 3, item(5));
  SetBottomCell(1, 5, item(6));
  SetBottomCell(3, 1, item(7));
  s.choice.SetWarehouse(item(9));
  SetHeaderCell(0, 5, item(10));
  // The date boxes date the vouchers and choose the year's tables: they follow the stored date, as
  // they follow a date typed into the cell.
  ResetDocumentWindow();
  SetHeaderCell(2, 3, item(11));
  if (items.size() >= static_cast<std::size_t>(kDocHeaderItems)) SetBottomCell(0, 5, CentsTextOf(item(12)));

  // A walk-in document has no party step; a party's step sets its level's discount first. Either way
  // the stored discount comes back last: a 修改 applies the cell to every line.
  const bool walk_in = HeaderCell(1, 1) == "默认" && QueryCell(0, 1).empty();
  if (!walk_in && HasCounterpartWarehouse(s.identity.Type())) {
    单位快捷框.SetVisible(false);
  } else if (!walk_in) {
    const int position = 单位列表框.FindItem(HeaderCell(1, 1));
    if (position >= 0) {
      SelectListEntry(单位列表框, position);
      ChooseListedParty();
    }
  }
  SetBottomCell(1, 3, item(8));
}

}  // namespace tarvin
