#pragma once
// A client directory "ABC" in a temporary directory, built record by record, and a
// close context over it with real files, for the ledger steps.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "context/close_context.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/quiet_operator.h"
#include "tests/support/temp_dir.h"

namespace tq::test {

struct AccountSpec {
  std::string number = "";
  std::vector<double> history = {};  // entries 1.. (the rest zero)
  double debits = 0, credits = 0, adjustments = 0;
  std::string type_codes = "R";
  std::string description = "ACCOUNT";
};

struct LineSpec {
  std::string code;
  std::string date;
  std::string account;
  double amount = 0;
  std::string reference = "R1";
  std::string description = "LINE";
};

// Histories written as runs: {{147, 1}, {142, 2}} is 147, 142, 142.
std::vector<double> runs(std::initializer_list<std::pair<double, int>> parts);

Bytes account_record(const AccountSpec& spec, int periods);
Bytes index_record(const std::string& account, std::int16_t record_number);
Bytes journal_record(const LineSpec& line);
Bytes control_record(std::int16_t count, double balance, const std::string& flags,
                     float kept_number);
// 65 bytes, not all of them valid packed amounts, that the close must carry.
Bytes prior_year_pattern(std::uint8_t seed);
Bytes join(const std::vector<Bytes>& records);

class LedgerFixture {
 public:
  LedgerFixture();

  // Client settings and period values as the initialisation and the date dialogue
  // leave them. Capital account 3000, income-statement accounts from 4000.
  void client(int periods, const std::string& processing_date, const std::string& fiscal_year_end,
              int current_period, int months_advanced = 1,
              const std::string& new_processing_date = "");

  // Writes GLCOA (record i = account i) and COA.NDX (entry i -> record i).
  void chart(const std::vector<AccountSpec>& accounts);
  // Writes GLTRAN and a control record counting its lines (balance: their sum).
  void journal(const std::vector<LineSpec>& lines);

  // Opens the data files and runs the journal list, the roll-forward and the
  // capital pass.
  void roll();

  Bytes file(const std::string& name) const;
  void put_file(const std::string& name, const Bytes& bytes) const;
  bool exists(const std::string& name) const;
  // The account record at record number r, and its decoded history (N + 1 entries).
  Bytes account_bytes(std::int32_t record_number) const;
  std::vector<double> history(std::int32_t record_number) const;
  double current_amount(std::int32_t record_number, int which) const;

  TempDir dir;
  LinuxFileSystem files{dir.path()};
  QuietOperator ui;
  Platform platform{files, ui};
  LibraryValues lib;
  CloseContext ctx{platform, lib};
  int periods = 12;
};

}  // namespace tq::test
