#!/usr/bin/env bash
# Checks that every C++ file the change touches is as clang-format (with the
# repository's .clang-format) would write it. The change is what differs from
# ULVAR_FORMAT_BASE, else from where the branch left main, else from the last
# commit; files not committed yet count too. Exits non-zero naming the files.
set -uo pipefail
cd "$(dirname "$0")/.."

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "format: not a git checkout, nothing to compare with; skipped"
  exit 0
fi
base=${ULVAR_FORMAT_BASE:-}
if [ -z "$base" ]; then
  if git rev-parse -q --verify main >/dev/null &&
     [ "$(git rev-parse HEAD)" != "$(git rev-parse main)" ]; then
    base=$(git merge-base HEAD main)
  elif git rev-parse -q --verify HEAD~1 >/dev/null; then
    base=HEAD~1
  else
    echo "format: no earlier commit to compare with; skipped"
    exit 0
  fi
fi

mapfile -t files < <({
  git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h'
  git ls-files --others --exclude-standard -- '*.cpp' '*.h'
} | sort -u)
if [ ${#files[@]} -eq 0 ]; then
  echo "format: no C++ file changed since $(git rev-parse --short "$base")"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -ne 0 ]; then
  echo "format: not as clang-format writes them (run clang-format -i on them):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "format: ${#files[@]} changed C++ files are clang-format clean"
