#!/usr/bin/env bash
# The Windows build under Wine, held to the native build's standard. Runs inside
# an X display (.ci/windows-tests.sh starts one with xvfb-run):
#
#   tests/win32/run-wine-tests.sh WIN32_BUILD NATIVE_BUILD [SCENARIO...]
#
# - tqmclose.dll: a PE32 DLL exporting exactly CLOSEMO, GETCLI and CALCIT and
#   importing only the system's own DLLs;
# - win32_checks.exe: the Win32 file layer (codes, share modes, a sharing
#   violation between two processes, listings, replacing and syncing) and the
#   library's resources;
# - arithmetic_cases: the same generated arithmetic through both builds, its
#   outputs equal byte for byte;
# - every scenario of tests/win32/scenarios: the same calls and operator script
#   through the native tqhost and through tqhost.exe with tqmclose.dll on two
#   copies of the sample clients; exit status, output, transcript and the
#   resulting files must be equal, and the exit status the one its "status:" line
#   gives (0 when it has none). A "generated: ACCOUNTS JOURNAL_LINES CASH_FLOW_LINES
#   EMPLOYEES PAYEES" line runs it on the generated client BIG of that size
#   instead of the sample clients. "interrupted: CLIENT committed|uncommitted" runs
#   it on the sample clients as a close of CLIENT stopped just after (or just
#   before) its commit record leaves them (interrupted_close of the native build).
#   "hold: PATH until TITLE" has another process hold the file PATH (relative to
#   the office) until a window titled TITLE has appeared, and half a second longer
#   or "hold for: MILLISECONDS".
# - one close of a client at a time: a close held at its first screen by either
#   host refuses a close by the other host and by a second tqhost.exe; a killed
#   tqhost.exe leaves neither its lock nor its lock file.
# - a read-only employee file, a "prior" linked to another client's folder, an
#   employee entry naming record 32767, a missing account index, a chart cut inside
#   a record, an empty account index and a "prior" that takes no new files:
#   tqhost.exe refuses the close, and no file of the office changes.
# A scenario marked "known difference:" that differs (both hosts having returned
# from every call) is reported with its differences and counted as skipped.
# Every Wine run has a time limit. Prints "N passed, N failed, N skipped"; exits 1
# on a failure.

set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
win="$(cd "${1:?usage: run-wine-tests.sh WIN32_BUILD NATIVE_BUILD [SCENARIO...]}" && pwd)"
native="$(cd "${2:?usage: run-wine-tests.sh WIN32_BUILD NATIVE_BUILD [SCENARIO...]}" && pwd)"
shift 2

export WINEPREFIX="${WINEPREFIX:-$win/wineprefix}"
export WINEARCH=win32
export WINEDEBUG=-all
# No prompts to install the .NET and HTML engines: they would wait for ever.
export WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="${HOME:-/root}"

wine_limit=90  # seconds for one Wine run; a scenario takes one or two
passed=0
failed=0
known_count=0
work="$(mktemp -d /tmp/tq-wine.XXXXXX)"

cleanup() {
  wineserver -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

pass() {
  passed=$((passed + 1))
  echo "ok      $1"
}

fail() {
  failed=$((failed + 1))
  echo "FAILED  $1"
  shift
  local line
  for line in "$@"; do echo "        $line"; done
}

in_wine() {
  timeout -k 5 "$wine_limit" wine "$@"
}

# --- the prefix: made once, kept in the build directory ------------------------
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Preparing the Wine prefix $WINEPREFIX"
  timeout -k 5 240 wineboot -i >/dev/null 2>&1 || true
fi
# Windows not handed to a window manager: with none running (Xvfb), Wine would
# wait two seconds for one at every window that closes.
if ! grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
  timeout -k 5 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
    </dev/null >/dev/null 2>&1 || true
  wineserver -w
fi
# One server for all runs: each run then starts in about a second. The system's
# own processes that Wine starts with the first program stay for the server's
# life and keep the descriptors they were given: they get none of the script's.
wineserver -p 60 >/dev/null 2>&1 || true
(cd "$work" && in_wine cmd /c exit) </dev/null >/dev/null 2>&1 || true

# --- the DLL as a file -----------------------------------------------------------
objdump=i686-w64-mingw32-objdump
dll="$win/tqmclose.dll"
if [ ! -f "$dll" ] || [ ! -f "$win/tqhost.exe" ] || [ ! -f "$win/win32_checks.exe" ]; then
  fail "cross build" "tqmclose.dll, tqhost.exe or win32_checks.exe is missing in $win"
  echo "windows: $passed passed, $failed failed"
  exit 1
fi

headers="$("$objdump" -p "$dll")"
if "$objdump" -f "$dll" | grep -q 'file format pei-i386' && grep -q 'DLL' <<<"$headers"; then
  pass "tqmclose.dll is a PE32 DLL for i386"
else
  fail "tqmclose.dll is a PE32 DLL for i386" "$("$objdump" -f "$dll" | tr '\n' ' ')"
fi

exports="$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
  sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | sort | tr '\n' ' ')"
if [ "$exports" = "CALCIT CLOSEMO GETCLI " ]; then
  pass "exports exactly CALCIT CLOSEMO GETCLI"
else
  fail "exports exactly CALCIT CLOSEMO GETCLI" "found: $exports"
fi

system_dlls=" ADVAPI32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL OLEAUT32.DLL USER32.DLL COMCTL32.DLL "
for binary in "$dll" "$win/tqhost.exe"; do
  name="$(basename "$binary")"
  foreign=""
  for import in $("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
    upper="$(tr '[:lower:]' '[:upper:]' <<<"$import")"
    case "$system_dlls" in
      *" $upper "*) ;;
      *) foreign="$foreign $import" ;;
    esac
  done
  if [ -z "$foreign" ]; then
    pass "$name imports only the system's DLLs"
  else
    fail "$name imports only the system's DLLs" "also:$foreign"
  fi
done

# --- the file layer and the library on the real system ------------------------------
# (Wine's output goes to files, never into a pipe the script reads to its end.)
for what in files library; do
  arguments=()
  [ "$what" = library ] && arguments=(library)
  if (cd "$win" && in_wine ./win32_checks.exe "${arguments[@]}" >"$work/checks.out" 2>&1 </dev/null); then
    pass "win32_checks, $what: $(tail -n 1 "$work/checks.out")"
  else
    fail "win32_checks, $what" "$(cat "$work/checks.out")"
  fi
done

# --- the same arithmetic on both builds ----------------------------------------------
# Masks, roundings, numeric values, packed amounts, running sums and Quick-Calc
# sequences: the DLL's code must give the native results bit for bit.
if [ ! -x "$native/arithmetic_cases" ] || [ ! -f "$win/arithmetic_cases.exe" ]; then
  fail "arithmetic cases" "arithmetic_cases is missing in $native or $win"
else
  "$native/arithmetic_cases" >"$work/arithmetic.native" 2>&1 </dev/null
  (cd "$win" && in_wine ./arithmetic_cases.exe >"$work/arithmetic.wine" 2>&1 </dev/null)
  if cmp -s "$work/arithmetic.native" <(tr -d '\r' <"$work/arithmetic.wine"); then
    pass "arithmetic cases: $(tail -n 1 "$work/arithmetic.native"), equal bit for bit"
  else
    fail "arithmetic cases differ between the builds (< native, > wine)" \
      "$(diff "$work/arithmetic.native" <(tr -d '\r' <"$work/arithmetic.wine") | head -n 8)"
  fi
fi

# --- scenarios: the native host and the DLL under Wine ---------------------------
samples="$work/samples"
if ! "$native/tqdata" build "$root"/samples/*.client --into "$samples" >/dev/null; then
  fail "sample clients" "$native/tqdata could not build them"
fi

# The script of a scenario: its lines without the header lines.
script_of() {
  grep -v -E '^(calls|hold|hold for|status|known difference|generated|interrupted):' "$1"
}

header_of() {
  sed -n "s/^$2: //p" "$1" | head -n 1
}

run_scenario() {
  local file="$1"
  local name
  name="$(basename "$file" .scenario)"
  local dir="$work/$name"
  mkdir -p "$dir"
  script_of "$file" >"$dir/script"
  local calls hold known expected
  calls="$(header_of "$file" calls)"
  expected="$(header_of "$file" status)"
  expected="${expected:-0}"
  hold="$(header_of "$file" hold)"
  known="$(header_of "$file" "known difference")"
  local office="$samples"
  local generated
  generated="$(header_of "$file" generated)"
  if [ -n "$generated" ]; then
    office="$work/generated ${generated}"
    # shellcheck disable=SC2086  # the sizes are words
    if [ ! -d "$office" ] && ! "$native/make_large_client" "$office" $generated >/dev/null; then
      fail "scenario $name" "$native/make_large_client could not generate the client"
      return
    fi
  fi
  local interrupted
  interrupted="$(header_of "$file" interrupted)"
  if [ -n "$interrupted" ]; then
    # Prepared once from the sample clients, then copied to both hosts alike.
    local prepared="$work/interrupted ${interrupted}"
    if [ ! -d "$prepared" ]; then
      cp -r "$office" "$prepared"
      # shellcheck disable=SC2086  # the client and the stage are words
      if ! "$native/interrupted_close" "$prepared" $interrupted >"$dir/interrupted.out" 2>&1; then
        fail "scenario $name" "interrupted_close could not prepare the client: $(cat "$dir/interrupted.out")"
        rm -rf "$prepared"
        return
      fi
    fi
    office="$prepared"
  fi
  eval "set -- $calls"
  cp -r "$office" "$dir/native"
  cp -r "$office" "$dir/wine"

  "$native/tqhost" -C "$dir/native" --script "$dir/script" --transcript "$dir/native.jsonl" "$@" \
    >"$dir/native.out" 2>"$dir/native.err" </dev/null
  local native_status=$?

  local holder=""
  if [ -n "$hold" ]; then
    local held="${hold%% until *}" title="${hold#* until }"
    local millis
    millis="$(header_of "$file" "hold for")"
    (cd "$dir/wine" && in_wine "$win/win32_checks.exe" hold "$held" "$title" ${millis:+"$millis"} \
      >"$dir/hold.out" 2>&1) &
    holder=$!
    # The holder has the file before the close starts.
    local waited=0
    until grep -q holding "$dir/hold.out" 2>/dev/null || [ "$waited" -ge 300 ]; do
      sleep 0.1
      waited=$((waited + 1))
    done
  fi
  in_wine "$win/tqhost.exe" -C "$dir/wine" --script "$dir/script" --transcript "$dir/wine.jsonl" "$@" \
    >"$dir/wine.out" 2>"$dir/wine.err" </dev/null
  local wine_status=$?
  local problems=()
  if [ -n "$holder" ]; then
    wait "$holder" || problems+=("the holder of $hold failed: $(cat "$dir/hold.out")")
  fi

  [ "$native_status" -eq "$expected" ] ||
    problems+=("native tqhost exited $native_status, not $expected: $(head -c 300 "$dir/native.err")")
  [ "$wine_status" -eq "$native_status" ] ||
    problems+=("tqhost.exe exited $wine_status, native $native_status: $(head -c 300 "$dir/wine.err")")
  cmp -s "$dir/native.out" "$dir/wine.out" ||
    problems+=("output differs: native '$(head -c 100 "$dir/native.out")', wine '$(head -c 100 "$dir/wine.out")'")
  # (Windows ends the host's error lines with CR LF.)
  if ! diff <(grep '^tqhost:' "$dir/native.err") <(tr -d '\r' <"$dir/wine.err" | grep '^tqhost:') >/dev/null; then
    problems+=("the host's messages differ: native '$(head -c 200 "$dir/native.err")', wine '$(head -c 200 "$dir/wine.err")'")
  fi
  local files
  if ! files="$(diff -r "$dir/native" "$dir/wine" 2>&1)"; then
    problems+=("resulting files differ: $(head -n 5 <<<"$files" | tr '\n' ' ')")
  fi
  local transcript=()
  if ! cmp -s "$dir/native.jsonl" "$dir/wine.jsonl"; then
    transcript+=("transcripts differ (< native, > wine):")
    while IFS= read -r line; do transcript+=("${line:0:300}"); done < <(diff "$dir/native.jsonl" "$dir/wine.jsonl" | head -n 12)
  fi
  problems+=("${transcript[@]}")
  if [ "${#problems[@]}" -eq 0 ]; then
    pass "scenario $name${known:+ (its known difference is gone: drop the mark)}"
  elif [ -n "$known" ] && [ "$native_status" -eq "$expected" ] && [ "$wine_status" -eq "$expected" ]; then
    # A difference between the real windows and the scripted face that is known
    # and reported; it is shown on every run until the faces agree.
    known_count=$((known_count + 1))
    echo "known   scenario $name: $known"
    for line in "${problems[@]}"; do echo "        $line"; done
  else
    fail "scenario $name" "${problems[@]}"
  fi
}

if [ "$#" -gt 0 ]; then
  scenarios=()
  for name in "$@"; do scenarios+=("$here/scenarios/$name.scenario"); done
else
  scenarios=("$here"/scenarios/*.scenario)
fi
for file in "${scenarios[@]}"; do
  run_scenario "$file"
done

# --- one close of a client at a time, between hosts --------------------------------
# A close waiting at its first screen holds the client: a second close, by the
# other host or by a second tqhost.exe, is refused at once, and once the holder has
# gone (killed: the system lets go of its lock) the client closes as usual.
wait_for() {  # wait_for FILE PRESENT|ABSENT
  local waited=0
  while [ "$waited" -lt 300 ]; do
    if [ "$2" = present ]; then [ -e "$1" ] && return 0; else [ -e "$1" ] || return 0; fi
    sleep 0.1
    waited=$((waited + 1))
  done
  return 1
}

refused_as_held() {  # refused_as_held NAME HOST... : one close of MAPLE, answering OK
  local name="$1"
  shift
  printf 'OK\n' >"$lock_dir/$name.script"
  "$@" -C "$lock_dir/office" --script "$lock_dir/$name.script" --transcript "$lock_dir/$name.jsonl" \
    close MAPLE >/dev/null 2>&1 </dev/null
  grep -q 'This client is being closed at this moment' "$lock_dir/$name.jsonl" 2>/dev/null
}

lock_dir="$work/lock"
mkdir -p "$lock_dir"
cp -r "$samples" "$lock_dir/office"
printf 'OK\nOK\nOK\nOK\n' >"$lock_dir/four.script"
lock_file="$lock_dir/office/MAPLE/.CLOSELOCK"

# tqhost.exe holds the client, waiting at its confirmation window for a person.
(cd "$lock_dir" && exec timeout -k 5 "$wine_limit" wine "$win/tqhost.exe" -C "$lock_dir/office" close MAPLE \
  >/dev/null 2>&1 </dev/null) &
holder=$!
if ! wait_for "$lock_file" present; then
  fail "one close at a time: tqhost.exe holds the client" "no lock file appeared"
else
  if refused_as_held native "$native/tqhost"; then
    pass "one close at a time: the native host is refused while tqhost.exe closes"
  else
    fail "one close at a time: the native host is refused while tqhost.exe closes" "$(head -c 300 "$lock_dir/native.jsonl")"
  fi
  if refused_as_held second in_wine "$win/tqhost.exe"; then
    pass "one close at a time: a second tqhost.exe is refused"
  else
    fail "one close at a time: a second tqhost.exe is refused" "$(head -c 300 "$lock_dir/second.jsonl")"
  fi
fi
pkill -9 -P "$holder" 2>/dev/null  # the Wine process under the time limit
kill -9 "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
if wait_for "$lock_file" absent &&
  "$native/tqhost" -C "$lock_dir/office" --script "$lock_dir/four.script" --transcript "$lock_dir/after.jsonl" \
    close MAPLE >/dev/null 2>&1 </dev/null &&
  grep -q 'Period-End Close completed' "$lock_dir/after.jsonl"; then
  pass "one close at a time: a killed tqhost.exe leaves neither lock nor lock file"
else
  fail "one close at a time: a killed tqhost.exe leaves neither lock nor lock file" "$(ls -a "$lock_dir/office/MAPLE" | tr '\n' ' ')"
fi

# The native host holds the client, waiting at its confirmation for its input.
rm -rf "$lock_dir/office"
cp -r "$samples" "$lock_dir/office"
mkfifo "$lock_dir/answers"
"$native/tqhost" -C "$lock_dir/office" --transcript "$lock_dir/holder.jsonl" close MAPLE \
  <"$lock_dir/answers" >/dev/null 2>&1 &
holder=$!
exec 8>"$lock_dir/answers"
if wait_for "$lock_file" present && refused_as_held wine in_wine "$win/tqhost.exe"; then
  pass "one close at a time: tqhost.exe is refused while the native host closes"
else
  fail "one close at a time: tqhost.exe is refused while the native host closes" "$(head -c 300 "$lock_dir/wine.jsonl" 2>/dev/null)"
fi
printf 'OK\nOK\nOK\nOK\n' >&8
exec 8>&-
wait "$holder"
if grep -q 'Period-End Close completed' "$lock_dir/holder.jsonl"; then
  pass "one close at a time: the holder completes"
else
  fail "one close at a time: the holder completes" "$(head -c 300 "$lock_dir/holder.jsonl")"
fi

# --- clients the close must not start on, under Wine --------------------------------
# A read-only employee file (the read-only attribute counts whoever runs Wine), and
# a "prior" that is a link to another client's folder: tqhost.exe refuses before
# anything changes, the other client's files included.
refused_untouched() {  # refused_untouched NAME CLIENT TEXT: one close in $guard_dir/NAME
  local name="$1" client="$2" text="$3" office="$guard_dir/$1"
  cp -a "$office" "$office.before"
  printf 'OK\n' >"$guard_dir/$name.script"
  in_wine "$win/tqhost.exe" -C "$office" --script "$guard_dir/$name.script" \
    --transcript "$guard_dir/$name.jsonl" close "$client" >/dev/null 2>&1 </dev/null
  local problems=()
  grep -qF "$text" "$guard_dir/$name.jsonl" 2>/dev/null ||
    problems+=("no refusal: $(head -c 300 "$guard_dir/$name.jsonl" 2>/dev/null)")
  local files
  files="$(diff -r "$office.before" "$office" 2>&1)" ||
    problems+=("files changed: $(head -n 5 <<<"$files" | tr '\n' ' ')")
  if [ "${#problems[@]}" -eq 0 ]; then
    pass "refused under Wine, nothing changed: $name"
  else
    fail "refused under Wine, nothing changed: $name" "${problems[@]}"
  fi
}

guard_dir="$work/guards"
mkdir -p "$guard_dir"
cp -r "$samples" "$guard_dir/read-only employee file"
chmod a-w "$guard_dir/read-only employee file/HARBR/EMPLOYEE.FIL"
# (in the transcript's JSON a backslash is written twice)
refused_untouched "read-only employee file" HARBR 'The file HARBR\\EMPLOYEE.FIL cannot be written'

cp -r "$samples" "$guard_dir/prior a link to another client"
ln -s ../HARBR "$guard_dir/prior a link to another client/MAPLE/prior"
refused_untouched "prior a link to another client" MAPLE 'The folder MAPLE\\prior is not a plain folder'

# Damaged books: the close only looks, so the missing index is not made either.
entry_32767="$guard_dir/an employee entry naming record 32767"
cp -r "$samples" "$entry_32767"
printf '\377\177' | dd of="$entry_32767/HARBR/EMPLOYEE.IDX" bs=1 seek=6 conv=notrunc 2>/dev/null
refused_untouched "an employee entry naming record 32767" HARBR \
  'Entry 1 of EMPLOYEE.IDX names record 32767, past the end of EMPLOYEE.FIL (3 records).'

cp -r "$samples" "$guard_dir/the account index missing"
rm "$guard_dir/the account index missing/MAPLE/COA.NDX"
refused_untouched "the account index missing" MAPLE 'COA.NDX is missing, while GLCOA holds 13 records.'

# A chart of accounts cut inside its last record, and an empty account index beside
# the chart's records: damaged books, refused before any question.
cp -r "$samples" "$guard_dir/the chart cut inside a record"
truncate -s $((12 * 213 + 100)) "$guard_dir/the chart cut inside a record/MAPLE/GLCOA"
refused_untouched "the chart cut inside a record" MAPLE \
  'Entry 13 of COA.NDX names record 13 of GLCOA, which is cut short (100 of its 213 bytes).'

cp -r "$samples" "$guard_dir/an empty account index"
: >"$guard_dir/an empty account index/MAPLE/COA.NDX"
refused_untouched "an empty account index" MAPLE 'COA.NDX is empty, while GLCOA holds 13 records.'

# A "prior" that takes no new files: the close makes a file there and removes it
# at once to find out, before any question. Under Wine a folder without write
# permission still takes new files from root (the system lets root write anywhere,
# and a folder's read-only attribute forbids nothing on Windows either), so the
# folder is made immutable instead, which nobody can make files in: what a folder
# whose access list denies this user is on Windows. Where the file system has no
# such flag the case is skipped.
ro_prior="$guard_dir/a read-only prior"
cp -r "$samples" "$ro_prior"
mkdir "$ro_prior/MAPLE/prior"
if chattr +i "$ro_prior/MAPLE/prior" 2>/dev/null; then
  refused_untouched "a read-only prior" MAPLE 'The folder MAPLE\\prior cannot be written'
  chattr -i "$ro_prior/MAPLE/prior"
else
  known_count=$((known_count + 1))
  echo "skipped a read-only prior: this file system has no immutable folders"
fi

echo "windows: $passed passed, $failed failed, $known_count skipped"
[ "$failed" -eq 0 ]
