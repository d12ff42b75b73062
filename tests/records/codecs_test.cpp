/*
 * Checks the record codecs and the layout tables that describe their fields. Patterned records are
 * decoded and encoded again, with valid amounts written over the pattern where a codec needs them,
 * and the bytes compared. Some encoders also take a base record, which supplies the bytes that the
 * decoded value does not hold; the others build the record from the value alone. The remaining
 * tests cover padding, cutting, short records and amounts too large to store.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "records/record_layouts.h"

namespace tq {
namespace {

using Record = std::vector<std::uint8_t>;

// A record of `length` bytes none of which a codec writes on its own: letters,
// NULs and bytes above 127.
Record patterned(std::size_t length, unsigned seed) {
  Record record(length);
  for (std::size_t i = 0; i < length; ++i) {
    // 37 leaves 1 when divided by 3, so every third byte is 0xC9 and the rest are letters that
    // move on with the index. Seed 7 starts H, I, 0xC9.
    record[i] = static_cast<std::uint8_t>((i * 37 + seed) % 3 == 0 ? 0xC9 : 'A' + (i + seed) % 26);
  }
  return record;
}

TEST(RecordLayouts, EachTableCoversItsRecordEndToEndInOrder) {
  for (const RecordLayout* layout :
       {&client_record1_layout(), &client_record2_layout(), &control_layout(), &journal_layout(),
        &check_control_layout(), &index_entry_layout(), &account_layout(), &cash_flow_layout(),
        &employee_layout(), &payee_layout()}) {
    SCOPED_TRACE(std::string(layout->name));
    // The offset at which the coming field must start. Comparing for equality catches a gap as
    // well as an overlap, and the check after the loop does the same for the end of the record.
    std::size_t next = 0;
    for (const FieldSpec& field : layout->fields) {
      EXPECT_EQ(field.offset, next) << field.name;
      // A packed field is a run of `count` amounts of equal size, so its width has to agree with
      // its count.
      if (field.kind == FieldKind::kPacked) {
        EXPECT_EQ(field.width, field.count * kPackedSize) << field.name;
      }
      // Counted from the field's own offset, so one misplaced field does not put every later
      // expectation out.
      next = field.offset + field.width;
    }
    EXPECT_EQ(next, layout->length);
  }
}

// Decoding a record and encoding the value again gives the record back, byte for
// byte, where the record holds well-formed amounts; the bytes a codec does not own
// come from the record it is given.
TEST(RecordCodecs, DecodeThenEncodeGivesTheRecordBack) {
  struct Case {
    const char* kind;
    std::size_t length;
    // Codecs that need a base record are given the very record they decoded, so the bytes they do
    // not own should come back unchanged.
    std::function<Record(const Record&)> round_trip;
    std::function<void(Record&)> make_well_formed;  // amounts a double holds exactly
  };
  // Builds a step that fills a whole packed field with falling values: from 10.5 they run 10.5,
  // -1.75, -14 and so on. No two are alike, so an amount stored in another's place would show. The
  // field and first value are captured by copy because the step runs after this call has returned.
  const auto amounts = [](PackedField field, double first) {
    return [=](Record& record) {
      std::vector<double> values(field.count);
      for (std::size_t k = 0; k < values.size(); ++k)
        values[k] = first - 12.25 * static_cast<double>(k);
      put_amounts(record, field, values);
    };
  };
  // Chains several steps into one. The list is copied into the result, since the temporary list
  // passed in is gone by the time the step runs.
  const auto all = [](const std::vector<std::function<void(Record&)>>& steps) {
    return [=](Record& record) {
      for (const auto& step : steps) step(record);
    };
  };
  const auto nothing = [](Record&) {};
  const std::vector<Case> cases = {
      {"client record 1", client1::kLength,
       [](const Record& r) { return client1::encode(client1::decode(r), r); }, nothing},
      {"client record 2", client2::kLength,
       [](const Record& r) { return client2::encode(client2::decode(r), r); }, nothing},
      {"journal control", control::kLength,
       [](const Record& r) { return control::encode(control::decode(r)); },
       [](Record& r) {
         put_f64(r, control::kBalance, -12.5);
         put_f32(r, control::kKeptNumber, 41.0f);
       }},
      {"journal line", journal::kLength,
       [](const Record& r) { return journal::encode(journal::decode(r)); },
       [](Record& r) { put_f64(r, journal::kAmount, 1234.56); }},
      {"check control", check_control::kLength,
       [](const Record& r) { return check_control::encode(check_control::decode(r)); }, nothing},
      {"index entry", index_entry::kLength,
       [](const Record& r) { return index_entry::encode(index_entry::decode(r)); }, nothing},
      {"account", account::kLength,
       [](const Record& r) { return account::encode(account::decode(r)); },
       all({amounts(account::kCurrent, 10.5), amounts(account::kHistory, -700.75)})},
      {"cash-flow line", cash_flow::kLength,
       [](const Record& r) { return cash_flow::encode(cash_flow::decode(r)); },
       all({amounts(cash_flow::kCurrent, 3.01), amounts(cash_flow::kHistory, 99.99)})},
      {"employee", employee::kLength,
       [](const Record& r) { return employee::encode(employee::decode(r), r); },
       all({amounts(employee::kCurrent, 1.01), amounts(employee::kQuarter, -2.02),
            amounts(employee::kYear, 3.03)})},
      {"payee", payee::kLength, [](const Record& r) { return payee::encode(payee::decode(r), r); },
       all({amounts(payee::kCurrent, 0.5), amounts(payee::kYear, -0.07)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The pattern comes first and the amounts go over it; in the other order the pattern would
    // destroy them.
    Record record = patterned(c.length, 7);
    c.make_well_formed(record);
    EXPECT_EQ(c.round_trip(record), record);
  }
}

TEST(RecordCodecs, EncodingWithTheRecordAsReadChangesOnlyTheValuesFields) {
  const Record original = patterned(client1::kLength, 3);
  ClientRecord1 value = client1::decode(original);
  value.processing_date = "0131";  // short: blank-padded
  value.fiscal_year_end = 1231;
  const Record encoded = client1::encode(value, original);

  // The expected record is the original with two fields written directly, so a change to any other
  // byte fails the comparison.
  Record expected = original;
  put_text(expected, client1::kProcessingDate, "0131  ");
  put_i16(expected, client1::kFiscalYearEnd, 1231);
  EXPECT_EQ(encoded, expected);
  // A record read short is taken as ending in zeros.
  EXPECT_EQ(client1::encode(value, Record(10, 'x')).size(), client1::kLength);
}

TEST(RecordCodecs, TextsArePaddedAndCutToTheirFields) {
  // The decoded texts come back at full field width, not as given: "R" gains four blanks and
  // thirty letters D become twenty-five.
  const Record record = journal::encode({.code = "PADJ",
                                         .date = "013124",
                                         .reference = "R",
                                         .description = std::string(30, 'D'),
                                         .account = "1000",
                                         .amount = 5});
  const JournalLine line = journal::decode(record);
  EXPECT_EQ(line.reference, "R    ");
  EXPECT_EQ(line.description, std::string(25, 'D'));
  EXPECT_EQ(line.account, "1000  ");
  EXPECT_EQ(line.amount, 5.0);
}

// Records are read at their full length; a shorter one is a fault of the caller,
// never a read past its end.
TEST(RecordCodecs, ARecordShorterThanItsLayoutIsALayoutFault) {
  // One byte short is enough to be refused; nothing is decoded from the part that is there.
  EXPECT_THROW(journal::decode(Record(journal::kLength - 1)), std::out_of_range);
  EXPECT_THROW(cash_flow::decode(Record(100)), std::out_of_range);  // inside the history
  Record short_record(20);
  EXPECT_THROW(put_amounts(short_record, account::kCurrent, std::vector<double>{1}),
               std::out_of_range);
}

TEST(RecordCodecs, AnAmountTooLargeToStoreIsRefused) {
  CashFlowRecord line{"1000", "CASH", "R", {}, {}};
  // A single oversized amount inside the history is enough to refuse the whole line.
  line.history[13] = 3e9;
  // Caught by hand because the test also checks the code that the failure carries, which
  // EXPECT_THROW would not look at. FAIL is reached only if encode accepts the amount.
  try {
    cash_flow::encode(line);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), code::kOverflow);
  }
}

}  // namespace
}  // namespace tq
