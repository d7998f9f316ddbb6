#!/usr/bin/env bash
# Checks that the project's own sources (third_party/ aside) are formatted as the repository's
# .clang-format says; lists the files that are not and exits non-zero. With --fix, formats them.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || { echo "$format is missing: run scripts/install-deps.sh"; exit 1; }
# The files git tracks or would track, those deleted in the working tree aside.
files=()
while IFS= read -r f; do
  [ -f "$f" ] && files+=("$f")
done < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' ':!:third_party/' | sort -u)
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
if ! report=$("$format" --dry-run -Werror "${files[@]}" 2>&1); then
  echo "Not formatted as .clang-format says (scripts/check-format.sh --fix formats them):"
  printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/  \1/p' | sort -u
  exit 1
fi
