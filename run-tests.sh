#!/usr/bin/env bash
# Builds everything and runs every test. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"
. .ci/setup.sh

# --- setup ----------------------------------------------------------------
tq_install_missing
tq_build -DTQ_WERROR=ON

# --- native tests -----------------------------------------------------------
ctest --test-dir "$TQ_BUILD" -j"$(nproc)" --output-on-failure </dev/null

# --- format, clang-tidy, and the tests under the sanitizers --------------------
TQ_BUILD="$TQ_BUILD" .ci/checks.sh format tidy sanitize

# --- Windows tests (the library built with MinGW, run under Wine) ------------
if [ -x .ci/windows-tests.sh ]; then
  .ci/windows-tests.sh
  # clang-tidy over the Win32 sources, with the cross compiler the tests installed
  .ci/checks.sh tidy-win32
fi
