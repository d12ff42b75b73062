#pragma once
// The driver's own file work: the period backups before the ledger is changed, the
// deletions after it, the default-client file, the year-to-date detail deletion
// and the final message with the close log.

#include <string>
#include <utility>
#include <vector>

namespace tq {

class CloseContext;

// The period backups as (file, its backup) by full name: "\GLTRAN.CTL", "\GLTRAN",
// "\COA.NDX" and "\GLCOA" with the two-digit current period number in the name.
std::vector<std::pair<std::string, std::string>> period_backups(const CloseContext& ctx);

// The period backups made, replacing earlier copies.
void make_period_backups(CloseContext& ctx);

// Journal notes, the timeslip file, and the payroll liability file when the
// quarter-to-date payroll is cleared; each logged, none ever a failure.
void delete_period_files(CloseContext& ctx);

// "DEFAULT.I1" in the current directory: the client code in double quotes, CR LF.
void write_default_client_file(CloseContext& ctx);

// When the new period is the first of the fiscal year: logged, and (outside demo
// mode) the "\YTD*.*" files deleted.
void delete_ytd_detail(CloseContext& ctx);

// The close log and "Period-End Close completed".
void show_final_message(CloseContext& ctx);

}  // namespace tq
