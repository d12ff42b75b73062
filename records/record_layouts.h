#pragma once
// The field tables of the client's record files, one per record kind, for dumping
// and comparing records. They are made from the field constants of each record's
// codec (client_record.h, journal_line.h ...), so a table and its codec cannot
// disagree.

#include <cstddef>
#include <span>
#include <string_view>

#include "records/account_record.h"
#include "records/cash_flow_record.h"
#include "records/check_control.h"
#include "records/client_record.h"
#include "records/employee_record.h"
#include "records/fields.h"
#include "records/index_entry.h"
#include "records/journal_control.h"
#include "records/journal_line.h"
#include "records/packed_amount.h"
#include "records/payee_record.h"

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
  constexpr FieldSpec(std::string_view name, TextField f)
      : name(name), offset(f.offset), width(f.width), kind(FieldKind::kText) {}
  constexpr FieldSpec(std::string_view name, BytesField f)
      : name(name), offset(f.offset), width(f.width), kind(FieldKind::kBytes) {}
  constexpr FieldSpec(std::string_view name, Int16Field f)
      : name(name), offset(f.offset), width(f.width), kind(FieldKind::kInt16) {}
  constexpr FieldSpec(std::string_view name, Int32Field f)
      : name(name), offset(f.offset), width(f.width), kind(FieldKind::kInt32) {}
  constexpr FieldSpec(std::string_view name, DoubleField f)
      : name(name), offset(f.offset), width(f.width), kind(FieldKind::kDouble) {}
  constexpr FieldSpec(std::string_view name, SingleField f)
      : name(name), offset(f.offset), width(f.width), kind(FieldKind::kSingle) {}
  constexpr FieldSpec(std::string_view name, ByteField f)
      : name(name), offset(f.offset), width(f.width), kind(FieldKind::kByte) {}
  constexpr FieldSpec(std::string_view name, PackedField f)
      : name(name), offset(f.offset), width(f.width), kind(FieldKind::kPacked), count(f.count) {}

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

// Field tables of every record kind; each table covers its record end to end.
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
