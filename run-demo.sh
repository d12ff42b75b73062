#!/usr/bin/env bash
# Runs a period-end close of the demonstration client on the bundled sample data,
# in the terminal. Installs what is missing and builds first.
set -euo pipefail
cd "$(dirname "$0")"
. .ci/setup.sh

# --- setup ----------------------------------------------------------------
# Only the two programs the demonstration runs are built.
setup() {
  tq_install_missing
  tq_build -- tqhost tqdata
}

# --- demo -----------------------------------------------------------------
# The sample client is built fresh into build/demo (a copy of it before the close
# is kept in build/demo-before), closed with tqhost, and the changes are shown.
# At a terminal the operator answers each request; without one, the answers of
# samples/DEMO.script are played.
demo() {
  local office="$TQ_BUILD/demo"
  local before="$TQ_BUILD/demo-before"
  if [ ! -x "$TQ_BUILD/tqdata" ] || [ ! -f samples/DEMO.client ]; then
    echo "No sample data builder in this tree; the host can show its calls:"
    "$TQ_BUILD/tqhost" --help
    return 0
  fi
  rm -rf "$office" "$before"
  mkdir -p "$office"
  "$TQ_BUILD/tqdata" build samples/DEMO.client --into "$office"
  cp -r "$office" "$before"

  local status=0
  if [ -t 0 ]; then
    echo "Closing the period of DEMO. Answer each request with the words shown."
    "$TQ_BUILD/tqhost" -C "$office" close DEMO || status=$?
  else
    # No terminal to answer at: the same screens, answered from samples/DEMO.script.
    echo "Closing the period of DEMO with the answers of samples/DEMO.script."
    "$TQ_BUILD/tqhost" -C "$office" close DEMO <samples/DEMO.script || status=$?
  fi
  # 4 cancelled, 5 refused, 6 error trap (docs/tqhost.md): nothing worth comparing
  if [ "$status" -ne 0 ]; then
    echo "The close of DEMO did not complete (tqhost exit status $status)."
    return "$status"
  fi

  echo
  echo "What the close changed in DEMO:"
  # compare exits 1 when the directories differ, as they do after a close.
  "$TQ_BUILD/tqdata" compare "$before/DEMO" "$office/DEMO" || [ $? -eq 1 ]

  echo
  "$TQ_BUILD/tqdata" report "$before/DEMO" "$office/DEMO" --html "$office/report.html"
  echo
  echo "The client before the close: $before/DEMO; after it: $office/DEMO;"
  echo "the report as a page: $office/report.html"
}

setup
demo
