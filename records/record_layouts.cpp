/*
 * Describes the fixed-length records of the client's files as constant field tables and hands each
 * one out through its own accessor, built by a macro. The rows of a table run in file order and
 * leave no gap or overlap: each offset is the previous offset plus the previous width, and the
 * last row ends at the record length. The compiler does not test these sums. A changed width
 * therefore means moving the later rows, the length given to the macro and the matching offset
 * constants in the header together.
 */
#include "records/record_layouts.h"

#include <array>

namespace tq {

namespace {

using K = FieldKind;

// Bytes whose meaning the close does not use still have rows, so the table accounts for the whole
// record: the last row starts at 146 and takes 5 bytes, 151 in all.
constexpr std::array kClient1 = {
    FieldSpec{"client name", 0, 35, K::kText},
    FieldSpec{"carried text 35", 35, 35, K::kText},
    FieldSpec{"carried text 70", 70, 35, K::kText},
    FieldSpec{"fiscal year-end date", 105, 6, K::kText},
    FieldSpec{"not used 111", 111, 9, K::kBytes},
    FieldSpec{"processing date", 120, 6, K::kText},
    FieldSpec{"fiscal year-end", 126, 2, K::kInt16},
    FieldSpec{"first income-statement account", 128, 6, K::kText},
    FieldSpec{"carried account 134", 134, 6, K::kText},
    FieldSpec{"carried text 140", 140, 6, K::kText},
    FieldSpec{"carried 146", 146, 5, K::kText},
};

// The only number is the very last byte, 150. The rows before it must add up to exactly that: 93 +
// 1 + 6 + 50.
constexpr std::array kClient2 = {
    FieldSpec{"not read 0", 0, 93, K::kBytes},
    FieldSpec{"YTD detail code", 93, 1, K::kText},
    FieldSpec{"capital closing account", 94, 6, K::kText},
    FieldSpec{"not used 100", 100, 50, K::kText},
    FieldSpec{"periods per year", 150, 1, K::kByte},
};

// The double starts at byte 2. A plain C++ struct would normally pad it to an aligned address, so
// the explicit offsets are what match the file.
constexpr std::array kControl = {
    FieldSpec{"journal entry count", 0, 2, K::kInt16},
    FieldSpec{"journal balance", 2, 8, K::kDouble},
    FieldSpec{"report flags", 10, 25, K::kText},
    FieldSpec{"kept number", 35, 4, K::kSingle},
};

// 4 + 6 + 5 + 25 + 6 puts the amount at byte 46, again not a multiple of 8.
constexpr std::array kJournal = {
    FieldSpec{"code", 0, 4, K::kText},       FieldSpec{"date", 4, 6, K::kText},
    FieldSpec{"reference", 10, 5, K::kText}, FieldSpec{"description", 15, 25, K::kText},
    FieldSpec{"account", 40, 6, K::kText},   FieldSpec{"amount", 46, 8, K::kDouble},
};

constexpr std::array kCheckControl = {
    FieldSpec{"number", 0, 4, K::kInt32},
    FieldSpec{"text", 4, 8, K::kText},
};

// The record number is a signed 16-bit value, so an entry can point no further than record 32767.
constexpr std::array kIndexEntry = {
    FieldSpec{"key", 0, 6, K::kText},
    FieldSpec{"record number", 6, 2, K::kInt16},
};

// A packed run's width is its count times 5: 3 amounts take 15 bytes, 14 take 70 and 13 take 65.
// Change count and width together.
constexpr std::array kAccount = {
    FieldSpec{"account number", 0, 6, K::kText},
    FieldSpec{"description", 6, 30, K::kText},
    FieldSpec{"type codes", 36, 27, K::kText},
    FieldSpec{"current amounts", 63, 15, K::kPacked, 3},
    FieldSpec{"balance history", 78, 70, K::kPacked, 14},
    FieldSpec{"prior-year amounts", 148, 65, K::kPacked, 13},
};

// Starts like an account, but the type codes are 2 bytes shorter, so both runs begin 2 bytes
// earlier (61 and 76, not 63 and 78). There is no prior-year run, and the record ends at 146.
constexpr std::array kCashFlow = {
    FieldSpec{"account number", 0, 6, K::kText},
    FieldSpec{"description", 6, 30, K::kText},
    FieldSpec{"type codes", 36, 25, K::kText},
    FieldSpec{"current amounts", 61, 15, K::kPacked, 3},
    FieldSpec{"balance history", 76, 70, K::kPacked, 14},
};

// The three payroll runs hold 9 amounts each and follow one another: 187 + 45 = 232, 232 + 45 =
// 277, and 277 + 45 = 322, where the preserved tail begins.
constexpr std::array kEmployee = {
    FieldSpec{"key", 0, 6, K::kText},
    FieldSpec{"text 6", 6, 30, K::kText},
    FieldSpec{"text 36", 36, 30, K::kText},
    FieldSpec{"text 66", 66, 30, K::kText},
    FieldSpec{"text 96", 96, 2, K::kText},
    FieldSpec{"text 98", 98, 9, K::kText},
    FieldSpec{"text 107", 107, 9, K::kText},
    FieldSpec{"text 116", 116, 2, K::kText},
    FieldSpec{"text 118", 118, 6, K::kText},
    FieldSpec{"termination date", 124, 6, K::kText},
    FieldSpec{"text 130", 130, 6, K::kText},
    FieldSpec{"text 136", 136, 6, K::kText},
    FieldSpec{"text 142", 142, 6, K::kText},
    FieldSpec{"text 148", 148, 6, K::kText},
    FieldSpec{"text 154", 154, 6, K::kText},
    FieldSpec{"current single", 160, 5, K::kPacked, 1},
    FieldSpec{"quarter-to-date single", 165, 5, K::kPacked, 1},
    FieldSpec{"year-to-date single", 170, 5, K::kPacked, 1},
    FieldSpec{"preserved 175", 175, 3, K::kBytes},
    FieldSpec{"text 178", 178, 3, K::kText},
    FieldSpec{"text 181", 181, 3, K::kText},
    FieldSpec{"text 184", 184, 3, K::kText},
    FieldSpec{"current payroll", 187, 45, K::kPacked, 9},
    FieldSpec{"quarter-to-date payroll", 232, 45, K::kPacked, 9},
    FieldSpec{"year-to-date payroll", 277, 45, K::kPacked, 9},
    FieldSpec{"preserved 322", 322, 10, K::kBytes},
};

// Matches the employee table up to byte 124, where the termination date gives way to preserved
// bytes. There is no quarter-to-date run: 190 + 50 = 240, and 240 + 50 = 290.
constexpr std::array kPayee = {
    FieldSpec{"key", 0, 6, K::kText},
    FieldSpec{"text 6", 6, 30, K::kText},
    FieldSpec{"text 36", 36, 30, K::kText},
    FieldSpec{"text 66", 66, 30, K::kText},
    FieldSpec{"text 96", 96, 2, K::kText},
    FieldSpec{"text 98", 98, 9, K::kText},
    FieldSpec{"text 107", 107, 9, K::kText},
    FieldSpec{"text 116", 116, 2, K::kText},
    FieldSpec{"text 118", 118, 6, K::kText},
    FieldSpec{"preserved 124", 124, 6, K::kBytes},
    FieldSpec{"text 130", 130, 6, K::kText},
    FieldSpec{"text 136", 136, 6, K::kText},
    FieldSpec{"text 142", 142, 6, K::kText},
    FieldSpec{"text 148", 148, 6, K::kText},
    FieldSpec{"text 154", 154, 1, K::kText},
    FieldSpec{"text 155", 155, 5, K::kText},
    FieldSpec{"text 160", 160, 6, K::kText},
    FieldSpec{"text 166", 166, 6, K::kText},
    FieldSpec{"text 172", 172, 6, K::kText},
    FieldSpec{"text 178", 178, 6, K::kText},
    FieldSpec{"text 184", 184, 6, K::kText},
    FieldSpec{"current amounts", 190, 50, K::kPacked, 10},
    FieldSpec{"year-to-date amounts", 240, 50, K::kPacked, 10},
};

}  // namespace

// The layout is built on the first call and lives until the program ends, so callers may keep the
// reference. It only views the table, which must therefore have static storage, as the constexpr
// arrays above do.
#define TQ_LAYOUT(function, label, length, table)           \
  const RecordLayout& function() {                          \
    static const RecordLayout layout{label, length, table}; \
    return layout;                                          \
  }

TQ_LAYOUT(client_record1_layout, "client settings", 151, kClient1)
TQ_LAYOUT(client_record2_layout, "closing settings", 151, kClient2)
TQ_LAYOUT(control_layout, "journal control", 39, kControl)
TQ_LAYOUT(journal_layout, "journal entry", 54, kJournal)
TQ_LAYOUT(check_control_layout, "check control", 12, kCheckControl)
TQ_LAYOUT(index_entry_layout, "index entry", 8, kIndexEntry)
TQ_LAYOUT(account_layout, "account", 213, kAccount)
TQ_LAYOUT(cash_flow_layout, "cash-flow line", 146, kCashFlow)
TQ_LAYOUT(employee_layout, "employee", 332, kEmployee)
TQ_LAYOUT(payee_layout, "payee", 290, kPayee)

#undef TQ_LAYOUT

}  // namespace tq
