#!/usr/bin/env bash
# The checks that keep the code clean, beside the tests (run-tests.sh runs them
# after the native tests):
#
#   format    every tracked C++ file is as clang-format-14 writes it (.clang-format)
#   tidy      clang-tidy-14 (.clang-tidy: bugprone-*, performance-*) over every
#             source of the native build, from its compile database
#   sanitize  the native build with AddressSanitizer and UndefinedBehaviorSanitizer
#             (any finding stops the program) in its own directory, and its tests
#
#   .ci/checks.sh [format|tidy|sanitize]...   all three by default
#   TQ_BUILD=dir            the native build holding compile_commands.json (build)
#   TQ_SANITIZE_BUILD=dir   the sanitizer build (build-sanitize)
#   TQ_JOBS=n               parallel jobs (all processors)
#
# Exits non-zero when any check fails; each prints what it found.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
native="${TQ_BUILD:-$root/build}"
sanitize_build="${TQ_SANITIZE_BUILD:-$root/build-sanitize}"
jobs="${TQ_JOBS:-$(nproc)}"

check_format() {
  echo "--- format (clang-format-14)"
  local -a files
  mapfile -t files < <(git -C "$root" ls-files '*.cpp' '*.h')
  (cd "$root" && clang-format-14 --dry-run -Werror "${files[@]}") || return 1
}

check_tidy() {
  echo "--- clang-tidy-14 over $native/compile_commands.json"
  if [ ! -f "$native/compile_commands.json" ]; then
    cmake -S "$root" -B "$native" </dev/null >/dev/null || return 1
  fi
  # The project's own headers are checked with the sources that include them.
  # GCC-only warning options of some targets (-Wno-error=restrict, ...) are not
  # clang's: they are no finding.
  run-clang-tidy-14 -quiet -j "$jobs" -p "$native" -clang-tidy-binary clang-tidy-14 \
    -extra-arg=-Wno-unknown-warning-option \
    -header-filter "^$root/[a-z]+/" "^$root/[a-z]+/.*\\.cpp\$" </dev/null || return 1
}

check_sanitize() {
  echo "--- sanitizers: $sanitize_build"
  # GCC 12 warns falsely of uninitialised members inside std::regex and
  # std::function once the sanitizers instrument them.
  local flags="-O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  flags+=" -Wno-maybe-uninitialized"
  cmake -S "$root" -B "$sanitize_build" -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
    </dev/null >/dev/null || return 1
  cmake --build "$sanitize_build" -j"$jobs" </dev/null || return 1
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$sanitize_build" -j"$jobs" --output-on-failure </dev/null || return 1
}

checks=("$@")
[ "${#checks[@]}" -gt 0 ] || checks=(format tidy sanitize)
failed=()
for check in "${checks[@]}"; do
  case "$check" in
    format | tidy | sanitize) "check_$check" || failed+=("$check") ;;
    *)
      echo "checks: unknown check $check (format, tidy, sanitize)" >&2
      exit 2
      ;;
  esac
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "checks failed: ${failed[*]}" >&2
  exit 1
fi
echo "checks: ${checks[*]} clean"
