#pragma once
// The detail grid's records: typed fields, records appended, filled and posted by the program.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/report/value.h"

namespace rt::report {

struct FieldDef {
  std::string Name;  // GBK; may be empty or repeat another field's name
  FieldType Type = FieldType::kString;
  std::string Format;  // display format (format.h)
};

// Parameter values of sub-reports as they stood when a record was posted (report.h).
struct SubReportCapture;

struct Record {
  // The fields in order up to the last one posted with a value: the empty ones after it are not
  // stored (a year's ledger leaves three of its ten empty) and read as empty.
  std::vector<Value> values;
  std::shared_ptr<const SubReportCapture> captured;
};

class Recordset;

// A field of the recordset, by position. A handle for a name the recordset lacks is valid to use
// and does nothing: writes are dropped, reads give empty.
class FieldHandle {
 public:
  FieldHandle() = default;
  FieldHandle(Recordset* recordset, int index) : recordset_(recordset), index_(index) {}
  bool IsValid() const;
  // Sets the field of the record being filled; the text converts to the field's type.
  void SetText(std::string_view gbk) const;
  void SetNumber(double number) const;
  void SetValue(const Value& value) const;
  Value AsValue() const;
  std::string AsText() const;

 private:
  Recordset* recordset_ = nullptr;
  int index_ = -1;
};

class Recordset {
 public:
  FieldHandle AddField(const std::string& name, FieldType type = FieldType::kString);
  // The first field of that name, ASCII letters compared ignoring case ("k401数量" finds
  // "K401数量").
  FieldHandle FieldByName(std::string_view name);
  // 1-based.
  FieldHandle Field(int position);
  int FindField(std::string_view name) const;  // 0-based, -1 when none
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  std::vector<FieldDef>& Fields() { return fields_; }
  const std::vector<FieldDef>& Fields() const { return fields_; }

  // Starts a new record with every field empty; Post keeps it, Cancel drops it. A record not
  // posted before the next Append is dropped.
  void Append();
  void Post();
  void Cancel();
  bool Filling() const { return filling_; }
  // Room for that many more records, for a program that knows how many it will post.
  void Reserve(std::size_t more);

  int RecordCount() const { return static_cast<int>(records_->size()); }
  const std::vector<Record>& Records() const { return *records_; }
  void ClearRecords();
  // Replaces the records (a copy kept by a preview).
  void SetRecords(std::vector<Record> records);

  // Run at every Post with the record being posted (the report keeps sub-report parameters).
  void SetPostHook(std::function<void(Record&)> hook) { post_hook_ = std::move(hook); }

 private:
  friend class FieldHandle;
  // Copies of a recordset (every build's snapshot, the screen's copy of it) share the records
  // until one of them changes them: a year's ledger is held once, not once per copy.
  std::vector<Record>& OwnRecords();

  std::vector<FieldDef> fields_;
  std::shared_ptr<std::vector<Record>> records_ = std::make_shared<std::vector<Record>>();
  Record pending_;
  bool filling_ = false;
  std::function<void(Record&)> post_hook_;
};

// ASCII letters compared ignoring case, other bytes exactly.
bool SameName(std::string_view a, std::string_view b);

}  // namespace rt::report
