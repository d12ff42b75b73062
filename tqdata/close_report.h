#pragma once
// What an accountant checks after a period-end close, read from the client
// directory before and after it: the new processing date, the trial balance
// before and after, the year's result closed into the capital account, the
// journal entries carried, reversed and dropped, payroll cleared and employees
// removed, and the balances that moved. As text and as a self-contained page.

#include <optional>
#include <string>
#include <vector>

#include "records/journal_line.h"

namespace tq::data {

struct TrialBalanceLine {
  std::string number, description;
  double before = 0, after = 0;
};

struct YearEndClose {
  std::string account, description;
  double before = 0;  // the capital account's balance with the period's amounts
  double after = 0;   // its balance at the closed period's end after the close
};

struct PayrollTotal {
  std::string file, group;
  double before = 0, after = 0;
};

struct RemovedPerson {
  std::string key, name, termination_date;
};

struct CloseReport {
  std::string code, name;
  std::string processing_before, processing_after;  // MMDDYY
  std::string fiscal_year_end_before, fiscal_year_end_after;
  int periods = 12;
  int period_closed = 0;  // of the fiscal year; 0 when it cannot be told
  std::vector<TrialBalanceLine> trial_balance;
  std::size_t accounts_left_out = 0;  // not R-marked: the close does not touch them
  bool new_fiscal_year = false;       // the income-statement accounts start afresh
  std::optional<YearEndClose> year_end;
  std::vector<JournalLine> carried, reversed, adjustments, dropped;
  std::size_t entries_before = 0, entries_after = 0;
  std::vector<PayrollTotal> payroll;
  std::vector<RemovedPerson> removed_employees;
};

// Reads the two client directories; throws std::runtime_error when either has no
// client settings or no chart of accounts.
CloseReport read_close_report(const std::string& before, const std::string& after);

std::string report_text(const CloseReport& report);
std::string report_html(const CloseReport& report);

}  // namespace tq::data
