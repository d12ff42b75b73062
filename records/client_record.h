#pragma once
// The client settings file "CLIENT.": record 1 (the client's dates and name) and
// record 2 (the closing settings), 151 bytes each. Bytes the system gives no
// meaning are carried: encoding takes the record as read and changes only the
// fields of the value.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/fields.h"

namespace tq {

namespace client1 {
inline constexpr std::size_t kLength = 151;
inline constexpr TextField kName{0, 35};
inline constexpr TextField kCarriedText35{35, 35};
inline constexpr TextField kCarriedText70{70, 35};
inline constexpr TextField kFiscalYearEndDate{105, 6};  // MMDDYY
inline constexpr BytesField kUnused111{111, 9};         // written back as read
inline constexpr TextField kProcessingDate{120, 6};     // MMDDYY
inline constexpr Int16Field kFiscalYearEnd{126};        // MMDD as a number
inline constexpr TextField kFirstIncomeAccount{128, 6};
inline constexpr TextField kCarriedAccount134{134, 6};
inline constexpr TextField kCarriedText140{140, 6};
inline constexpr TextField kCarried146{146, 5};
}  // namespace client1

struct ClientRecord1 {
  std::string name;                  // 35 characters
  std::string fiscal_year_end_date;  // MMDDYY
  std::string processing_date;       // MMDDYY
  std::int16_t fiscal_year_end = 0;  // MMDD as a number: 630 for 0630
  std::string first_income_account;  // 6 characters
};

namespace client1 {
// A record of kLength bytes.
ClientRecord1 decode(std::span<const std::uint8_t> record);
// The fiscal year-end as the close reads it, MMDD: one 0 put before a number of
// fewer than four digits (630 gives "0630", 5 gives "05").
std::string fiscal_year_end_text(std::int16_t fiscal_year_end);
// The record as read (zeros where it was shorter) with the value's fields in place.
std::vector<std::uint8_t> encode(const ClientRecord1& value,
                                 std::span<const std::uint8_t> original);
}  // namespace client1

// Record 2: the closing settings. The close never writes it.
namespace client2 {
inline constexpr std::size_t kLength = 151;
inline constexpr BytesField kNotRead0{0, 93};
inline constexpr TextField kYtdDetailCode{93, 1};
inline constexpr TextField kCapitalAccount{94, 6};
inline constexpr TextField kNotUsed100{100, 50};
inline constexpr ByteField kPeriodsPerYear{150};
}  // namespace client2

struct ClientRecord2 {
  std::string ytd_detail_code;        // 1 character
  std::string capital_account;        // 6 characters as stored
  std::uint8_t periods_per_year = 0;  // 13 for a 13-period client
};

namespace client2 {
ClientRecord2 decode(std::span<const std::uint8_t> record);
std::vector<std::uint8_t> encode(const ClientRecord2& value,
                                 std::span<const std::uint8_t> original);
}  // namespace client2

}  // namespace tq
