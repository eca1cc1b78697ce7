#pragma once
// Rebuilding hmc.edb for a new field scheme. The records are carried into a scratch table
// (lsk\lsrssjk.edb), each field taking the values of the field its designer row was loaded from,
// and the record count is checked. Then, as steps of one change journaled in the program folder,
// the scratch pair is copied beside the roster and renamed into its place (the old pair set aside),
// and a copy of the settings file with 表格字段, 条款字段 and 字段名 written takes the file's place
// the same way. A failure at any step puts back hmc and the settings as they were, and a rebuild
// killed at any step is finished or undone at the next start.
//
// Every personnel table must be closed: the files are replaced under the caller.
#include <functional>
#include <string>
#include <string_view>

#include "personnel/roster_scheme.h"

namespace tarvin {

struct RosterRebuildPaths {
  std::string roster;    // <personnel folder>\hmc.edb
  std::string scratch;   // <program folder>\lsk\lsrssjk.edb
  std::string settings;  // <personnel folder>\zovo.ini
  std::string program;   // <program folder>, where the change's journal lies
};

// The steps a test may fail on purpose: a probe returning false stands for a failed step.
enum class RosterRebuildStep {
  kCreate,
  kAppend,
  kCount,
  kStage,
  kSwapTable,
  kSwapMemo,
  kSchemeKeys,
  kColumns
};
using RebuildProbe = std::function<bool(RosterRebuildStep)>;

// Rebuilds the roster for `scheme` (checked first with CheckRosterScheme). On success gives the
// new 字段名 text in `columns`. On failure gives the reason in `error` (the check's message, or the
// engine's or file layer's error text, never a password) and leaves everything as it was.
bool RebuildRosterTable(const RosterRebuildPaths& paths, const RosterFieldScheme& scheme,
                        std::string_view password, std::string& columns, std::string& error,
                        const RebuildProbe& probe = {});

}  // namespace tarvin
