#pragma once
// Employee and payee records for the payroll tests: every byte set, text fields
// with letters, the bytes the close must not touch with values no text would hold,
// and well-formed amounts in the groups.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "records/employee_record.h"
#include "records/fields.h"
#include "records/packed_amount.h"
#include "records/payee_record.h"

namespace tq::test {

// Amounts first, first + 10.25, ... over the whole group.
inline void put_sample_amounts(std::vector<std::uint8_t>& record, PackedField group, double first) {
  std::vector<double> amounts(group.count);
  for (std::size_t k = 0; k < amounts.size(); ++k)
    amounts[k] = first + 10.25 * static_cast<double>(k);
  put_amounts(record, group, amounts);
}

inline std::vector<std::uint8_t> employee_record(int seed,
                                                 const std::string& termination = "      ") {
  std::vector<std::uint8_t> record(employee::kLength);
  for (std::size_t i = 0; i < record.size(); ++i) {
    record[i] = static_cast<std::uint8_t>('A' + (i * 7 + static_cast<std::size_t>(seed)) % 26);
  }
  std::copy(termination.begin(), termination.end(),
            record.begin() + static_cast<std::ptrdiff_t>(employee::kTerminationDate.offset));
  // The single amounts are never decoded: a hundredths byte of 200 shows it.
  for (PackedField single :
       {employee::kCurrentSingle, employee::kQuarterSingle, employee::kYearSingle}) {
    const std::uint8_t bytes[] = {0x12, 0x34, 0x56, static_cast<std::uint8_t>(seed), 200};
    put_field_bytes(record, single, bytes);
  }
  for (std::size_t i = 0; i < employee::kPreserved175.width; ++i) {
    record[employee::kPreserved175.offset + i] = static_cast<std::uint8_t>(0xF0 + i);
  }
  for (std::size_t i = 0; i < employee::kPreserved322.width; ++i) {
    record[employee::kPreserved322.offset + i] = static_cast<std::uint8_t>(0xE0 + i);
  }
  put_sample_amounts(record, employee::kCurrent, 100.0 * seed + 1.01);
  put_sample_amounts(record, employee::kQuarter, -200.0 * seed - 2.02);
  put_sample_amounts(record, employee::kYear, 3000.0 * seed + 3.03);
  return record;
}

inline std::vector<std::uint8_t> payee_record(int seed) {
  std::vector<std::uint8_t> record(payee::kLength);
  for (std::size_t i = 0; i < record.size(); ++i) {
    record[i] = static_cast<std::uint8_t>('a' + (i * 5 + static_cast<std::size_t>(seed)) % 26);
  }
  for (std::size_t i = 0; i < payee::kPreserved124.width; ++i) {
    record[payee::kPreserved124.offset + i] = static_cast<std::uint8_t>(0xC0 + i);
  }
  record[payee::kText154.offset] = 0xFE;
  put_sample_amounts(record, payee::kCurrent, 50.0 * seed + 0.5);
  put_sample_amounts(record, payee::kYear, -700.0 * seed - 0.07);
  return record;
}

}  // namespace tq::test
