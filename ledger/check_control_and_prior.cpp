// The first ledger steps: the check control record is reset for the new period, and
// the client directory's plain files are copied into "prior" as they stand before
// any ledger record changes.
#include <string>
#include <vector>

#include "context/close_mark.h"
#include "context/data_files.h"
#include "ledger/ledger_close.h"
#include "records/check_control.h"

namespace tq {

namespace {

// The stages of the copy into "prior".
constexpr std::string_view kListingLabel = "L841:mclose";
constexpr std::string_view kCopyingLabel = "L858:mclose";
constexpr std::string_view kCopiedLabel = "L865:mclose";

void reset_check_control(CloseContext& ctx) {
  constexpr int kCheckSlot = 1;
  ctx.open_falling_back(kCheckSlot, "\\CHECK.CTL", static_cast<int>(check_control::kLength));
  ctx.write(kCheckSlot, 1, check_control::encode({.number = 0, .text = ""}));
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
  ctx.trace(kListingLabel);
  const std::string base = ctx.client_file("\\");
  std::vector<std::string> names;
  ctx.attempt([&] {
    names.clear();
    for (const DirEntry& entry : ctx.fs().list(base + "*.*")) {
      if (!copied_into_prior(entry) || entry.name == "." || entry.name == "..") continue;
      names.push_back(entry.name);
    }
  });
  ctx.trace(kCopyingLabel);
  ctx.close_all();  // the client's own files are not held while they are copied
  for (const std::string& name : names) ctx.copy(base + name, base + "prior\\" + name);
  mark_restore_point_complete(ctx, names);
  ctx.trace(kCopiedLabel);
}

}  // namespace

bool copied_into_prior(const DirEntry& entry) {
  return !entry.directory && !entry.hidden && !entry.system;
}

void reset_check_control_and_back_up(CloseContext& ctx) {
  ctx.current_file_name = ctx.client_file("\\CHECK.CTL");
  mark_close_started(ctx);  // from here on the books change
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
