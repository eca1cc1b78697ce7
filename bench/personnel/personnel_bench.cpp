// The roster's per-record paths on 5,000 employees (default scheme, encrypted), each against raw
// SQLite (SQLCipher, same key, same files) doing the same work in the same run:
// - a rebuild inserting a field (RebuildRosterTable: scratch table, append by name, count check,
//   swap by renames, scheme keys) against creating the new table and one INSERT … SELECT;
// - a department rename over the roster (ApplyDepartmentRenames in one change) against one UPDATE
//   with substr;
// - a department query into the query result (RunRosterQuery) against INSERT … SELECT into a new
//   file.
// Every iteration starts from the same roster (restored untimed).
// Run: build/bench/bench_personnel
#include <benchmark/benchmark.h>
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "personnel/departments.h"
#include "personnel/roster_query.h"
#include "personnel/roster_rebuild.h"
#include "personnel/roster_scheme.h"
#include "runtime/table/table_change.h"

namespace {

using bench_table::Folder;
using bench_table::Hex;
using bench_table::kPassword;
using bench_table::RawCreateAttached;
using bench_table::RawExec;
using bench_table::RawOpen;

constexpr int kEmployees = 5'000;
constexpr const char* kSales = "总部\\销售";

std::string Path(const std::string& name) { return rt::JoinPath(Folder(), name); }

// The roster made once per run, kept as a pristine copy every iteration restores.
const std::string& Pristine() {
  static const std::string path = [] {
    const std::string pristine = Path("pristine.edb");
    rt::CreateTable(pristine, tarvin::RosterFields(tarvin::DefaultRosterScheme()));
    rt::TableFile t;
    t.Open(pristine, "");
    t.ChangePassword(kPassword);
    t.Begin();
    for (int i = 0; i < kEmployees; ++i) {
      std::vector<rt::Value> row(34);
      row[0] = std::to_string(10000 + i);
      row[1] = "职工" + std::to_string(i);
      row[6] = i % 2 ? "男" : "女";
      row[7] = rt::DateTime::FromParts(1970 + i % 30, 1 + i % 12, 1 + i % 28);
      row[27] = i % 5 == 0 ? std::string(kSales) + "\\" + std::to_string(i % 3) + "组"
                           : (i % 5 == 1 ? "总部\\销售部" : "总部\\财务部");
      row[29] = "一九九八年入职，二〇〇五年调入本部门。";
      t.Append(row);
    }
    t.Commit();
    return pristine;
  }();
  return path;
}

void Restore() { rt::CopyTableFiles(Pristine(), Path("hmc.edb")); }

// The raw side of a copy into a new table file: a records table of `fields` columns filled by one
// INSERT … SELECT from the roster, attached as src.
void RawCopyIntoNewFile(const std::string& name, int fields, const std::string& insert) {
  std::string create = "CREATE TABLE records(rid INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0";
  for (int c = 1; c <= fields; ++c) create += ", c" + std::to_string(c);
  sqlite3* db = RawCreateAttached(rt::ToOsPath(Path(name)), rt::ToOsPath(Path("hmc.edb")), "src");
  RawExec(db, "BEGIN");
  RawExec(db, create + ")");
  RawExec(db, insert);
  RawExec(db, "COMMIT");
  sqlite3_close(db);
}

constexpr int kDepartmentColumn = 28;  // 部门 in the default scheme
std::string InSalesSql() {
  const std::string path = kSales;
  const std::string c = "c" + std::to_string(kDepartmentColumn);
  return "(" + c + " = X'" + Hex(path) + "' OR substr(" + c + ", 1, " + std::to_string(path.size() + 1) +
         ") = X'" + Hex(path + "\\") + "')";
}

void BM_RebuildInsertingAField_Engine(benchmark::State& state) {
  tarvin::RosterFieldScheme scheme = tarvin::DefaultRosterScheme();
  scheme.fields.insert(scheme.fields.begin() + 3, {"工号", false, "8", ""});
  const tarvin::RosterRebuildPaths paths{Path("hmc.edb"), Path("lsrssjk.edb"), Path("zovo.ini")};
  for (auto _ : state) {
    state.PauseTiming();
    Restore();
    state.ResumeTiming();
    std::string columns, error;
    if (!tarvin::RebuildRosterTable(paths, scheme, kPassword, columns, error)) state.SkipWithError("rebuild");
  }
}

void BM_RebuildInsertingAField_Raw(benchmark::State& state) {
  std::string copy = "INSERT INTO records SELECT rid, del, c1, c2, c3, c4, c5, NULL";
  for (int c = 6; c <= 34; ++c) copy += ", c" + std::to_string(c);
  copy += " FROM src.records";
  for (auto _ : state) {
    state.PauseTiming();
    Restore();
    state.ResumeTiming();
    RawCopyIntoNewFile("raw.edb", 35, copy);
  }
}

void BM_DepartmentRename_Engine(benchmark::State& state) {
  const std::vector<tarvin::DepartmentRename> renames = {{kSales, "总部\\市场"}};
  for (auto _ : state) {
    state.PauseTiming();
    Restore();
    state.ResumeTiming();
    rt::TableChange change;
    change.Open({{Path("hmc.edb"), kPassword}});
    if (!tarvin::ApplyDepartmentRenames(change.Table(Path("hmc.edb")), renames) || !change.Commit())
      state.SkipWithError("rename");
  }
}

void BM_DepartmentRename_Raw(benchmark::State& state) {
  const std::string c = "c" + std::to_string(kDepartmentColumn);
  const std::string update = "UPDATE records SET " + c + " = X'" + Hex("总部\\市场") + "' || substr(" + c +
                             ", " + std::to_string(std::string(kSales).size() + 1) + ") WHERE " +
                             InSalesSql();
  for (auto _ : state) {
    state.PauseTiming();
    Restore();
    state.ResumeTiming();
    sqlite3* db = RawOpen(Path("hmc.edb"));
    RawExec(db, update);
    sqlite3_close(db);
  }
}

void BM_DepartmentQuery_Engine(benchmark::State& state) {
  Restore();
  const tarvin::RosterQuery query{tarvin::RosterQuery::Kind::kDepartment, "", kSales};
  for (auto _ : state) {
    std::string description, error;
    if (!tarvin::RunRosterQuery(Path("hmc.edb"), Path("lssj.edb"), kPassword, query, description, error))
      state.SkipWithError("query");
  }
}

void BM_DepartmentQuery_Raw(benchmark::State& state) {
  Restore();
  const std::string copy = "INSERT INTO records SELECT NULL, 0, " + bench_table::Columns(1, 34) +
                           " FROM src.records WHERE " + InSalesSql();
  for (auto _ : state) {
    RawCopyIntoNewFile("raw_lssj.edb", 34, copy);
  }
}

}  // namespace

BENCHMARK(BM_RebuildInsertingAField_Engine)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RebuildInsertingAField_Raw)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DepartmentRename_Engine)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DepartmentRename_Raw)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DepartmentQuery_Engine)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DepartmentQuery_Raw)->Unit(benchmark::kMillisecond)->Iterations(10);
