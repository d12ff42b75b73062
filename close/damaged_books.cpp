#include "close/damaged_books.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "context/data_files.h"
#include "context/refusal.h"
#include "payroll/employee_file.h"
#include "payroll/payee_file.h"
#include "platform/ascii.h"
#include "records/account_record.h"
#include "records/cash_flow_record.h"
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
};

// In the order the close rolls them.
constexpr IndexedFile kIndexedFiles[] = {
    {kAccountIndexFile, kAccountsFile, account::kLength},
    {kCashFlowIndexFile, kCashFlowFile, cash_flow::kLength},
    {employee_files::kIndex, employee_files::kRecords, employee::kLength},
    {payee_files::kIndex, payee_files::kRecords, payee::kLength},
};

// A file as the operator knows it: "\GLCOA." is GLCOA, "\PAYEE.idx" PAYEE.IDX.
std::string shown_name(std::string_view fixed_name) {
  std::string name = ascii_upper(fixed_name.substr(1));
  if (name.ends_with('.')) name.pop_back();
  return name;
}

// What the check sees of a file. A folder in its place counts as missing here:
// the close's own opening of it reports it, as it always has.
struct Seen {
  bool present = false;
  std::uint64_t size = 0;
  Bytes bytes;  // the start of the file, as much as was asked for
};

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
  if (!seen.present || most == 0) return seen;
  const std::string path = ctx.client_file(fixed_name);
  ctx.current_file_name = path;
  ctx.attempt([&] {
    auto file = ctx.fs().open(path, Access::kRead, Share::kExclusive, Creation::kOpenExisting);
    seen.size = file->size();
    seen.bytes.assign(static_cast<std::size_t>(std::min(seen.size, most)), 0);
    file->read(0, seen.bytes);
  });
  return seen;
}

// "1 line", "22 lines".
std::string counted(std::int64_t count, std::string_view thing) {
  return fmt::format("{} {}{}", count, thing, count == 1 ? "" : "s");
}

std::string no_number(double amount) {
  return std::isnan(amount) ? "is not a number" : "is infinite";
}

// Every damage found, each as one sentence, in the order the close would meet it.
using Findings = std::vector<std::string>;

void check_journal(CloseContext& ctx, Findings& findings) {
  const std::string control_name = shown_name(kControlFile);
  const std::string journal_name = shown_name(kJournalFile);
  const Seen control_file =
      read_start(ctx, kControlFile, look_at(ctx, kControlFile), control::kLength);
  if (!control_file.present) {
    const Seen journal_file = look_at(ctx, kJournalFile);
    if (companion_missing(false, journal_file.size)) {
      findings.push_back(
          fmt::format("{} is missing, while {} holds {}.", control_name, journal_name,
                      counted(records_held(journal_file.size, journal::kLength), "line")));
    }
    return;
  }
  Bytes record = control_file.bytes;
  record.resize(control::kLength, 0);  // a short control record reads as zeros beyond its end
  const JournalControl control = control::decode(record);
  if (amount_damaged(control.balance)) {
    findings.push_back(
        fmt::format("The journal balance in {} {}.", control_name, no_number(control.balance)));
  }
  if (control.entry_count <= 0) return;
  // Only the lines the control record counts are the journal; lines past the end
  // of the file read as zeros.
  const Seen journal_file =
      read_start(ctx, kJournalFile, look_at(ctx, kJournalFile),
                 static_cast<std::uint64_t>(control.entry_count) * journal::kLength);
  const std::size_t lines = journal_file.bytes.size() / journal::kLength;
  for (std::size_t line = 1; line <= lines; ++line) {
    const auto at = std::span<const std::uint8_t>(journal_file.bytes)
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
  // The entries the close takes: the index length / 8, rounded half to even; a
  // last entry cut short reads as zeros beyond the end. An index longer than a
  // 16-bit count the close reports itself when it counts the entries.
  const Seen index_file = look_at(ctx, indexed.index);
  const auto count = static_cast<std::size_t>(
      std::min(round_half_even(static_cast<double>(index_file.size) / index_entry::kLength),
               static_cast<double>(INT16_MAX)));
  Seen index = read_start(ctx, indexed.index, index_file, count * index_entry::kLength);
  if (!index.present) {
    if (companion_missing(false, records.size)) {
      findings.push_back(fmt::format("{} is missing, while {} holds {}.", index_name, records_name,
                                     counted(held, "record")));
    }
    return;
  }
  Bytes& entries = index.bytes;
  entries.resize(count * index_entry::kLength, 0);
  std::vector<std::int16_t> numbers;
  for (std::size_t i = 0; i < count; ++i) {
    numbers.push_back(get_i16(std::span<const std::uint8_t>(entries).subspan(
                                  i * index_entry::kLength, index_entry::kLength),
                              index_entry::kRecordNumber.offset));
  }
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
        findings.push_back(fmt::format("Entry {} of {} names record {}, past the end of {} ({}).",
                                       entry, index_name, numbers[i], records_name,
                                       counted(held, "record")));
        break;
      case EntryDamage::kDuplicate:
        findings.push_back(fmt::format("Entries {} and {} of {} both name record {} of {}.",
                                       judged[i].earlier_entry, entry, index_name, numbers[i],
                                       records_name));
        break;
    }
  }
}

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

}  // namespace

void refuse_damaged_books(CloseContext& ctx) {
  // A failure while looking names the file looked at; afterwards the name is what
  // it was, so that nothing later is reported differently.
  const std::string saved_name = ctx.current_file_name;
  Findings findings;
  check_journal(ctx, findings);
  for (const IndexedFile& indexed : kIndexedFiles) check_index(ctx, indexed, findings);
  ctx.current_file_name = saved_name;
  if (!findings.empty()) refuse(ctx, findings);
}

}  // namespace tq
