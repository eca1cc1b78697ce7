#pragma once
// The demo-data generator: a small invented company written into a prepared data directory. The
// departments (rsk\rsbm), three employees per leaf department (rsk\hmc), supplier categories and
// suppliers, sales regions, customer levels and customers, one detail account per generated party
// in slkm, and the commission settings (tck\fcbl, glyg, tcb, tc.ini, rsk\tcyg). Tables are
// emptied and refilled, not merged, except rsk\tcyg, which gains one row per employee it does not
// list yet. No key and no name is written twice: numbers count up, party names are made of distinct
// places, brands and trades, and an employee's 姓名 drawn before gives way to another.
//
// Each table is filled in one write group: a failed write rolls that table back and the
// generation stops there naming that table and the engine's reason (the program goes on; the
// caller reports).
// Steps before the failed one stay written.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/tree_box.h"
#include "runtime/table/table.h"

namespace tarvin {

// The word after a failed step's table and reason.
inline constexpr std::string_view kDemoFailed = "生成演示数据失败";

struct DemoDataFolders {
  std::string program;     // rsk, tck, khk\fqsz.edb, spk\spkc.edb and spk\spfl.dat live here
  std::string supplier;    // gyfl.edb, gysz.edb
  std::string accounting;  // slkm.edb
  std::string customer;    // fqsz.edb, khjb.edb, khsz.edb with its index files
};

// Number of records and names the generation makes, for its callers and tests.
inline constexpr int kDemoDepartments = 175;
inline constexpr int kFirstSupplierNumber = 900000;
inline constexpr int kFirstCustomerNumber = 800000;
inline constexpr int kFirstEmployeeNumber = 10000;

class DemoDataGenerator {
 public:
  // `password` opens every table and must outlive the generator; `tree` is the demo window's tree
  // box, through which the employees walk the department tree.
  DemoDataGenerator(DemoDataFolders folders, std::string_view password, rt::TreeBox& tree)
      : folders_(std::move(folders)), password_(password), tree_(tree) {}

  // Every step in order; false at the first failure, with Error() saying what failed.
  bool GenerateDemoData();
  const std::string& Error() const { return error_; }

  bool GenerateDepartments();
  bool GenerateEmployees();
  bool GenerateSupplierCategories();
  bool GenerateSuppliers();
  bool GeneratePartiesOfCustomers();
  bool GenerateCommissionData();

 private:
  struct Party {
    std::string name;
    int amount = 0;
  };
  // Replaces the detail accounts under `account` with one per party, in one write group.
  bool ReplaceDetailAccounts(std::string_view account, const std::vector<Party>& parties,
                             std::string_view direction);
  // Opens a table of the generation in a write group: emptied first unless `keep` is set.
  bool OpenForFilling(rt::TableFile& table, const std::string& path, bool keep = false);
  // Commits and closes; false (the group rolled back) with the error kept.
  bool Finish(rt::TableFile& table);
  // Keeps the table that failed (`path` when it did not open) and the engine's reason; false.
  bool Fail(const rt::TableFile& table, std::string_view path = {});
  std::string ProgramPath(std::string_view relative) const;

  DemoDataFolders folders_;
  std::string_view password_;
  rt::TreeBox& tree_;
  std::string error_;
};

// Five random commission rates joined by "/", whatever the number of regions.
std::string RegionCommissionRates();
// One block per region, joined by "/": a line per row item of the matrix header, each line a
// random rate per column item joined by "!", the lines joined by "&".
std::string MatrixCommissionRates(std::string_view header, int regions);

}  // namespace tarvin
