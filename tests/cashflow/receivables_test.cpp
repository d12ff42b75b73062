/*
 * Runs receivables_step against a temporary directory and checks which files of client ABC exist
 * afterwards, the trace label and that no file slot stays open. The step first looks at
 * RECVIX.EXE: if that file holds something, the client's directory is left alone, otherwise an
 * invoice file is made there if none exists. A file held by another program ends the step under a
 * label of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "close/receivables.h"
#include "tests/payroll/close_fixture.h"

namespace tq::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Directory iteration has no fixed order and the names are not sorted, so this suits comparisons
// with at most one expected name.
std::vector<std::string> client_directory(const CloseFixture& f) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(f.dir.at("ABC"))) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

void expect_no_slot_open(const CloseFixture& f) {
  for (int slot = 1; slot <= FileSlots::kSlots; ++slot) EXPECT_FALSE(f.ctx.is_open(slot));
}

TEST(ReceivablesStep, WithTheReceivablesProgramNothingOfTheClientIsTouched) {
  CloseFixture f;
  // Two bytes are enough for the program to count as present; its contents are not a real program.
  f.dir.write_text("RECVIX.EXE", "MZ");
  f.ctx.trace("earlier step");

  receivables_step(f.ctx);

  EXPECT_TRUE(client_directory(f).empty());
  EXPECT_EQ(f.lib.trace_label, "FindCustomerRecords");
  expect_no_slot_open(f);
}

TEST(ReceivablesStep, WithoutTheProgramAnEmptyInvoiceFileAppears) {
  for (bool empty_program : {false, true}) {
    SCOPED_TRACE(empty_program ? "empty program file" : "no program file");
    CloseFixture f;
    if (empty_program) f.dir.write_text("RECVIX.EXE", "");  // counts as absent

    receivables_step(f.ctx);

    EXPECT_EQ(client_directory(f), std::vector<std::string>{"arinvi.fil"});
    EXPECT_TRUE(f.read("arinvi.fil").empty());
    EXPECT_EQ(f.dir.exists("RECVIX.EXE"), empty_program);  // looking creates nothing
    if (empty_program) {
      EXPECT_TRUE(f.dir.read("RECVIX.EXE").empty());
    }
    EXPECT_EQ(f.lib.trace_label, "FindCustomerRecords");
    expect_no_slot_open(f);
  }
}

TEST(ReceivablesStep, AnExistingInvoiceFileKeepsEveryByte) {
  CloseFixture f;
  // 191 * 2 + 7 = 389 bytes, so any rounding to whole records would change the size.
  const Bytes invoices(191 * 2 + 7, 0xA5);  // not even a whole number of records
  f.write("ARINVI.FIL", invoices);
  receivables_step(f.ctx);
  EXPECT_EQ(f.read("arinvi.fil"), invoices);
  // The name keeps its capitals, which shows that the existing file was found regardless of case
  // and no second one was made.
  EXPECT_EQ(client_directory(f), std::vector<std::string>{"ARINVI.FIL"});
}

TEST(ReceivablesStep, AFileHeldByAnotherProgramEndsTheStepQuietly) {
  struct Case {
    const char* name;
    const char* held;  // relative to the current directory
  };
  for (const Case& c :
       {Case{"program file", "RECVIX.EXE"}, Case{"invoice file", "ABC/arinvi.fil"}}) {
    SCOPED_TRACE(c.name);
    CloseFixture f;
    f.dir.write_text("RECVIX.EXE", "");
    f.dir.write_text("ABC/arinvi.fil", "");
    // Overwrites one of the two empty files. In the invoice case RECVIX.EXE stays empty, so the
    // step gets as far as the invoice file.
    f.dir.write_text(c.held, "MZ");
    // The exclusive handle has to live until the end of the loop body; released earlier, the step
    // would find the file free.
    auto holder = f.files.open(c.held, Access::kRead, Share::kExclusive, Creation::kOpenExisting);

    receivables_step(f.ctx);  // neither waits nor throws

    EXPECT_EQ(f.lib.trace_label, "NO-ar-files");
    EXPECT_TRUE(f.ui.messages.empty());
    expect_no_slot_open(f);
  }
}

}  // namespace
}  // namespace tq::test
