#!/usr/bin/env bash
# tools/format.sh [--check]
# Lays every C++ file git tracks in the house style (.clang-format) with the
# distribution's clang-format 14, the version the install step pins, so every
# machine formats alike. With --check it changes nothing and ends with 1 when
# a file is laid out otherwise, naming it.
set -uo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14
command -v "$formatter" >/dev/null 2>&1 || formatter=clang-format
if ! "$formatter" --version | grep -q 'version 14\.'; then
  echo "format: clang-format 14 is needed (Debian's clang-format-14), found: $("$formatter" --version)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  status=0
  for f in "${files[@]}"; do
    if ! "$formatter" --dry-run --Werror "$f" >/dev/null 2>&1; then
      echo "format: $f is not laid out as .clang-format says (make format mends it)" >&2
      status=1
    fi
  done
  exit $status
fi
"$formatter" -i "${files[@]}"
