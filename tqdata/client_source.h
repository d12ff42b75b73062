#pragma once
// A client described in text, as a person edits it (see samples/README.md for the
// format), and its parser. Errors name the file line and what was expected.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tq::data {

class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AccountRow {
  std::string number, description, type_codes;
  double debits = 0, credits = 0, adjustments = 0;
  std::vector<double> history;     // entry 1 first
  std::vector<double> prior_year;  // up to 13
};

struct JournalRow {
  std::string code, date, reference, description, account;
  double amount = 0;
};

struct CashFlowRow {
  std::string number, description, type_codes;
  double current1 = 0, current2 = 0, current3 = 0;
  std::vector<double> history;
};

struct EmployeeRow {
  std::string key, name, termination_date;
  std::vector<double> current, quarter, year;  // up to 9 each
  double current_single = 0, quarter_single = 0, year_single = 0;
};

struct PayeeRow {
  std::string key, name;
  std::vector<double> current, year;  // up to 10 each
};

struct ExtraFile {
  std::string name, content;
};

struct ClientSource {
  std::string code;
  std::map<std::string, std::string> settings;  // [client] and [control] keys, lower case
  std::vector<AccountRow> accounts;
  std::vector<JournalRow> journal;
  std::vector<CashFlowRow> cash_flow;
  std::vector<EmployeeRow> employees;
  std::vector<PayeeRow> payees;
  std::vector<ExtraFile> files;

  // A setting, or the fallback when it is not given.
  std::string setting(const std::string& key, const std::string& fallback = "") const;
};

ClientSource parse_client_source(const std::string& text, const std::string& source_name);
ClientSource read_client_source(const std::string& path);

}  // namespace tq::data
