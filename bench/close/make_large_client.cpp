// Writes the generated client BIG of the close benchmarks into a directory, for
// checks that need a large client on disk (the Windows scenarios of a slow close).
//
//   make_large_client DIR [ACCOUNTS JOURNAL_LINES CASH_FLOW_LINES EMPLOYEES PAYEES]

#include <cstdlib>
#include <iostream>

#include "bench/close/large_client.h"
#include "tqdata/client_builder.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 7) {
    std::cerr << "usage: make_large_client DIR [ACCOUNTS JOURNAL_LINES CASH_FLOW_LINES "
                 "EMPLOYEES PAYEES]\n";
    return 2;
  }
  tq::bench::ClientSize size;
  if (argc == 7) {
    int* counts[] = {&size.accounts, &size.journal_lines, &size.cash_flow_lines, &size.employees,
                     &size.payees};
    for (int i = 0; i < 5; ++i) *counts[i] = std::atoi(argv[i + 2]);
  }
  try {
    std::cout << tq::data::build_client(tq::bench::large_client(size), argv[1]) << "\n";
  } catch (const std::exception& e) {
    std::cerr << "make_large_client: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
