/*
 * Looks through the client's files for damage that would spoil a close and refuses the close when
 * it finds some. One entry point checks the structure of the files: sizes, counts, index entries
 * and journal amounts. It gathers every finding as a sentence before it refuses. The other works
 * out, from the files and the counts in the context, whether an amount would outgrow its packed
 * field, and refuses on the first such amount. Both read through the same helpers, which overwrite
 * ctx.current_file_name, so each entry point saves that name and puts it back before it refuses or
 * returns.
 */
#include "close/damaged_books.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "context/data_files.h"
#include "context/refusal.h"
#include "ledger/amounts_to_store.h"
#include "ledger/chart_of_accounts.h"
#include "ledger/ledger_close.h"
#include "payroll/employee_file.h"
#include "payroll/payee_file.h"
#include "platform/ascii.h"
#include "records/account_record.h"
#include "records/cash_flow_record.h"
#include "records/client_record.h"
#include "records/employee_record.h"
#include "records/fields.h"
#include "records/index_entry.h"
#include "records/journal_control.h"
#include "records/journal_line.h"
#include "records/numbers.h"
#include "records/payee_record.h"
#include "records/structure_damage.h"

namespace tq {

namespace {

constexpr const char* kCrLf = "\r\n";

// An index and the record file its entries point into.
struct IndexedFile {
  std::string_view index;
  std::string_view records;
  std::size_t record_length;
  // Passed on to records_in_use, so that a chart or cash flow record marked deleted need not count
  // as one that misses its index. The employee and payee files carry no such mark.
  bool deletion_marked;  // its records are marked deleted by their description
};

// In the order the close rolls them.
constexpr IndexedFile kIndexedFiles[] = {
    {kAccountIndexFile, kAccountsFile, account::kLength, true},
    {kCashFlowIndexFile, kCashFlowFile, cash_flow::kLength, true},
    {employee_files::kIndex, employee_files::kRecords, employee::kLength, false},
    {payee_files::kIndex, payee_files::kRecords, payee::kLength, false},
};

// A file as the operator knows it: "\GLCOA." is GLCOA, "\PAYEE.idx" PAYEE.IDX.
std::string shown_name(std::string_view fixed_name) {
  // The first character, the path separator, is dropped unseen, so the name passed in must not be
  // empty.
  std::string name = ascii_upper(fixed_name.substr(1));
  if (name.ends_with('.')) name.pop_back();
  return name;
}

// What the check sees of a file. A folder in its place counts as missing here:
// the close's look at the files it writes refuses it.
struct Seen {
  // A missing file and an empty one both have size 0; present is what tells them apart.
  bool present = false;
  std::uint64_t size = 0;
  Bytes bytes;  // the start of the file, as much as was asked for

  // Gives judge_companion nothing for a missing file and 0 for an empty one, so that the two can
  // be judged and worded differently.
  std::optional<std::uint64_t> size_if_present() const {
    return present ? std::optional(size) : std::nullopt;
  }
};

// Asks only for the file's attributes and opens nothing, so bytes stays empty until read_start
// fills it.
Seen look_at(CloseContext& ctx, std::string_view fixed_name) {
  Seen seen;
  const auto found = ctx.fs().attributes(ctx.client_file(fixed_name));
  if (found && !found->directory) {
    seen.present = true;
    seen.size = found->size;
  }
  return seen;
}

// Reads the first `most` bytes of a file seen to be there (never creating it). The
// reading runs under the error policy: a file held elsewhere is waited for, and a
// failure is reported by the error trap, naming the file.
Seen read_start(CloseContext& ctx, std::string_view fixed_name, Seen seen, std::uint64_t most) {
  // A missing file comes back as it was seen, with no bytes, so callers can go on to count zero
  // whole records without a test of their own.
  if (!seen.present || most == 0) return seen;
  const std::string path = ctx.client_file(fixed_name);
  // Set before the attempt so that a failure in it names this file. It is not put back here; the
  // two entry points do that.
  ctx.current_file_name = path;
  ctx.attempt([&] {
    auto file = ctx.fs().open(path, Access::kRead, Share::kExclusive, Creation::kOpenExisting);
    // The size is taken again from the open file, since it may have changed after look_at. A file
    // shorter than the length asked for gives fewer bytes, and callers must pad or count by
    // bytes.size(). Because assign sets the whole buffer afresh, the step can be run again.
    seen.size = file->size();
    seen.bytes.assign(static_cast<std::size_t>(std::min(seen.size, most)), 0);
    file->read(0, seen.bytes);
  });
  return seen;
}

// The records of a file that are in use, reading it only when it holds any.
std::int64_t in_use(CloseContext& ctx, std::string_view fixed_name, const Seen& seen,
                    std::size_t record_length, bool deletion_marked) {
  // A file without one whole record is not opened at all, so it cannot make the check wait or
  // fail.
  if (records_held(seen.size, record_length) == 0) return 0;
  const Seen all = read_start(ctx, fixed_name, seen, seen.size);
  return records_in_use(all.bytes, record_length, deletion_marked);
}

// "1 line", "22 lines".
std::string counted(std::int64_t count, std::string_view thing) {
  return fmt::format("{} {}{}", count, thing, count == 1 ? "" : "s");
}

// Call it only for an amount already found damaged: whatever is not NaN is worded as infinite.
std::string no_number(double amount) {
  return std::isnan(amount) ? "is not a number" : "is infinite";
}

// "is missing", "is empty", "holds no whole entry (5 of its 8 bytes)".
std::string how_absent(CompanionDamage damage, std::uint64_t size, std::size_t entry_length,
                       std::string_view entry) {
  // Expects a file that is missing or shorter than one entry. The order of the tests matters,
  // because a missing file also has size 0 and would otherwise be called empty.
  if (damage == CompanionDamage::kMissing) return "is missing";
  if (size == 0) return "is empty";
  return fmt::format("holds no whole {} ({} of its {} bytes)", entry, size, entry_length);
}

// Every damage found, each as one sentence, in the order the close would meet it.
using Findings = std::vector<std::string>;

// The close reads the client file's first two records and writes the first back.
void check_client_file(CloseContext& ctx, Findings& findings) {
  const Seen client = look_at(ctx, kClientFile);
  const std::int64_t cut = cut_record(client.size, client1::kLength);
  // Only a cut in record 1 or 2 is a finding, since the close reads no further. The remainder of
  // the size by the record length is what the cut record still holds: a file 10 bytes longer than
  // one record gives record 2 with 10 bytes.
  if (cut < 1 || cut > 2) return;
  findings.push_back(fmt::format("{} is cut short: its record {} holds {} of its {} bytes.",
                                 shown_name(kClientFile), cut, client.size % client1::kLength,
                                 client1::kLength));
}

void check_journal(CloseContext& ctx, Findings& findings) {
  const std::string control_name = shown_name(kControlFile);
  const std::string journal_name = shown_name(kJournalFile);
  const Seen control_file =
      read_start(ctx, kControlFile, look_at(ctx, kControlFile), control::kLength);
  const Seen journal_file = look_at(ctx, kJournalFile);
  // Without a whole control record the journal lines decide. If they make its absence damage, that
  // is the one finding and the check stops, as there is no count to judge. If not, a missing file
  // ends the check and a short one is decoded below.
  if (!control_file.present || control_file.size < control::kLength) {
    const std::int64_t lines =
        in_use(ctx, kJournalFile, journal_file, journal::kLength, /*deletion_marked=*/false);
    const CompanionDamage damage =
        judge_companion(control_file.size_if_present(), control::kLength, lines);
    if (damage != CompanionDamage::kNone) {
      findings.push_back(fmt::format(
          "{} {}, while {} holds {}.", control_name,
          how_absent(damage, control_file.size, control::kLength, "control record"), journal_name,
          counted(records_held(journal_file.size, journal::kLength), "line")));
      return;
    }
    if (!control_file.present) return;
  }
  Bytes record = control_file.bytes;
  record.resize(control::kLength, 0);  // a short control record reads as zeros beyond its end
  const JournalControl control = control::decode(record);
  if (amount_damaged(control.balance)) {
    findings.push_back(
        fmt::format("The journal balance in {} {}.", control_name, no_number(control.balance)));
  }
  const std::int64_t held = records_held(journal_file.size, journal::kLength);
  switch (judge_journal_count(control.entry_count, held)) {
    case CountDamage::kNone:
      break;
    case CountDamage::kNegative:
      // A negative count stops the check here; it must not reach the cast to an unsigned length
      // further down, where it would become a huge number.
      findings.push_back(fmt::format("The journal entry count in {} is {}, below zero.",
                                     control_name, control.entry_count));
      return;
    case CountDamage::kPastEnd: {
      std::string holds = journal_file.present
                              ? fmt::format("{} holds {}", journal_name, counted(held, "line"))
                              : fmt::format("there is no {}", journal_name);
      if (const std::uint64_t rest = journal_file.size % journal::kLength; rest != 0) {
        holds += fmt::format(" and {} bytes of line {}", rest, held + 1);
      }
      findings.push_back(fmt::format("{} counts {}, while {}.", control_name,
                                     counted(control.entry_count, "line"), holds));
      // The check goes on after this finding, so the amounts of the lines that do exist are still
      // looked at.
      break;
    }
  }
  if (control.entry_count <= 0) return;
  // Only the lines the control record counts are the journal.
  const Seen counted_lines =
      read_start(ctx, kJournalFile, journal_file,
                 static_cast<std::uint64_t>(control.entry_count) * journal::kLength);
  // The division drops a partial last line, and a missing journal gives 0 lines, so each subspan
  // below lies within the bytes read.
  const std::size_t lines = counted_lines.bytes.size() / journal::kLength;
  for (std::size_t line = 1; line <= lines; ++line) {
    const auto at = std::span<const std::uint8_t>(counted_lines.bytes)
                        .subspan((line - 1) * journal::kLength, journal::kLength);
    const double amount = get_f64(at, journal::kAmount.offset);
    if (amount_damaged(amount)) {
      findings.push_back(
          fmt::format("The amount of line {} of {} {}.", line, journal_name, no_number(amount)));
    }
  }
}

void check_index(CloseContext& ctx, const IndexedFile& indexed, Findings& findings) {
  const std::string index_name = shown_name(indexed.index);
  const std::string records_name = shown_name(indexed.records);
  const Seen records = look_at(ctx, indexed.records);
  const std::int64_t held = records_held(records.size, indexed.record_length);
  // Kept so that an entry naming the partial last record can be told from one that points beyond
  // the file altogether.
  const std::int64_t cut = cut_record(records.size, indexed.record_length);
  // The entries the close takes: the index length / 8, rounded half to even; a
  // last entry cut short reads as zeros beyond the end. An index longer than a
  // 16-bit count the close reports itself when it counts the entries.
  const Seen index_file = look_at(ctx, indexed.index);
  // An index shorter than one entry is judged by the records in use, although the message counts
  // every whole record. When this is no damage, a short index that is present is still read below.
  if (!index_file.present || index_file.size < index_entry::kLength) {
    const std::int64_t live =
        in_use(ctx, indexed.records, records, indexed.record_length, indexed.deletion_marked);
    const CompanionDamage damage =
        judge_companion(index_file.size_if_present(), index_entry::kLength, live);
    if (damage != CompanionDamage::kNone) {
      findings.push_back(
          fmt::format("{} {}, while {} holds {}.", index_name,
                      how_absent(damage, index_file.size, index_entry::kLength, "entry"),
                      records_name, counted(held, "record")));
      return;
    }
    if (!index_file.present) return;
  }
  // At 8 bytes an entry, 20 bytes are 2.5 entries and give 2, while 28 bytes are 3.5 and give 4.
  // The cap at INT16_MAX bounds what is read from an overlong index.
  const auto count = static_cast<std::size_t>(
      std::min(round_half_even(static_cast<double>(index_file.size) / index_entry::kLength),
               static_cast<double>(INT16_MAX)));
  Seen index = read_start(ctx, indexed.index, index_file, count * index_entry::kLength);
  Bytes& entries = index.bytes;
  // Brings the buffer to exactly count entries: 28 bytes read for 4 entries grow to 32 with zeros,
  // so the last subspan in the loop stays in range.
  entries.resize(count * index_entry::kLength, 0);
  std::vector<std::int16_t> numbers;
  for (std::size_t i = 0; i < count; ++i) {
    numbers.push_back(get_i16(std::span<const std::uint8_t>(entries).subspan(
                                  i * index_entry::kLength, index_entry::kLength),
                              index_entry::kRecordNumber.offset));
  }
  // The judgements are matched to numbers by position, so numbers must keep the order of the
  // index. Messages count entries from 1.
  const std::vector<EntryJudgement> judged = judge_index_entries(numbers, held);
  for (std::size_t i = 0; i < judged.size(); ++i) {
    const std::size_t entry = i + 1;
    switch (judged[i].damage) {
      case EntryDamage::kNone:
        break;
      case EntryDamage::kNegative:
        findings.push_back(
            fmt::format("Entry {} of {} names record {} of {}, below its first record.", entry,
                        index_name, numbers[i], records_name));
        break;
      case EntryDamage::kPastEnd:
        // With 12 whole records and a partial one after them, an entry naming record 13 is
        // reported as cut short and one naming 14 as past the end.
        if (numbers[i] == cut) {
          findings.push_back(
              fmt::format("Entry {} of {} names record {} of {}, which is cut short ({} of its "
                          "{} bytes).",
                          entry, index_name, numbers[i], records_name,
                          records.size % indexed.record_length, indexed.record_length));
        } else {
          findings.push_back(fmt::format("Entry {} of {} names record {}, past the end of {} ({}).",
                                         entry, index_name, numbers[i], records_name,
                                         counted(held, "record")));
        }
        break;
      case EntryDamage::kDuplicate:
        findings.push_back(fmt::format("Entries {} and {} of {} both name record {} of {}.",
                                       judged[i].earlier_entry, entry, index_name, numbers[i],
                                       records_name));
        break;
    }
  }
}

// Needs at least one finding, because front() is taken unconditionally. The operator sees the
// first one and the number of the others, so 4 findings show one sentence and "3 more"; a
// check-only run also keeps the full list in its notes.
[[noreturn]] void refuse(CloseContext& ctx, const Findings& findings) {
  if (ctx.check_only) ctx.check_notes.damage = findings;
  std::string found = findings.front();
  if (findings.size() > 1) {
    found += kCrLf + fmt::format("({} more found besides; tqdata dump marks them all.)",
                                 findings.size() - 1);
  }
  refuse_close(
      ctx,
      refusal_text("The books of this client are damaged", found,
                   "Nothing has been changed. Repair the books before you close this client."),
      Refusal::kDamagedBooks);
}

// What the ledger close will store, as the files hold it now.
LedgerToClose ledger_to_close(CloseContext& ctx) {
  LedgerToClose ledger;
  ledger.terms = roll_terms(ctx);
  ledger.calendar = adjustment_calendar(ctx);
  ledger.capital_account = fixed_width(ctx.client.capital_account, 6);
  ledger.first_income_account = ctx.client.first_income_account;

  // A negative count is taken as 0 before the cast, which would otherwise turn it into an enormous
  // size.
  const auto entries = static_cast<std::size_t>(std::max<int>(ctx.control.account_index_count, 0));
  const Seen index = read_start(ctx, kAccountIndexFile, look_at(ctx, kAccountIndexFile),
                                entries * index_entry::kLength);
  const Seen chart = look_at(ctx, kAccountsFile);
  ledger.chart = read_start(ctx, kAccountsFile, chart, chart.size).bytes;
  for (std::size_t i = 0; i < entries; ++i) {
    // The offset is held to the bytes read, because the count may exceed what the index holds:
    // with 20 bytes, entry 3 starts at 16 and has 4 bytes left, while entry 4 would start at 24
    // and gets an empty span.
    const Bytes entry =
        record_copy(std::span<const std::uint8_t>(index.bytes)
                        .subspan(std::min(index.bytes.size(), i * index_entry::kLength)),
                    index_entry::kLength);
    const IndexEntry decoded = index_entry::decode(entry);
    ledger.index.push_back({decoded.key, decoded.record_number});
  }

  const auto lines = static_cast<std::size_t>(std::max<int>(ctx.control.journal_entry_count, 0));
  const Seen journal =
      read_start(ctx, kJournalFile, look_at(ctx, kJournalFile), lines * journal::kLength);
  for (std::size_t r = 1; r <= lines; ++r) {
    const JournalLine line = journal::decode(
        record_copy(std::span<const std::uint8_t>(journal.bytes)
                        .subspan(std::min(journal.bytes.size(), (r - 1) * journal::kLength)),
                    journal::kLength));
    if (!taken_into_journal_list(line)) continue;
    ledger.journal_list.push_back({{line.code, line.account, static_cast<std::int16_t>(r)}, line});
  }
  return ledger;
}

std::string too_large(const AmountTooLarge& found) {
  const std::string account = trim_right(found.account);
  constexpr const char* kHeld =
      "past what its packed amounts hold (whole units from -2,147,483,648 to 2,147,483,647)";
  // Line number 0 stands for growth that no single journal line causes, so only the account is
  // named.
  if (found.journal_line == 0) {
    return fmt::format("The amounts of account {} (record {} of GLCOA) would grow {}.", account,
                       found.record_number, kHeld);
  }
  return fmt::format("Line {} of GLTRAN ({}) would take account {} (record {} of GLCOA) {}.",
                     found.journal_line, trim_right(found.code), account, found.record_number,
                     kHeld);
}

}  // namespace

void refuse_amounts_too_large(CloseContext& ctx) {
  if (ctx.demo()) return;
  const std::string saved_name = ctx.current_file_name;
  // read_start opens files for exclusive use, so those the close holds open must be closed first.
  // run_steps opens the data files again once staging has begun.
  ctx.close_all();
  const std::optional<AmountTooLarge> found = first_amount_too_large(ledger_to_close(ctx));
  // Put back before the refusal, so that refuse runs with the name the caller had set. A failure
  // thrown while reading skips this line and keeps the name of the file being read.
  ctx.current_file_name = saved_name;
  if (found) refuse(ctx, {too_large(*found)});
}

void refuse_damaged_books(CloseContext& ctx) {
  // A failure while looking names the file looked at; afterwards the name is what
  // it was, so that nothing later is reported differently.
  const std::string saved_name = ctx.current_file_name;
  Findings findings;
  check_client_file(ctx, findings);
  check_journal(ctx, findings);
  // The checks add to one list and none of them refuses by itself, so a damaged journal does not
  // hide a damaged index.
  for (const IndexedFile& indexed : kIndexedFiles) check_index(ctx, indexed, findings);
  ctx.current_file_name = saved_name;
  if (!findings.empty()) refuse(ctx, findings);
}

}  // namespace tq
