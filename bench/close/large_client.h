#pragma once
// A large client for the close benchmarks, generated (fixed seed) rather than
// written by hand: a calendar-year company closing December, so that every step of
// the close has work, the year-end close and the removal of terminated employees
// included.

#include "tqdata/client_source.h"

namespace tq::bench {

struct ClientSize {
  int accounts = 5000;
  int journal_lines = 20000;  // in balanced pairs; one pair in four is PADJ, REVJ or
                              // RECJ
  int cash_flow_lines = 2000;
  int employees = 500;  // one in ten terminated during the year
  int payees = 200;
};

// The largest client the 16-bit record numbers comfortably allow (about 14 MB), and
// a share of it in percent (each count scaled, at least one of each).
ClientSize largest_client();
ClientSize share_of_largest(int percent);

// What the close of the generated client does with its files: the period number
// its backups carry, and the share of employees its year end keeps.
inline constexpr const char* kClosedPeriod = "12";
inline constexpr double kEmployeesKept = 0.9;

// The client "BIG" (the code names its directory).
data::ClientSource large_client(const ClientSize& size);

}  // namespace tq::bench
