#!/usr/bin/env bash
# Runs a period-end close of the demonstration client on the bundled sample data,
# in the terminal. Installs what is missing and builds first.
set -euo pipefail
cd "$(dirname "$0")"
. .ci/setup.sh

# --- setup ----------------------------------------------------------------
setup() {
  tq_install_missing
  tq_build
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

  if [ -t 0 ]; then
    echo "Closing the period of DEMO. Answer each request with the words shown."
    "$TQ_BUILD/tqhost" -C "$office" close DEMO
  else
    # No terminal to answer at: the same screens, answered from samples/DEMO.script.
    echo "Closing the period of DEMO with the answers of samples/DEMO.script."
    "$TQ_BUILD/tqhost" -C "$office" close DEMO <samples/DEMO.script
  fi

  echo
  echo "What the close changed in DEMO:"
  "$TQ_BUILD/tqdata" compare "$before/DEMO" "$office/DEMO"
}

setup
demo
