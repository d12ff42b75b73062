#pragma once
// The close context: the working values of one call of the close, grouped by the
// step that owns them, and the file operations every step issues through the
// error policy.
//
// Error policy. A failing file operation throws tq::Failure. Where it is issued,
// the context decides what the failure means:
//   - trap armed: a lock (code 70) is waited for (the same operation is retried
//     after a short pause, nothing is shown); any other failure propagates to the
//     error trap, which the driver runs in one place;
//   - trap off: the failing operation does nothing (a read gives zero bytes) and
//     the next statement runs;
//   - driver statements: a lock is reported like any other failure.
// A file held elsewhere for about two seconds is named to the operator, who may
// try again or give the close up (before its commit, when nothing has changed).
//
// Staging. From the reopening of the data files after the period backups to the
// commit, the client's files (and the default-client file) change only in memory
// (platform/staged_file_system.h); fs() and the slots see the staged image, while
// the restore point (period backups, "prior", the mark) goes to the disk through
// platform.files.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/close_outcome.h"
#include "context/ledger_state.h"
#include "context/payroll_state.h"
#include "context/working_copy.h"
#include "platform/failure.h"
#include "platform/file_slots.h"
#include "platform/library_values.h"
#include "platform/platform.h"
#include "platform/staged_file_system.h"

namespace tq {

// What the close shows of a file that another program holds.
inline constexpr std::string_view kLockRetryText =
    "Someone else is using or accessing these files -- press enter to try again ";

// The default-client file, in the current directory.
inline constexpr const char* kDefaultClientFile = "DEFAULT.I1";

// Thrown by a step that has ended the call on purpose (refusal, cancel): it has
// already shown its message and closed all files. The outcome says which way out:
// a new refusal names itself in context/close_outcome.h.
struct CallEnded {
  explicit CallEnded(CloseOutcome how) : outcome(std::move(how)) {}
  CloseOutcome outcome;
};

struct ClientSettings {
  Bytes record1;                     // record 1 as read, 151 bytes
  std::string processing_date;       // MMDDYY
  std::string fiscal_year_end;       // MMDD, 4 characters
  std::string fiscal_year_end_date;  // MMDDYY
  std::string first_income_account;  // 6 characters
  std::string ytd_detail_code;       // 1 character
  std::string capital_account;       // 6 characters, NULs read as blanks
  std::int16_t periods = 12;         // 12 or 13
  std::string close_title;
};

// Derived by the initialisation. current_year is the year of the new period month
// (00 after 99).
struct PeriodValues {
  std::int16_t current_year = 0;
  std::int16_t new_period_month = 0;
  std::int16_t first_fiscal_month = 0;
  std::int16_t current_period = 0;
  bool year_end = false;
  std::int16_t leap = 1;  // 1 or 2
  std::int16_t employee_count = 0, payee_count = 0;
};

struct ControlValues {
  std::int16_t journal_entry_count = 0;
  double journal_balance = 0;
  std::string report_flags;  // 25 characters
  float kept_number = 0;     // the single at offset 35
  std::int16_t account_index_count = 0;
  std::int16_t cash_flow_index_count = 0;
  std::int16_t gross_profit_index_count = 0;
};

struct DateChoice {
  bool clear_qtd = false, clear_ytd = false;
  std::string new_processing_date;
  std::int16_t months_advanced = 0;
};

// What a check-only run learns on its way besides the refusal it meets.
struct CheckNotes {
  // The mark of a close stopped before its commit record: the next close clears it
  // away (the books were never changed) and closes.
  bool mark_cleared = false;
  // A mark with a whole commit record: the next close finishes that close, of this
  // period (two digits) to this new processing date (MMDDYY), and ends.
  std::string finished_period, finished_date;
  // Every damage found in the books, in the order the close meets it.
  std::vector<std::string> damage;
};

enum class TrapMode { kOff, kArmed };

class CloseContext {
 public:
  CloseContext(Platform& platform, LibraryValues& lib);
  CloseContext(const CloseContext&) = delete;
  CloseContext& operator=(const CloseContext&) = delete;

  Platform& platform;
  LibraryValues& lib;

  ClientSettings client;
  PeriodValues period;
  ControlValues control;
  DateChoice dates;
  std::string current_file_name;
  LedgerState ledger;
  WorkingCopy work;
  PayrollState payroll;
  std::string close_log;
  // The client's close lock, held from before the client is first read until the
  // call returns.
  std::unique_ptr<HeldLock> client_lock;

  // All three write out the gathered records first (see write below). The slots
  // are for a step that opens its files in a way the operations below do not.
  FileSlots& slots() {
    settle();
    return file_slots_;
  }
  Operator& ui() {
    settle();
    return platform.ui;
  }
  FileSystem& fs() {
    settle();
    return staged_files_;
  }
  StagedFileSystem& staged_files() {
    settle();
    return staged_files_;
  }
  // From now on the client's files change in the staged image only.
  void begin_staging();
  // The names copied into "prior" by this close, part of its restore point.
  std::vector<std::string> prior_copies;
  // This close has written its mark.
  bool marked = false;
  // The commit record is on disk: from here the changes are finished, never undone.
  bool committed = false;
  bool demo() const { return lib.demo_mode; }
  // A check-only run (close/close_check.h): the checks of the close in its order,
  // staged from the start, and nothing made, locked, marked or cleared away.
  bool check_only = false;
  CheckNotes check_notes;
  void trace(std::string_view label) { lib.trace_label.assign(label); }

  // data directory + client code + a fixed name such as "\GLTRAN.CTL".
  std::string client_file(std::string_view fixed_name) const;

  // --- error policy -------------------------------------------------------
  void arm_trap() {
    settle();
    trap_ = TrapMode::kArmed;
  }
  void disarm_trap() {
    settle();
    trap_ = TrapMode::kOff;
  }
  TrapMode trap_mode() const { return trap_; }

  // Runs op under the policy. Returns false when it failed with the trap off.
  // A file held elsewhere is named by `file`, or by the current file name.
  template <typename Operation>
  bool attempt(Operation&& op, std::string_view file = {}) {
    int pauses = 0;
    for (;;) {
      try {
        op();
        return true;
      } catch (const Failure& failure) {
        if (!wait_before_retry(failure, pauses, file)) return false;
      }
    }
  }
  // Pauses of a wait for a held file after which the operator is asked (about two
  // seconds).
  static constexpr int kPausesBeforeAsking = 40;

  // Switches the trap off for a scope.
  class TrapOff {
   public:
    explicit TrapOff(CloseContext& ctx) : ctx_(ctx), saved_(ctx.trap_) { ctx.disarm_trap(); }
    ~TrapOff() { ctx_.trap_ = saved_; }  // nothing is gathered with the trap off
    TrapOff(const TrapOff&) = delete;
    TrapOff& operator=(const TrapOff&) = delete;

   private:
    CloseContext& ctx_;
    TrapMode saved_;
  };

  // A scope in which a lock is reported like any other failure instead of waited
  // for: the driver's own statements, where no step could be run again.
  class LocksReported {
   public:
    explicit LocksReported(CloseContext& ctx) : ctx_(ctx), saved_(ctx.lock_wait_) {
      ctx.settle();
      ctx.lock_wait_ = false;
    }
    ~LocksReported() { ctx_.lock_wait_ = saved_; }  // nothing is gathered in the scope
    LocksReported(const LocksReported&) = delete;
    LocksReported& operator=(const LocksReported&) = delete;

   private:
    CloseContext& ctx_;
    bool saved_;
  };

  // --- file operations through the policy ----------------------------------
  // Opens data directory + client code + fixed_name under slot, read and write,
  // shared with nobody, created empty when missing. The current file name is set
  // first unless keep_name.
  void open(int slot, std::string_view fixed_name, int record_length, bool keep_name = false);
  // As open, but falls back to read-only access when writing is refused.
  void open_falling_back(int slot, std::string_view fixed_name, int record_length);
  // A record of the slot's length; zero bytes past the end, and when it failed with
  // the trap off.
  Bytes read(int slot, std::int32_t record_number);
  // The same into a buffer of the caller's, whose memory is reused.
  void read_into(int slot, std::int32_t record_number, Bytes& record);
  // Records written to the same file one after another, under the same trace label
  // and file name, with the trap armed, are gathered and reach the file in one
  // write when the run ends: at a write elsewhere, a read of a gathered record,
  // any other file operation, a request to the operator, a change of the trap or
  // settle(). Nothing else can observe the file meanwhile (it is held
  // exclusively), so every state the close can leave is one it leaves without
  // gathering: a write that fails part-way leaves the records before the failing
  // one written, and its failure is reported under the label and file name of the
  // record write it belongs to. A failing read or size writes the gathered
  // records first, so that their failure comes first, as it would have.
  void write(int slot, std::int32_t record_number, std::span<const std::uint8_t> record);
  // Writes out the gathered records under the error policy.
  void settle();
  std::uint64_t size(int slot);
  // Size / 8 rounded to the nearest whole number (half to even), as a 16-bit count.
  std::int16_t entry_count(int slot);
  bool is_open(int slot) const { return file_slots_.is_open(slot); }
  void close(int slot) {
    settle();
    file_slots_.close(slot);
  }
  void close_all() {
    settle();
    file_slots_.close_all();
  }

  // Whole-file operations on full paths.
  void copy(const std::string& source, const std::string& target);
  void rename(const std::string& from, const std::string& to);
  // Creates or truncates a text file and writes the bytes.
  void write_text_file(const std::string& path, std::string_view text);

  // The two routines that ignore every failure.
  void delete_by_pattern(const std::string& pattern);
  void make_directory(const std::string& path);

 private:
  // After a failure under the policy: false when the trap is off (the operation
  // is passed over); true after the pause before trying a held file again;
  // otherwise the failure goes on to the trap.
  bool wait_before_retry(const Failure& failure, int& pauses, std::string_view file);
  // After a long wait for a held file: OK tries again, Cancel ends the call.
  void ask_about_held_file(std::string_view file);
  void remember_length(int slot, int record_length);

  // The records gathered by write: records run_first_ .. run_next_ - 1 of run_slot_
  // (0: none), end to end, and the label and file name they were written under.
  struct GatheredRun {
    int slot = 0;
    std::int32_t first = 0, next = 0;
    Bytes records;
    std::string label, file_name;
  };
  static constexpr std::size_t kRunLimit = std::size_t{256} * 1024;
  bool extends_run(int slot, std::int32_t record_number) const;

  StagedFileSystem staged_files_;
  FileSlots file_slots_;
  GatheredRun run_;
  TrapMode trap_ = TrapMode::kOff;  // failures before the initialisation are ignored
  bool lock_wait_ = true;
  // The record length each slot was last opened with, so that a read of a slot
  // whose opening failed with the trap off still gives a whole record of zeros.
  std::array<int, FileSlots::kSlots + 1> requested_length_{};
};

}  // namespace tq
