#!/usr/bin/env bash
# check_man_pages.sh SOURCE_DIR BUILD_DIR PROGRAM...
# For each program, its manual page in BUILD_DIR/man: compressed as Debian has it
# (gzip -9n: no file name, no time stamp), with the NAME line whatis reads, every
# section of docs/PROGRAM.md, and rendered by man without a warning. Then the
# Debian package that cpack makes of the build holds each page, as built, in
# usr/share/man/man1 beside the program in usr/bin.
set -euo pipefail

source_dir="$1"
build="$2"
shift 2
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for program in "$@"; do
  page="$build/man/$program.1.gz"
  if [ ! -f "$page" ]; then
    fail "$page is missing"
    continue
  fi
  gzip -t "$page" || fail "$page is no gzip file"
  # Flags byte (no FNAME bit) and the four bytes of the modification time.
  read -r _ _ _ flags m1 m2 m3 m4 < <(od -An -tx1 -N8 "$page")
  if [ $((0x$flags & 0x08)) -ne 0 ] || [ "$m1$m2$m3$m4" != 00000000 ]; then
    fail "$page keeps a file name or time stamp (not gzip -n)"
  fi
  zcat "$page" | grep -q "^\.TH \"$program\" \"1\"" || fail "$page has no .TH line of $program(1)"

  if command -v lexgrog >/dev/null 2>&1; then
    name="$(lexgrog "$page" 2>&1)" || true
    case "$name" in
      *": \"$program - "*) ;;
      *) fail "whatis would not find $program in $page: $name" ;;
    esac
  fi

  if command -v man >/dev/null 2>&1; then
    rendered="$(mktemp)"
    warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
      "$page" 2>&1 >/dev/null)" || fail "man cannot render $page"
    [ -z "$warnings" ] || fail "man warns rendering $page: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null >"$rendered" || true
    grep -q '^NAME$' "$rendered" || fail "$page renders without NAME"
    while IFS= read -r heading; do
      grep -qxF "${heading^^}" "$rendered" || fail "$page renders without the section ${heading^^}"
    done < <(sed -n 's/^## //p' "$source_dir/docs/$program.md")
    if grep -q '^ *|' "$rendered"; then
      fail "$page renders a markdown table as it is"
    fi
    rm -f "$rendered"
  fi
done

# The package as cpack makes it, without stripping the programs or working out
# their dependencies: what it holds is the same.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" -D CPACK_STRIP_FILES=OFF \
  -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack made no Debian package"
else
  deb="$(ls "$work"/*.deb)"
  listing="$(dpkg-deb -c "$deb")"
  dpkg-deb -x "$deb" "$work/root"
  for program in "$@"; do
    grep -q " \./usr/bin/$program\$" <<<"$listing" || fail "$deb holds no usr/bin/$program"
    grep -q "^-rw-r--r-- .* \./usr/share/man/man1/$program\.1\.gz\$" <<<"$listing" ||
      fail "$deb holds no usr/share/man/man1/$program.1.gz (mode 644)"
    cmp -s "$work/root/usr/share/man/man1/$program.1.gz" "$build/man/$program.1.gz" ||
      fail "the page $program.1.gz in $deb is not the one built"
  done
fi

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "man pages: $* built, rendered and packaged"
