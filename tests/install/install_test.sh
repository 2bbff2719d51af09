#!/usr/bin/env bash
# make install and make uninstall into a scratch DESTDIR, with the default
# prefix and with another one: the three files land where a user looks for
# them, the program runs from there, the manual page is clean, and
# uninstall leaves nothing behind.
# Arguments: the source directory and the build directory.
set -u
src=$1
bin=$2
scratch=$(mktemp -d /tmp/pt-install-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
# A make or ctest above us must not hand its job server or settings down.
unset MAKEFLAGS MFLAGS MAKELEVEL PREFIX DESTDIR
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run_make() {
  make -s -C "$src" BUILD="$bin" JOBS=2 "$@" >"$scratch/make.log" 2>&1 || {
    cat "$scratch/make.log"
    fail "make $*"
  }
}

check_prefix() {
  local dest=$1 prefix=$2
  shift 2
  run_make DESTDIR="$dest" "$@" install
  local root=$dest$prefix
  local program=$root/bin/parceltron page=$root/share/man/man1/parceltron.1
  local readme=$root/share/doc/parceltron/README.md
  [ -x "$program" ] || fail "$program is not installed as a program"
  cmp -s "$page" "$src/doc/parceltron.1" || fail "$page is not the manual page"
  cmp -s "$readme" "$src/README.md" || fail "$readme is not the read-me"
  local installed
  installed=$(cd "$dest" && find . ! -type d | sort | tr '\n' ' ')
  [ "$installed" = ".$prefix/bin/parceltron .$prefix/share/doc/parceltron/README.md .$prefix/share/man/man1/parceltron.1 " ] ||
    fail "installed under $dest: $installed"

  # The installed program runs: its introduction pages, answered by the
  # end of input, end with status 0.
  local out
  out=$("$program" </dev/null 2>&1)
  local status=$?
  [ $status -eq 0 ] || fail "the installed program ended with $status"
  case $out in *"PARCELTRON 1.1"*) ;; *) fail "the installed program showed no banner" ;; esac

  local warnings
  warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed on $page"
  [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
  if command -v mandoc >/dev/null; then
    warnings=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc: $warnings"
  fi

  run_make DESTDIR="$dest" "$@" uninstall
  local left
  left=$(cd "$dest" && find . ! -type d)
  [ -z "$left" ] || fail "left after uninstall under $dest: $left"
  [ ! -e "$root/share/doc/parceltron" ] || fail "uninstall left the read-me's directory"
}

command -v groff >/dev/null || { echo "groff is missing: make deps installs groff-base"; exit 1; }
check_prefix "$scratch/default" /usr/local
check_prefix "$scratch/opt" /opt/pt PREFIX=/opt/pt
[ $failures -eq 0 ] && echo "install and uninstall: all checks passed"
exit $((failures > 0))
