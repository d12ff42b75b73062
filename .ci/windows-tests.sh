#!/usr/bin/env bash
# The Windows part of the tests: builds tqmclose.dll and tqhost.exe with MinGW-w64
# (i686) and runs them under Wine in a virtual X display (tests/win32/).
# Installs what is missing (MinGW-w64, Wine with its 32-bit part, Xvfb) when run
# as root on Debian. Uses the native build (build/, as run-tests.sh leaves it)
# for the native host, the sample tools, the arithmetic cases and the tool that
# prepares interrupted closes, bringing just those up to date.
#
#   .ci/windows-tests.sh [SCENARIO...]
#   TQ_WIN32_BUILD=dir   the cross build (default build-win32)
#   TQ_NATIVE_BUILD=dir  the native build (default build)
#   TQ_JOBS=n            parallel compile jobs (default: the number of CPUs)
#
# Exits non-zero when anything fails. Every Wine run has a time limit, and so has
# the whole run under Xvfb.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
win="${TQ_WIN32_BUILD:-$root/build-win32}"
native="${TQ_NATIVE_BUILD:-$root/build}"
jobs="${TQ_JOBS:-$(nproc)}"

. "$root/.ci/setup.sh"
packages=(g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 xvfb xauth)

install_missing() {
  local missing
  missing="$(tq_missing_packages "${packages[@]}" | tr '\n' ' ')"
  [ -n "${missing// /}" ] || return 0
  if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null 2>&1; then
    echo "windows-tests: missing packages, and installing them needs root on Debian: $missing" >&2
    return 1
  fi
  echo "Installing: $missing"
  # wine32 is a package of the i386 architecture.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
  # shellcheck disable=SC2086  # the package names are words
  DEBIAN_FRONTEND=noninteractive apt-get install -y $missing </dev/null
}

install_missing

echo "--- cross build: $win"
cmake -S "$root" -B "$win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DTQ_WERROR=ON \
  </dev/null >/dev/null
cmake --build "$win" -j"$jobs" --target tqmclose tqhost win32_checks arithmetic_cases </dev/null

# The native side of the comparisons, brought up to date (configured first when new).
echo "--- native host, sample tools, arithmetic cases, interrupted closes: $native"
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$native" -DTQ_WERROR=ON </dev/null >/dev/null
fi
cmake --build "$native" -j"$jobs" --target tqhost tqdata arithmetic_cases make_large_client interrupted_close \
  </dev/null >/dev/null

echo "--- under Wine"
timeout -k 10 600 xvfb-run -a -s "-screen 0 1024x768x24" \
  "$root/tests/win32/run-wine-tests.sh" "$win" "$native" "$@" </dev/null
