/*
 * Keeps the posted records behind a shared pointer and fills new ones one at a time. Append opens
 * a pending record, field handles write and read it, and Post moves it into the stored records or
 * Cancel drops it. Copies share the stored vector until one of them writes. A handle is a plain
 * pointer and an index, so its recordset must stay in place while the handle is used.
 */
#include "runtime/report/recordset.h"

#include <iterator>
#include <utility>

namespace rt::report {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool FieldHandle::IsValid() const { return recordset_ && index_ >= 0 && index_ < recordset_->FieldCount(); }

void FieldHandle::SetValue(const Value& value) const {
  // Writes count only between Append and Post or Cancel; a posted record cannot be changed through
  // a handle.
  if (!IsValid() || !recordset_->filling_) return;
  recordset_->pending_.values[index_] = value;
}

void FieldHandle::SetText(std::string_view gbk) const {
  if (!IsValid()) return;
  SetValue(ValueFromText(gbk, recordset_->fields_[index_].Type));
}

void FieldHandle::SetNumber(double number) const {
  if (!IsValid()) return;
  const FieldType type = recordset_->fields_[index_].Type;
  if (type == FieldType::kString) {
    SetValue(Value::Text(PlainText(Value::Number(number))));
  } else if (type == FieldType::kDateTime) {
    SetValue(Value::Date(number));
  } else {
    SetValue(Value::Number(number));
  }
}

Value FieldHandle::AsValue() const {
  if (!IsValid() || !recordset_->filling_) return Value();
  return recordset_->pending_.values[index_];
}

std::string FieldHandle::AsText() const { return PlainText(AsValue()); }

FieldHandle Recordset::AddField(const std::string& name, FieldType type) {
  fields_.push_back(FieldDef{name, type, {}});
  // The pending record needs a slot for the new field at once, since handles index its values by
  // field position.
  if (filling_) pending_.values.emplace_back();
  return FieldHandle(this, FieldCount() - 1);
}

int Recordset::FindField(std::string_view name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (SameName(fields_[i].Name, name)) return i;
  return -1;
}

FieldHandle Recordset::FieldByName(std::string_view name) { return FieldHandle(this, FindField(name)); }

FieldHandle Recordset::Field(int position) {
  // A position outside 1 to FieldCount becomes index -1, which makes the handle invalid.
  return FieldHandle(this, position >= 1 && position <= FieldCount() ? position - 1 : -1);
}

void Recordset::Append() {
  // The record being filled keeps its room from one record to the next: a posted record takes
  // only its own values.
  pending_.values.assign(fields_.size(), Value());
  pending_.captured.reset();
  filling_ = true;
}

void Recordset::Reserve(std::size_t more) {
  std::vector<Record>& records = OwnRecords();
  records.reserve(records.size() + more);
}

void Recordset::Post() {
  if (!filling_) return;
  // The hook runs before the trailing empties are cut, so it sees a value for every field and may
  // still change the record.
  if (post_hook_) post_hook_(pending_);
  const std::vector<Value>& values = pending_.values;
  std::ptrdiff_t kept = static_cast<std::ptrdiff_t>(values.size());
  while (kept > 0 && values[kept - 1].IsNull()) --kept;
  // Moves the values out one by one and leaves the pending vector its storage for the next Append.
  // With values 1, empty, 3, empty, three are kept: the gap in the middle stays so that positions
  // still match the fields.
  const auto first = std::make_move_iterator(pending_.values.begin());
  OwnRecords().push_back(Record{std::vector<Value>(first, first + kept), std::move(pending_.captured)});
  pending_.captured.reset();
  filling_ = false;
}

void Recordset::Cancel() {
  pending_ = Record();
  filling_ = false;
}

void Recordset::ClearRecords() {
  // When a copy still uses the vector, a fresh one is started; clearing in place would empty the
  // copy too.
  if (records_.use_count() > 1) {
    records_ = std::make_shared<std::vector<Record>>();
  } else {
    records_->clear();
  }
  Cancel();
}

void Recordset::SetRecords(std::vector<Record> records) {
  records_ = std::make_shared<std::vector<Record>>(std::move(records));
}

std::vector<Record>& Recordset::OwnRecords() {
  // Call this before any change to the records: the clone leaves the other copies with what they
  // had.
  if (records_.use_count() > 1) records_ = std::make_shared<std::vector<Record>>(*records_);
  return *records_;
}

}  // namespace rt::report
