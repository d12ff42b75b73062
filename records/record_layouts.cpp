/*
 * Builds one constant table of labelled fields for each record kind and serves it through an
 * accessor function. Each row pairs a label with a codec constant, and the type of that constant
 * picks the FieldSpec constructor, which fixes the kind, offset and width. The accessors hand out
 * a RecordLayout whose span points into these tables rather than copying them, so the tables have
 * to outlive the layouts; at namespace scope they last for the whole run.
 */
#include "records/record_layouts.h"

#include <array>

namespace tq {

namespace {

// The element count is deduced from the rows, so a row can be added without touching a number.
// Bytes without a use, such as "not used 111", still need a row, since a table has to cover its
// record end to end.
constexpr std::array kClient1 = {
    FieldSpec{"client name", client1::kName},
    FieldSpec{"carried text 35", client1::kCarriedText35},
    FieldSpec{"carried text 70", client1::kCarriedText70},
    FieldSpec{"fiscal year-end date", client1::kFiscalYearEndDate},
    FieldSpec{"not used 111", client1::kUnused111},
    FieldSpec{"processing date", client1::kProcessingDate},
    FieldSpec{"fiscal year-end", client1::kFiscalYearEnd},
    FieldSpec{"first income-statement account", client1::kFirstIncomeAccount},
    FieldSpec{"carried account 134", client1::kCarriedAccount134},
    FieldSpec{"carried text 140", client1::kCarriedText140},
    FieldSpec{"carried 146", client1::kCarried146},
};

constexpr std::array kClient2 = {
    FieldSpec{"not read 0", client2::kNotRead0},
    FieldSpec{"YTD detail code", client2::kYtdDetailCode},
    FieldSpec{"capital closing account", client2::kCapitalAccount},
    FieldSpec{"not used 100", client2::kNotUsed100},
    FieldSpec{"periods per year", client2::kPeriodsPerYear},
};

constexpr std::array kControl = {
    FieldSpec{"journal entry count", control::kEntryCount},
    FieldSpec{"journal balance", control::kBalance},
    FieldSpec{"report flags", control::kReportFlags},
    FieldSpec{"kept number", control::kKeptNumber},
};

constexpr std::array kJournal = {
    FieldSpec{"code", journal::kCode},           FieldSpec{"date", journal::kDate},
    FieldSpec{"reference", journal::kReference}, FieldSpec{"description", journal::kDescription},
    FieldSpec{"account", journal::kAccount},     FieldSpec{"amount", journal::kAmount},
};

constexpr std::array kCheckControl = {
    FieldSpec{"number", check_control::kNumber},
    FieldSpec{"text", check_control::kText},
};

constexpr std::array kIndexEntry = {
    FieldSpec{"key", index_entry::kKey},
    FieldSpec{"record number", index_entry::kRecordNumber},
};

constexpr std::array kAccount = {
    FieldSpec{"account number", account::kNumber},
    FieldSpec{"description", account::kDescription},
    FieldSpec{"type codes", account::kTypeCodes},
    FieldSpec{"current amounts", account::kCurrent},
    FieldSpec{"balance history", account::kHistory},
    FieldSpec{"prior-year amounts", account::kPriorYear},
};

// The labels match the first five of the account table, but the rows name the cash-flow constants,
// so a row added for accounts does not appear here by itself.
constexpr std::array kCashFlow = {
    FieldSpec{"account number", cash_flow::kNumber},
    FieldSpec{"description", cash_flow::kDescription},
    FieldSpec{"type codes", cash_flow::kTypeCodes},
    FieldSpec{"current amounts", cash_flow::kCurrent},
    FieldSpec{"balance history", cash_flow::kHistory},
};

constexpr std::array kEmployee = {
    FieldSpec{"key", employee::kKey},
    FieldSpec{"text 6", employee::kText6},
    FieldSpec{"text 36", employee::kText36},
    FieldSpec{"text 66", employee::kText66},
    FieldSpec{"text 96", employee::kText96},
    FieldSpec{"text 98", employee::kText98},
    FieldSpec{"text 107", employee::kText107},
    FieldSpec{"text 116", employee::kText116},
    FieldSpec{"text 118", employee::kText118},
    FieldSpec{"termination date", employee::kTerminationDate},
    FieldSpec{"text 130", employee::kText130},
    FieldSpec{"text 136", employee::kText136},
    FieldSpec{"text 142", employee::kText142},
    FieldSpec{"text 148", employee::kText148},
    FieldSpec{"text 154", employee::kText154},
    FieldSpec{"current single", employee::kCurrentSingle},
    FieldSpec{"quarter-to-date single", employee::kQuarterSingle},
    FieldSpec{"year-to-date single", employee::kYearSingle},
    FieldSpec{"preserved 175", employee::kPreserved175},
    FieldSpec{"text 178", employee::kText178},
    FieldSpec{"text 181", employee::kText181},
    FieldSpec{"text 184", employee::kText184},
    FieldSpec{"current payroll", employee::kCurrent},
    FieldSpec{"quarter-to-date payroll", employee::kQuarter},
    FieldSpec{"year-to-date payroll", employee::kYear},
    FieldSpec{"preserved 322", employee::kPreserved322},
};

// The rows tile the 290 bytes without gap or overlap: text 184 takes bytes 184 to 189, the current
// amounts 190 to 239 and the year-to-date amounts 240 to 289. A packed run is one row with count
// 10 and width 10 * 5 = 50. Widening a field means moving the offset of each field after it, and
// kLength with them.
constexpr std::array kPayee = {
    FieldSpec{"key", payee::kKey},
    FieldSpec{"text 6", payee::kText6},
    FieldSpec{"text 36", payee::kText36},
    FieldSpec{"text 66", payee::kText66},
    FieldSpec{"text 96", payee::kText96},
    FieldSpec{"text 98", payee::kText98},
    FieldSpec{"text 107", payee::kText107},
    FieldSpec{"text 116", payee::kText116},
    FieldSpec{"text 118", payee::kText118},
    FieldSpec{"preserved 124", payee::kPreserved124},
    FieldSpec{"text 130", payee::kText130},
    FieldSpec{"text 136", payee::kText136},
    FieldSpec{"text 142", payee::kText142},
    FieldSpec{"text 148", payee::kText148},
    FieldSpec{"text 154", payee::kText154},
    FieldSpec{"text 155", payee::kText155},
    FieldSpec{"text 160", payee::kText160},
    FieldSpec{"text 166", payee::kText166},
    FieldSpec{"text 172", payee::kText172},
    FieldSpec{"text 178", payee::kText178},
    FieldSpec{"text 184", payee::kText184},
    FieldSpec{"current amounts", payee::kCurrent},
    FieldSpec{"year-to-date amounts", payee::kYear},
};

}  // namespace

// The local static is built on the first call and the same object is returned from then on, so
// callers may keep the reference. The table argument converts to a span that takes its size from
// the array. The label must be a literal or other text that lasts as long as the layout, since
// only a view of it is kept.
#define TQ_LAYOUT(function, label, length, table)           \
  const RecordLayout& function() {                          \
    static const RecordLayout layout{label, length, table}; \
    return layout;                                          \
  }

// The length is the codec's own constant, not a sum over the rows, so a change to either has to
// keep the two in step.
TQ_LAYOUT(client_record1_layout, "client settings", client1::kLength, kClient1)
TQ_LAYOUT(client_record2_layout, "closing settings", client2::kLength, kClient2)
TQ_LAYOUT(control_layout, "journal control", control::kLength, kControl)
TQ_LAYOUT(journal_layout, "journal entry", journal::kLength, kJournal)
TQ_LAYOUT(check_control_layout, "check control", check_control::kLength, kCheckControl)
TQ_LAYOUT(index_entry_layout, "index entry", index_entry::kLength, kIndexEntry)
TQ_LAYOUT(account_layout, "account", account::kLength, kAccount)
TQ_LAYOUT(cash_flow_layout, "cash-flow line", cash_flow::kLength, kCashFlow)
TQ_LAYOUT(employee_layout, "employee", employee::kLength, kEmployee)
TQ_LAYOUT(payee_layout, "payee", payee::kLength, kPayee)

#undef TQ_LAYOUT

}  // namespace tq
