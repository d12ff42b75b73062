// Whole closes through the host program, on a client with cash-flow, employee and
// payee files: the close log lists the three updates in order, and a year-end close
// removes the terminated employee.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "records/fields.h"
#include "records/packed_amount.h"
#include "records/record_layouts.h"
#include "tests/payroll/close_fixture.h"
#include "tqdata/client_builder.h"
#include "tqdata/client_source.h"

namespace tq::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Only the processing date varies. The second raw string has to start with a newline, or the next
// setting would run on behind the date. E2 leaves in October 26, so it is still employed at the
// April close and gone by the December one.
std::string client_text(const std::string& processing_date) {
  return R"([client]
code: ABC
name: Payroll and Cash Flow Co
processing date: )" +
         processing_date + R"(
fiscal year-end: 1231
fiscal year-end date: 123126
first income account: 4000
capital account: 3900
periods: 12

[control]
printed reports: 1 2 3 4 5 6 7 8 15 16 20

[accounts]
1000 | Cash              | R | 900.00 | -400.00 | | 5000.00 4100.00
3900 | Retained Earnings | R |        |         | | -2000.00 -2000.00
4000 | Sales             | R |        | -900.00 | | -3100.00 -2200.00
6000 | Wages             | R | 400.00 |         | | 1100.00 700.00

[journal]
     | 043026 | S1 | Sales | 1000 |  900.00
     | 043026 | S1 | Sales | 4000 | -900.00
     | 043026 | W1 | Wages | 6000 |  400.00
     | 043026 | W1 | Wages | 1000 | -400.00

[cash flow]
CF100 | Receipts    | R |  900.00 | | | 3100.00 2200.00
CF200 | Wages paid  | R | -400.00 | | | -1100.00 -700.00

[employees]
E1 | Ann Lee    |        | 400.00 | 1200.00 | 4800.00 | 400.00 1200.00 4800.00
E2 | Bo Diaz    | 101526 |        |  900.00 | 3600.00 | 0 900.00 3600.00
E3 | Cy Moreno  |        | 300.00 |  900.00 | 3600.00 | 300.00 900.00 3600.00

[payees]
P1 | Dock Supply | 150.00 | 1800.00
)";
}

// The close runs in a separate process, so the fixture's own context takes no part; the fixture
// lends the client directory and the readers. Script, transcript and error output go to a second
// directory, which keeps them out of the client's files.
struct CloseRun : CloseFixture {
  // Builds the client ABC on the given processing date and closes it through the
  // host, accepting every proposal.
  void close(const std::string& processing_date) {
    data::build_client(data::parse_client_source(client_text(processing_date), "ABC"), dir.path());
    work.write_text("script", "OK\nOK\nOK\nOK\n");
    const std::string host = TQ_BINARY_DIR "/tqhost";
    ASSERT_TRUE(std::filesystem::exists(host)) << "no host at " << host;
    const std::string command = "'" + host + "' -C '" + dir.path() + "' --script '" +
                                work.at("script") + "' --transcript '" + work.at("transcript") +
                                "' close ABC >/dev/null 2>'" + work.at("err") + "' </dev/null";
    // std::system returns a wait status, not the exit code: WEXITSTATUS has a meaning only after
    // WIFEXITED has said that the process ended by exiting. On failure the message shows the
    // host's error output.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << work.read_text("err");
    std::istringstream lines(work.read_text("transcript"));
    // The transcript holds one JSON object per line. A matching message overwrites the one before,
    // so the last is kept; with none, final_message stays empty and the log checks fail.
    for (std::string line; std::getline(lines, line);) {
      const auto object = nlohmann::json::parse(line);
      if (object["op"] == "message" && object["title"] == "Period-end Close") {
        final_message = object["text"];
      }
    }
  }
  TempDir work;
  std::string final_message;
};

// Amount `i` of a run in the first record of a file.
double amount(const Bytes& file, PackedField run, std::size_t i = 1) {
  // Offsets count from the start of a record, so applied to the whole file they reach the first
  // one; i counts from 1.
  return get_amount(file, run, i);
}

TEST(FullClose, LogsTheCashFlowEmployeeAndPayeeUpdatesInOrder) {
  CloseRun run;
  run.close("043026");  // April: neither quarter nor year end

  // rfind from position 0 can match only at the very start, so the log has to begin with these
  // lines but may go on after them.
  EXPECT_EQ(run.final_message.rfind("UPDATED MONTH\r\nUPDATED CIP FILE\r\nUPDATED EMPLOYEE FILE\r\n"
                                    "UPDATED PAYEE FILE\r\n",
                                    0),
            0u)
      << run.final_message;

  // The local variable does not hide the namespace of the same name, because a lookup before ::
  // passes over variables.
  const Bytes cash_flow = run.read("TQCIP");
  // CF100 takes the month's 900.00 into both histories: 3100 + 900 = 4000 and 2200 + 900 = 3100.
  EXPECT_NEAR(amount(cash_flow, cash_flow::kHistory), 4000.0, 1e-9);
  EXPECT_NEAR(amount(cash_flow, cash_flow::kHistory, 2), 3100.0, 1e-9);
  const Bytes employees = run.read("EMPLOYEE.FIL");
  ASSERT_EQ(employees.size(), 3u * employee::kLength);
  EXPECT_EQ(amount(employees, employee::kCurrent), 0.0);
  EXPECT_NEAR(amount(employees, employee::kQuarter), 1200.0, 1e-9);
  const Bytes payees = run.read("PAYEE.fil");
  EXPECT_EQ(amount(payees, payee::kCurrent), 0.0);
  EXPECT_NEAR(amount(payees, payee::kYear), 1800.0, 1e-9);
  EXPECT_FALSE(run.exists("oldemp.idx"));
}

TEST(FullClose, YearEndRemovesTheTerminatedEmployee) {
  CloseRun run;
  run.close("123126");  // December 31: both clearings, no questions

  const Bytes index = run.read("employee.idx");
  // Two entries of 8 bytes remain. E3 moved up into the place of E2, so its record number went
  // from 3 to 2, in step with the new record file.
  ASSERT_EQ(index.size(), 16u);
  EXPECT_EQ(get_text(index, 0, 6), "E1    ");
  EXPECT_EQ(get_i16(index, 6), 1);
  EXPECT_EQ(get_text(index, 8, 6), "E3    ");
  EXPECT_EQ(get_i16(index, 14), 2);
  const Bytes employees = run.read("employee.fil");
  ASSERT_EQ(employees.size(), 2u * employee::kLength);
  EXPECT_EQ(get_text(employees, employee::kLength + employee::kKey.offset, employee::kKey.width),
            "E3    ");
  EXPECT_EQ(amount(employees, employee::kYear), 0.0);
  // The backup pair is as long as before the removal: three records, and 3 x 8 = 24 bytes of
  // index.
  EXPECT_EQ(run.read("oldemp.fil").size(), 3u * employee::kLength);
  EXPECT_EQ(run.read("oldemp.idx").size(), 24u);
  EXPECT_FALSE(run.exists("NEWEMP.IDX") || run.exists("NEWEMP.FIL"));
  EXPECT_NE(run.final_message.find("UPDATED PAYEE FILE\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tq::test
