#pragma once
// Employee and payee records for the payroll tests: every byte set, text fields
// with letters, the bytes the close must not touch with values no text would hold,
// and well-formed amounts in the groups.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "records/packed_amount.h"
#include "records/record_layouts.h"

namespace tq::test {

inline void put_amounts(std::vector<std::uint8_t>& record, std::size_t offset, int count,
                        double first) {
  for (int k = 0; k < count; ++k) {
    const auto bytes = encode_amount(first + 10.25 * k);
    std::copy(bytes.begin(), bytes.end(),
              record.begin() + static_cast<std::ptrdiff_t>(offset + 5 * k));
  }
}

inline std::vector<std::uint8_t> employee_record(int seed,
                                                 const std::string& termination = "      ") {
  std::vector<std::uint8_t> record(employee::kLength);
  for (std::size_t i = 0; i < record.size(); ++i) {
    record[i] = static_cast<std::uint8_t>('A' + (i * 7 + static_cast<std::size_t>(seed)) % 26);
  }
  std::copy(termination.begin(), termination.end(), record.begin() + employee::kTerminationDate);
  // The single amounts are never decoded: a hundredths byte of 200 shows it.
  for (std::size_t single :
       {employee::kCurrentSingle, employee::kQuarterSingle, employee::kYearSingle}) {
    const std::uint8_t bytes[] = {0x12, 0x34, 0x56, static_cast<std::uint8_t>(seed), 200};
    std::copy(std::begin(bytes), std::end(bytes),
              record.begin() + static_cast<std::ptrdiff_t>(single));
  }
  for (std::size_t i = 175; i < 178; ++i) record[i] = static_cast<std::uint8_t>(0xF0 + i - 175);
  for (std::size_t i = 322; i < 332; ++i) record[i] = static_cast<std::uint8_t>(0xE0 + i - 322);
  put_amounts(record, employee::kCurrent, 9, 100.0 * seed + 1.01);
  put_amounts(record, employee::kQuarter, 9, -200.0 * seed - 2.02);
  put_amounts(record, employee::kYear, 9, 3000.0 * seed + 3.03);
  return record;
}

inline std::vector<std::uint8_t> payee_record(int seed) {
  std::vector<std::uint8_t> record(payee::kLength);
  for (std::size_t i = 0; i < record.size(); ++i) {
    record[i] = static_cast<std::uint8_t>('a' + (i * 5 + static_cast<std::size_t>(seed)) % 26);
  }
  for (std::size_t i = 124; i < 130; ++i) record[i] = static_cast<std::uint8_t>(0xC0 + i - 124);
  record[154] = 0xFE;
  put_amounts(record, payee::kCurrent, 10, 50.0 * seed + 0.5);
  put_amounts(record, payee::kYear, 10, -700.0 * seed - 0.07);
  return record;
}

}  // namespace tq::test
