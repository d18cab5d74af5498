#!/usr/bin/env bash
# Checks every C++ source the repository tracks (and new ones not yet added,
# unless ignored) against the root .clang-format with clang-format 22, and
# prints the files that differ. `clang-format-22 -i FILE` rewrites one.
# Releases format differently, so the check takes that one clang-format,
# never the release's default.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-22 || true)
if [ -z "$format" ] || ! "$format" --version | grep -q 'version 22\.'; then
  echo "format-check: clang-format-22 is needed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- \
  '*.cpp' '*.h' '*.hpp' '*.cc' '*.cxx' | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ ${#sources[@]} -eq 0 ]; then
  echo "format-check: no C++ sources found; run it in a git checkout" >&2
  exit 2
fi
differ=()
for source in "${sources[@]}"; do
  "$format" --dry-run -Werror "$source" >/dev/null 2>&1 || differ+=("$source")
done
if [ ${#differ[@]} -gt 0 ]; then
  echo "format-check: ${#differ[@]} of ${#sources[@]} C++ sources differ from .clang-format:"
  printf '  %s\n' "${differ[@]}"
  exit 1
fi
echo "format-check: all ${#sources[@]} C++ sources follow .clang-format"
