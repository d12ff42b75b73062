/*
 * Builds a whole client in memory from a set of counts and a fixed seed. Accounts come first, then
 * journal pairs whose amounts are posted back into those accounts, then cash-flow lines, employees
 * and payees. One generator feeds every random value in sequence, so adding, dropping or
 * reordering a draw changes the data generated after it.
 */
#include "bench/close/large_client.h"

#include <algorithm>
#include <map>
#include <random>

#include "records/date_text.h"
#include "records/fields.h"

namespace tq::bench {

namespace {

// Six-character account numbers: balance-sheet accounts from 100000, income
// statement from 400000 (the first income-statement account).
std::string account_number(int i, int accounts) {
  // The first half of the indices is balance sheet: with 30000 accounts, index 14999 gives 114999
  // and index 15000 gives 400000.
  const int balance_sheet = accounts / 2;
  return std::to_string(i < balance_sheet ? 100000 + i : 400000 + (i - balance_sheet));
}

// Starts between 0.00 and 99999.99 and falls by 0.00 to 999.99 per entry, so later values can be
// negative. A step is drawn after the last entry too: a call takes entries + 1 draws.
std::vector<double> history(std::mt19937& rng, int entries) {
  std::vector<double> values;
  double amount = static_cast<double>(rng() % 10000000) / 100;
  for (int i = 0; i < entries; ++i) {
    values.push_back(amount);
    amount -= static_cast<double>(rng() % 100000) / 100;
  }
  return values;
}

// cents is an exclusive bound and must not be 0: 500000 gives amounts from 0.00 to 4999.99.
std::vector<double> amounts(std::mt19937& rng, int count, int cents) {
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(static_cast<double>(rng() % cents) / 100);
  return values;
}

}  // namespace

ClientSize largest_client() {
  return {.accounts = 30000,
          .journal_lines = 20000,
          .cash_flow_lines = 10000,
          .employees = 10000,
          .payees = 5000};
}

ClientSize share_of_largest(int percent) {
  const ClientSize all = largest_client();
  // Rounds down to an even count, never below 2, so that journal lines stay in pairs and both
  // account halves are filled. 5000 payees give 50 at 1 percent and 2 at 0 percent.
  auto part = [percent](int count) { return std::max(2, count * percent / 100 / 2 * 2); };
  return {.accounts = part(all.accounts),
          .journal_lines = part(all.journal_lines),
          .cash_flow_lines = part(all.cash_flow_lines),
          .employees = part(all.employees),
          .payees = part(all.payees)};
}

data::ClientSource large_client(const ClientSize& size) {
  std::mt19937 rng(20261231);
  data::ClientSource client;
  client.code = "BIG";
  client.settings = {{"code", "BIG"},
                     {"name", "Generated Wholesale Company"},
                     {"processing date", "123126"},
                     {"fiscal year-end", "1231"},
                     {"fiscal year-end date", "123126"},
                     {"first income account", "400000"},
                     {"capital account", account_number(size.accounts / 2 - 1, size.accounts)},
                     {"periods", "12"},
                     {"ytd detail", "S"},
                     {"printed reports", "1 2 3 4 5 6 7 8 15 16 20"},
                     {"kept number", "0"}};

  std::map<std::string, data::AccountRow*> by_number;
  // Sized once, before the loop, because by_number keeps pointers into this vector; growing it
  // later would leave them dangling.
  client.accounts.resize(static_cast<std::size_t>(size.accounts));
  for (int i = 0; i < size.accounts; ++i) {
    data::AccountRow& row = client.accounts[static_cast<std::size_t>(i)];
    row.number = account_number(i, size.accounts);
    row.description = "Generated account " + std::to_string(i);
    row.type_codes = i % 50 == 49 ? "" : "R";  // a few accounts take no part
    row.history = history(rng, 13);
    by_number[row.number] = &row;
  }

  // Balanced pairs; the period amounts of each account follow from its lines.
  // One pair in four carries a code the close acts on: about 5000 lines of the
  // journal list.
  const char* codes[] = {"", "", "", "", "", "", "", "", "", "PADJ", "REVJ", "RECJ"};
  for (int pair = 0; pair < size.journal_lines / 2; ++pair) {
    const std::string code = codes[rng() % 12];
    const int back = code == "PADJ" ? 1 + static_cast<int>(rng() % 15) : 0;  // months back
    // Counting in months lets the subtraction cross years: 2026 * 12 + 11 is 24323, and 12 months
    // back is 24311, month 12 of 2025.
    const int month_index = 2026 * 12 + 11 - back;
    const std::string date =
        two_digits(month_index % 12 + 1) + "15" + two_digits(month_index / 12 % 100);
    // At least 0.01, so the credit side is strictly negative and the sign alone tells the sides
    // apart below.
    const double amount = static_cast<double>(1 + rng() % 500000) / 100;
    const std::string debit =
        account_number(static_cast<int>(rng() % size.accounts), size.accounts);
    const std::string credit =
        account_number(static_cast<int>(rng() % size.accounts), size.accounts);
    for (const auto& [account, signed_amount] : {std::pair{debit, amount}, {credit, -amount}}) {
      client.journal.push_back({code, date, "R" + std::to_string(pair % 10000),
                                "Generated line " + std::to_string(pair), account, signed_amount});
      // The row exists because both numbers came from account_number with the same count; an
      // unknown key would yield a null pointer here.
      data::AccountRow& row = *by_number[account];
      // PADJ amounts of either sign go to adjustments alone, and credits are kept as negative
      // sums.
      if (code == "PADJ") {
        row.adjustments += signed_amount;
      } else if (signed_amount >= 0) {
        row.debits += signed_amount;
      } else {
        row.credits += signed_amount;
      }
    }
  }

  for (int i = 0; i < size.cash_flow_lines; ++i) {
    data::CashFlowRow row;
    row.number = "C" + std::to_string(10000 + i);
    row.description = i % 100 == 99 ? "***DELETED***" : "Cash-flow line " + std::to_string(i);
    row.type_codes = "R";
    row.current1 = static_cast<double>(rng() % 1000000) / 100 - 5000;
    row.current3 = i % 10 == 0 ? 12.5 : 0;
    row.history = history(rng, 13);
    client.cash_flow.push_back(row);
  }

  for (int i = 0; i < size.employees; ++i) {
    data::EmployeeRow row;
    row.key = "E" + std::to_string(10000 + i);
    row.name = "Employee " + std::to_string(i);
    // Exactly one in ten when the count is a multiple of ten, which is what kEmployeesKept
    // assumes.
    row.termination_date = i % 10 == 3 ? "061526" : "";
    row.current = amounts(rng, 9, 500000);
    row.quarter = amounts(rng, 9, 1500000);
    row.year = amounts(rng, 9, 6000000);
    row.current_single = row.current[0];
    row.quarter_single = row.quarter[0];
    row.year_single = row.year[0];
    client.employees.push_back(row);
  }

  for (int i = 0; i < size.payees; ++i) {
    data::PayeeRow row;
    row.key = "P" + std::to_string(10000 + i);
    row.name = "Payee " + std::to_string(i);
    row.current = amounts(rng, 10, 300000);
    row.year = amounts(rng, 10, 3000000);
    client.payees.push_back(row);
  }

  client.files = {{"note01.txt", "generated note"}, {"YTDSALES", "year-to-date detail"}};
  return client;
}

}  // namespace tq::bench
