#pragma once
// The fixed layouts of the client's record files: one table of fields per record
// kind, read like the layout it implements. Steps address fields through these
// names; the record tool dumps records from the same tables.

#include <cstddef>
#include <span>
#include <string_view>

namespace tq {

enum class FieldKind {
  kText,   // fixed-width bytes, blank-padded
  kInt16,  // little-endian two's complement
  kInt32,
  kDouble,  // IEEE 754 binary64, little-endian
  kSingle,  // IEEE 754 binary32, little-endian
  kPacked,  // `count` packed amounts of 5 bytes
  kBytes,   // bytes the close carries without meaning
  kByte,    // one unsigned byte read as a number
};

struct FieldSpec {
  std::string_view name;
  std::size_t offset;
  std::size_t width;
  FieldKind kind;
  std::size_t count = 1;  // amounts in a packed run
};

struct RecordLayout {
  std::string_view name;
  std::size_t length;
  std::span<const FieldSpec> fields;
};

// Client settings "CLIENT.", record 1.
namespace client1 {
inline constexpr std::size_t kLength = 151;
inline constexpr std::size_t kName = 0;                  // 35
inline constexpr std::size_t kFiscalYearEndDate = 105;   // 6, MMDDYY
inline constexpr std::size_t kUnused111 = 111;           // 9 bytes, written back as read
inline constexpr std::size_t kProcessingDate = 120;      // 6, MMDDYY
inline constexpr std::size_t kFiscalYearEnd = 126;       // int16 MMDD
inline constexpr std::size_t kFirstIncomeAccount = 128;  // 6
}  // namespace client1

// Client settings "CLIENT.", record 2 (closing settings; never written by the close).
namespace client2 {
inline constexpr std::size_t kYtdDetailCode = 93;    // 1
inline constexpr std::size_t kCapitalAccount = 94;   // 6
inline constexpr std::size_t kPeriodsPerYear = 150;  // byte
}  // namespace client2

// Journal control "GLTRAN.CTL", record 1.
namespace control {
inline constexpr std::size_t kLength = 39;
inline constexpr std::size_t kEntryCount = 0;    // int16
inline constexpr std::size_t kBalance = 2;       // double
inline constexpr std::size_t kReportFlags = 10;  // 25
inline constexpr std::size_t kKeptNumber = 35;   // single
}  // namespace control

// Journal "GLTRAN".
namespace journal {
inline constexpr std::size_t kLength = 54;
inline constexpr std::size_t kCode = 0;          // 4
inline constexpr std::size_t kDate = 4;          // 6
inline constexpr std::size_t kReference = 10;    // 5
inline constexpr std::size_t kDescription = 15;  // 25
inline constexpr std::size_t kAccount = 40;      // 6
inline constexpr std::size_t kAmount = 46;       // double
}  // namespace journal

// Check control "CHECK.CTL".
namespace check_control {
inline constexpr std::size_t kLength = 12;
}

// Index entries of "COA.NDX", "CIP.NDX", "EMPLOYEE.IDX", "PAYEE.IDX", "tqgpa.idx".
namespace index_entry {
inline constexpr std::size_t kLength = 8;
inline constexpr std::size_t kKey = 0;           // 6
inline constexpr std::size_t kRecordNumber = 6;  // int16
}  // namespace index_entry

// Chart of accounts "GLCOA.".
namespace account {
inline constexpr std::size_t kLength = 213;
inline constexpr std::size_t kNumber = 0;       // 6
inline constexpr std::size_t kDescription = 6;  // 30
inline constexpr std::size_t kTypeCodes = 36;   // 27
inline constexpr std::size_t kTypeCodesWidth = 27;
inline constexpr std::size_t kCurrent = 63;     // 3 packed
inline constexpr std::size_t kHistory = 78;     // 14 packed
inline constexpr std::size_t kPriorYear = 148;  // 13 packed, carried raw
}  // namespace account

// Cash flow "TQCIP.".
namespace cash_flow {
inline constexpr std::size_t kLength = 146;
inline constexpr std::size_t kNumber = 0;       // 6
inline constexpr std::size_t kDescription = 6;  // 30
inline constexpr std::size_t kTypeCodes = 36;   // 25
inline constexpr std::size_t kTypeCodesWidth = 25;
inline constexpr std::size_t kCurrent = 61;  // 3 packed
inline constexpr std::size_t kHistory = 76;  // 14 packed
}  // namespace cash_flow

// Employees "EMPLOYEE.FIL".
namespace employee {
inline constexpr std::size_t kLength = 332;
inline constexpr std::size_t kTerminationDate = 124;  // 6, MMDDYY
inline constexpr std::size_t kCurrentSingle = 160;    // 1 packed
inline constexpr std::size_t kQuarterSingle = 165;    // 1 packed
inline constexpr std::size_t kYearSingle = 170;       // 1 packed
inline constexpr std::size_t kCurrent = 187;          // 9 packed
inline constexpr std::size_t kQuarter = 232;          // 9 packed
inline constexpr std::size_t kYear = 277;             // 9 packed
}  // namespace employee

// Payees "PAYEE.fil".
namespace payee {
inline constexpr std::size_t kLength = 290;
inline constexpr std::size_t kCurrent = 190;  // 10 packed
inline constexpr std::size_t kYear = 240;     // 10 packed
}  // namespace payee

// Field tables of every record kind, for dumping and comparing records.
const RecordLayout& client_record1_layout();
const RecordLayout& client_record2_layout();
const RecordLayout& control_layout();
const RecordLayout& journal_layout();
const RecordLayout& check_control_layout();
const RecordLayout& index_entry_layout();
const RecordLayout& account_layout();
const RecordLayout& cash_flow_layout();
const RecordLayout& employee_layout();
const RecordLayout& payee_layout();

}  // namespace tq
