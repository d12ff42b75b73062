#pragma once
// tqdata restore CLIENT [--anyway]: exit status 0 restored, 1 refused, 2 trouble.

#include <CLI/CLI.hpp>

namespace tq::data {

void add_restore(CLI::App& app, int& status);

}  // namespace tq::data
