#pragma once
// The driver's own file work: the period backups before the ledger is changed, the
// deletions after it, the default-client file, the year-to-date detail deletion
// and the final message with the close log.

namespace tq {

class CloseContext;

// "\GLTRAN.CTL", "\GLTRAN", "\COA.NDX", "\GLCOA" copied to names with the
// two-digit current period number, replacing earlier copies.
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
