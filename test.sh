#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests. It needs no display.
#   ./test.sh [CTEST OPTION...]              as released
#   ./test.sh --sanitize [CTEST OPTION...]   under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./test.sh --threads [CTEST OPTION...]    under ThreadSanitizer
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
source "$root/tools/packages.sh"

preset=release
case ${1:-} in
    --sanitize | --threads) preset=${1#--} && shift ;;
esac

install_packages tests
cd "$root"
cmake --preset "$preset" --log-level=WARNING -DLUMETTA_TESTS=ON
cmake --build --preset "$preset"
ctest --preset "$preset" --parallel "$(nproc)" --no-tests=error "$@"
