/*
 * Does the close's own file work on the client's files through CloseContext, which builds their
 * names and carries out the copies and deletions. What is deleted depends on ctx.dates and
 * ctx.period, so both must be final first. Log lines gather in ctx.close_log, which
 * show_final_message displays, so it belongs last.
 */
#include "close/period_files.h"

#include "context/close_context.h"
#include "records/date_text.h"

namespace tq {

std::vector<std::pair<std::string, std::string>> period_backups(const CloseContext& ctx) {
  // Period 3 gives "03", so "\GLTRAN" is copied to "\GLTRAN03".
  const std::string nn = two_digits(ctx.period.current_period);
  return {
      {ctx.client_file("\\GLTRAN.CTL"), ctx.client_file("\\GLTRAN" + nn + ".CTL")},
      {ctx.client_file("\\GLTRAN"), ctx.client_file("\\GLTRAN" + nn)},
      {ctx.client_file("\\COA.NDX"), ctx.client_file("\\COA" + nn + ".NDX")},
      {ctx.client_file("\\GLCOA"), ctx.client_file("\\GLCOA" + nn)},
  };
}

void make_period_backups(CloseContext& ctx) {
  for (const auto& [file, backup] : period_backups(ctx)) ctx.copy(file, backup);
}

void delete_period_files(CloseContext& ctx) {
  // Logged whether or not a file matches, since delete_by_pattern reports nothing back.
  ctx.close_log += "deleted journal notes if present \r\n";
  ctx.delete_by_pattern(ctx.client_file("\\note*.*"));
  ctx.close_log += "deleted timeslip file if present \r\n";
  ctx.delete_by_pattern(ctx.client_file("\\timeslip"));
  if (ctx.dates.clear_qtd) ctx.delete_by_pattern(ctx.client_file("\\PRLIAB"));
}

void write_default_client_file(CloseContext& ctx) {
  ctx.write_text_file(kDefaultClientFile, "\"" + ctx.lib.client_code + "\"\r\n");
}

void delete_ytd_detail(CloseContext& ctx) {
  if (ctx.period.new_period_month != ctx.period.first_fiscal_month) return;
  ctx.close_log += "DELETED YTD DETAIL\r\n";
  // In demo mode the log line above still appears, but the files stay.
  if (!ctx.demo()) ctx.delete_by_pattern(ctx.client_file("\\YTD*.*"));
}

void show_final_message(CloseContext& ctx) {
  ctx.ui().message_box(ctx.close_log + "\r\nPeriod-End Close completed", "Period-end Close",
                       Buttons::kOk, Icon::kNone);
}

}  // namespace tq
