#pragma once
// The data directory: every business area keeps its tables in its own folder under the program
// folder. Folder and file names are exactly those the tables and settings already use.
#include <string>
#include <string_view>

namespace tarvin {

// The name of the operator-table folder and of the main settings file tzrb.ini.
inline constexpr std::string_view kProductFolderName = "tzrb";

namespace area {
inline constexpr std::string_view kAccounting = "hsk";  // one folder per accounting unit inside
inline constexpr std::string_view kGoods = "spk";
inline constexpr std::string_view kCustomers = "khk";
inline constexpr std::string_view kSuppliers = "gyk";
inline constexpr std::string_view kSalesDocuments = "xsk";
inline constexpr std::string_view kPurchaseDocuments = "cgk";
inline constexpr std::string_view kFinanceDocuments = "cwk";
inline constexpr std::string_view kReconciliation = "dzk";
inline constexpr std::string_view kCommission = "tck";
inline constexpr std::string_view kPersonnel = "rsk";
inline constexpr std::string_view kPayroll = "gzk";
inline constexpr std::string_view kDocumentEntry = "jgk";
inline constexpr std::string_view kTemporary = "lsk";
inline constexpr std::string_view kPostingBackups = "bak";
inline constexpr std::string_view kAutoBackups = "bfk";
inline constexpr std::string_view kTemplates = "ys";
inline constexpr std::string_view kReportTemplates = "grf";
inline constexpr std::string_view kSkin = "skin";
inline constexpr std::string_view kOperatorTables = kProductFolderName;
inline constexpr std::string_view kUpdate = "updata";
}  // namespace area

// The folders of the program folder where the program keeps what it makes for itself rather than
// the shop's records: working tables (lsk, ftk), the copies it takes before a posting or a cleanup
// (bak, qlk, lsbf), the automatic backups (bfk, zdbf), the manuals and the help download's working
// folder (update), and the update hand-off. What it makes, replaces or removes there needs no
// journal. Everything else below the program folder (hidden entries, the program's work files such
// as the whole-data tools' staging and journals, aside) is the shop's data, whose files and folders
// move only as steps of a journaled change.
inline constexpr std::string_view kProgramOwnAreas[] = {
    area::kTemporary, "ftk",    area::kPostingBackups, "qlk", "lsbf", area::kAutoBackups, "zdbf",
    "软件说明",       "update", area::kUpdate};

inline constexpr std::string_view kMainSettingsFileName = "tzrb.ini";
inline constexpr std::string_view kUpdateFileName = "updata.ini";
inline constexpr std::string_view kOperatorTableFileName = "pswd.edb";

// `program_folder` + "\" + `name`, with no doubled backslash when the folder ends in one.
std::string AreaFolder(std::string_view program_folder, std::string_view name);
// <program folder>\tzrb\pswd.edb
std::string OperatorTablePath(std::string_view program_folder);
// <program folder>\tzrb.ini
std::string MainSettingsPath(std::string_view program_folder);

// Makes the program folder ready at every start: creates it when missing and copies in every
// file shipped with the program (templates, skin, report templates, cspz.ini) that it does not
// have yet; each copy is whole or not there at all. A file that is there is the shop's (a
// shortened settings file, an emptied manual page) and is never overwritten. False, with the reason of a
// failed copy in rt::FileLastError(), when the folder cannot be made or a shipped file cannot be copied.
bool PrepareProgramFolder(std::string_view program_folder, std::string_view shipped_folder);

}  // namespace tarvin
