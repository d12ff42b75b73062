#pragma once
// tqdata check: whether the close of each client of an office would go through,
// the day before month-end, changing nothing (close/close_check.h).

#include <string>
#include <vector>

#include "close/close_check.h"

namespace tq::data {

struct CheckedClient {
  std::string office;  // the folder the close would run in
  std::string code;    // as the close is called there
  std::string shown;   // as the line names it: the code, or the path as given
  std::string name;
  CloseCheck check;
};

struct OfficeCheck {
  std::vector<CheckedClient> clients;
};

// Each path is an office (a folder without a client file: every client its
// change-client list shows, from its "clientpaths" or the scan, in the list's
// order) or a client folder (office/CODE). Throws std::runtime_error when the
// check cannot run: a path that is not there, a "clientpaths" that cannot be
// read, an office without clients.
OfficeCheck check_office(const std::vector<std::string>& paths);

// One line per client, the further damage found on lines of their own below it,
// then the summary.
std::string check_text(const OfficeCheck& check);
std::string check_json(const OfficeCheck& check);

// 0 every client ready, 1 otherwise.
int check_status(const OfficeCheck& check);

}  // namespace tq::data
