# Shared by run-demo.sh, run-tests.sh, .ci/run and .ci/windows-tests.sh (sourced,
# not run): installs the Debian packages the build needs when any is missing, and
# builds into build/ (or $TQ_BUILD). Works as root without sudo and without
# standard input; safe to run again.

TQ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TQ_BUILD="$TQ_ROOT/build"
# Everything the native build needs (the benchmarks are built too, so libbenchmark-dev;
# the manual pages are made from docs/ with lowdown; cpack's Debian package needs
# dpkg-dev and file), and the pinned tools of .ci/checks.sh (clang-tidy-14 brings
# run-clang-tidy-14).
TQ_PACKAGES=(cmake make g++ libfmt-dev nlohmann-json3-dev libcli11-dev googletest libgtest-dev
  libbenchmark-dev lowdown dpkg-dev file clang-format-14 clang-tidy-14)

# tq_missing_packages [PACKAGE...]: those of the packages (TQ_PACKAGES when none are
# named) that are not installed, one a line.
tq_missing_packages() {
  local package
  [ "$#" -gt 0 ] || set -- "${TQ_PACKAGES[@]}"
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      echo "$package"
  done
}

tq_install_missing() {
  local -a missing
  mapfile -t missing < <(tq_missing_packages)
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local as_root=env
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
      return 1
    fi
    as_root=sudo
  fi
  "$as_root" DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
  "$as_root" DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${missing[@]}" </dev/null
}

# tq_build [CMAKE_OPTION...] [-- TARGET...]: configures $TQ_BUILD with the options
# and builds the targets, everything when none are named.
tq_build() {
  local -a options=() targets=()
  while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  if [ "$#" -gt 0 ]; then
    shift
    targets=(--target "$@")
  fi
  cmake -S "$TQ_ROOT" -B "$TQ_BUILD" "${options[@]}" </dev/null
  cmake --build "$TQ_BUILD" -j"$(nproc)" "${targets[@]}" </dev/null
}
