#pragma once
// What TableFile::GroupSums asks for and gives back.
#include <string>
#include <vector>

#include "runtime/table/table_select.h"
#include "runtime/table/table_value.h"

namespace rt {

// Sums per key over the accepted records of a table.
struct GroupSumSpec {
  // One sum: a numeric field over the records of the key that the selection accepts and, when the
  // filter is not empty, that this filter accepts as well.
  struct SumOf {
    std::string field;
    TableFilter filter;
  };
  std::vector<std::string> keys;          // one or two fields, compared as TableFilter::Equals
  std::vector<SumOf> sums;                //
  std::vector<std::string> first_fields;  // read from each key's first accepted record
  // What each summed value is read as before it is added (a stored amount as its cent, so the sum
  // is that of the figures every other reader shows); none: as stored.
  double (*read_as)(double) = nullptr;
};

// One part of the records that TableFile::GroupSums over parts takes: the records its filter accepts
// (every record when it is empty) that no earlier part took.
struct GroupPart {
  TableFilter filter;
  // The part's values are summed as -x where |x| > 1e-7 and as they are otherwise, as NegateFields
  // leaves a Double field (noise is not negated, no -0).
  bool negated = false;
};

// One key's row, in the order of the keys' first accepted records.
struct GroupSumRow {
  std::vector<Value> keys;
  std::vector<Value> first;  // the first accepted record's first_fields
  int first_record = 0;      // its record number
  int count = 0;             // accepted records of the key
  std::vector<double> sums;  // in the order of the spec's sums
};

}  // namespace rt
