#pragma once
// A large client for the close benchmarks, generated (fixed seed) rather than
// written by hand: a calendar-year company closing December, so that every step of
// the close has work, the year-end close and the removal of terminated employees
// included.

#include "host/tqdata/client_source.h"

namespace tq::bench {

struct ClientSize {
  int accounts = 5000;
  int journal_lines = 20000;  // in balanced pairs; one pair in four is PADJ, REVJ or
                              // RECJ
  int cash_flow_lines = 2000;
  int employees = 500;  // one in ten terminated during the year
  int payees = 200;
};

// The client "BIG" (the code names its directory).
data::ClientSource large_client(const ClientSize& size);

}  // namespace tq::bench
