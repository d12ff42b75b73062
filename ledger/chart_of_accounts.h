#pragma once
// The chart of accounts "GLCOA." (213-byte records, slot 5) and its index "COA.NDX"
// (8-byte entries, slot 6): READCOA, WRITECOA and the record store, on the close's
// one working copy. The close never adds, removes or reorders records and never
// writes the index.

#include <cstdint>
#include <span>
#include <string>

#include "context/close_context.h"
#include "context/data_files.h"
#include "records/account_record.h"

namespace tq {

struct AccountIndexEntry {
  std::string account;             // 6 characters as stored
  std::int16_t record_number = 0;  // 0: no record
};

// Index entry `position` (from 1) of slot 6; past the end it reads as zero bytes.
AccountIndexEntry read_account_index(CloseContext& ctx, std::int32_t position);

// 12 or 13: the periods per year the record layer decodes and encodes.
int periods_per_year(const CloseContext& ctx);
// The period being closed, 1..N (the initialisation derives it in that range).
int period_being_closed(const CloseContext& ctx);

// READCOA: reads record r into the working copy. Its texts are always taken; the
// amounts, the prior-year bytes and the history only for an R-marked account (the
// amounts of the working copy are otherwise left as they were). Remembers r as the
// capital account's record when index_account is the capital closing account.
// Returns whether the account is R-marked. Record 0 is a failure (63).
bool read_coa(CloseContext& ctx, std::int32_t record_number, const std::string& index_account);

// WRITECOA: history entries 1..N+1 (and a zero amount for 12 periods) and zero
// current amounts, through the record store.
void write_coa(CloseContext& ctx);

// The record store: places the prepared current-amount (15 bytes) and history
// (70 bytes) fields and the working copy's texts and prior-year bytes into the
// record as read, and writes it back, for an R-marked account outside demo mode.
void store_account_record(CloseContext& ctx, std::span<const std::uint8_t> current_amounts,
                          std::span<const std::uint8_t> history);

// The packed bytes of a run of amounts (zero amounts after the last one given)
// through the error policy: with the trap off a run with an amount that cannot be
// stored becomes zero bytes.
Bytes encode_amounts(CloseContext& ctx, std::span<const double> amounts, PackedField field);

}  // namespace tq
