#!/usr/bin/env bash
# Checks the sources with clang-format and clang-tidy. Run ./test.sh first: it installs both and sets up build/.
set -euo pipefail
cd "$(dirname "$0")/.."

find platform resources media views shell tools tests bench -name '*.cpp' -o -name '*.h' |
    xargs clang-format --dry-run --Werror
find platform resources media views shell tools -name '*.cpp' |
    xargs -P "$(nproc)" -n 4 clang-tidy-16 -p build --quiet 2> >(grep -v 'warnings\? generated' >&2)
echo "The sources are clean."
