// The first ledger steps: the check control record is reset for the new period, and
// the client directory's plain files are copied into "prior" as they stand before
// any ledger record changes.
#include <string>
#include <vector>

#include "close/data_files.h"
#include "ledger/ledger_close.h"
#include "records/fields.h"
#include "records/record_layouts.h"

namespace tq {

namespace {

void reset_check_control(CloseContext& ctx) {
  constexpr int kCheckSlot = 1;
  ctx.open_falling_back(kCheckSlot, "\\CHECK.CTL", static_cast<int>(check_control::kLength));
  Bytes record(check_control::kLength, 0);
  put_i32(record, 0, 0);
  put_text(record, 4, 8, "");
  ctx.write(kCheckSlot, 1, record);
  ctx.close(kCheckSlot);
}

// Clears the copies the close makes anew; other files in "prior" stay.
void prepare_prior_directory(CloseContext& ctx) {
  ctx.make_directory(ctx.client_file("\\prior"));
  for (const char* pattern : {"\\prior\\gl*.*", "\\prior\\c*.*", "\\prior\\e*.*", "\\prior\\o*.*",
                              "\\prior\\p*.*", "\\prior\\ytd*.*"}) {
    ctx.delete_by_pattern(ctx.client_file(pattern));
  }
}

void copy_into_prior(CloseContext& ctx) {
  ctx.arm_trap();
  ctx.trace("L841:mclose");
  const std::string base = ctx.client_file("\\");
  std::vector<std::string> names;
  ctx.attempt([&] {
    names.clear();
    for (const DirEntry& entry : ctx.fs().list(base + "*.*")) {
      if (entry.directory || entry.hidden || entry.system) continue;
      if (entry.name == "." || entry.name == "..") continue;
      names.push_back(entry.name);
    }
  });
  ctx.trace("L858:mclose");
  ctx.close_all();  // the client's own files are not held while they are copied
  for (const std::string& name : names) ctx.copy(base + name, base + "prior\\" + name);
  ctx.trace("L865:mclose");
}

}  // namespace

void reset_check_control_and_back_up(CloseContext& ctx) {
  ctx.current_file_name = ctx.client_file("\\CHECK.CTL");
  reset_check_control(ctx);
  // Creating, clearing and filling "prior" runs with the trap off; in demo mode it
  // stays off until the driver arms it again near the end of the close.
  ctx.disarm_trap();
  if (!ctx.demo()) {
    prepare_prior_directory(ctx);
    copy_into_prior(ctx);
  }
  open_data_files(ctx, BalanceCheck::kRefuse);
}

}  // namespace tq
