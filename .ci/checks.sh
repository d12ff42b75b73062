#!/usr/bin/env bash
# The checks that keep the code clean, beside the tests (run-tests.sh runs them
# after the native tests):
#
#   format    every tracked C++ file is as clang-format-14 writes it (.clang-format)
#   tidy      clang-tidy-14 (.clang-tidy: bugprone-*, performance-*) over every
#             source of the native build, from its compile database
#   tidy-win32  the same over the Win32-only sources (the win32/ folders), from
#             the compile database of the MinGW-w64 cross build (configured, not
#             built) spelled out for clang by .ci/win32-compile-db.py; needs the
#             cross compiler, which .ci/windows-tests.sh installs
#   sanitize  the native build with AddressSanitizer and UndefinedBehaviorSanitizer
#             (any finding stops the program) in its own directory, and its tests
#
#   .ci/checks.sh [format|tidy|tidy-win32|sanitize]...   all four by default
#   TQ_BUILD=dir            the native build holding compile_commands.json (build)
#   TQ_WIN32_BUILD=dir      the cross build (build-win32, as .ci/windows-tests.sh)
#   TQ_SANITIZE_BUILD=dir   the sanitizer build (build-sanitize)
#   TQ_JOBS=n               parallel jobs (all processors)
#
# Exits non-zero when any check fails; each prints what it found.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
native="${TQ_BUILD:-$root/build}"
win32_build="${TQ_WIN32_BUILD:-$root/build-win32}"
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

check_tidy_win32() {
  echo "--- clang-tidy-14 over the Win32 sources, from the cross build $win32_build"
  if ! command -v i686-w64-mingw32-g++-posix >/dev/null 2>&1; then
    echo "tidy-win32: the MinGW-w64 cross compiler is missing (.ci/windows-tests.sh installs it)"
    return 1
  fi
  # Configured as .ci/windows-tests.sh configures it, so that the two share it.
  cmake -S "$root" -B "$win32_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DTQ_WERROR=ON </dev/null >/dev/null || return 1
  python3 "$root/.ci/win32-compile-db.py" "$win32_build" "$win32_build/clang-tidy" || return 1
  # The Windows headers are system headers: only the project's win32/ folders are
  # checked. A source clang cannot compile is a finding too.
  run-clang-tidy-14 -quiet -j "$jobs" -p "$win32_build/clang-tidy" -clang-tidy-binary clang-tidy-14 \
    -extra-arg=-Wno-unknown-warning-option \
    -header-filter "^$root/[a-z]+/win32/" "^$root/[a-z]+/win32/.*\\.cpp\$" </dev/null || return 1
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
[ "${#checks[@]}" -gt 0 ] || checks=(format tidy tidy-win32 sanitize)
failed=()
for check in "${checks[@]}"; do
  case "$check" in
    format | tidy | tidy-win32 | sanitize) "check_${check//-/_}" || failed+=("$check") ;;
    *)
      echo "checks: unknown check $check (format, tidy, tidy-win32, sanitize)" >&2
      exit 2
      ;;
  esac
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "checks failed: ${failed[*]}" >&2
  exit 1
fi
echo "checks: ${checks[*]} clean"
