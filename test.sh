#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests. It needs no display.
#   ./test.sh [CTEST OPTION...]              as released
#   ./test.sh --sanitize [CTEST OPTION...]   under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./test.sh --threads [CTEST OPTION...]    under ThreadSanitizer
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
source "$root/tools/packages.sh"

preset=release build=build
case ${1:-} in
    --sanitize | --threads) preset=${1#--} build=build/${1#--} && shift ;;
esac

install_packages tests
cd "$root"
cmake --preset "$preset" --log-level=WARNING -DLUMETTA_TESTS=ON
cmake --build --preset "$preset"
status=0
ctest --preset "$preset" --parallel "$(nproc)" --no-tests=error "$@" || status=$?
# ctest names the tests that skipped themselves, and its log says why.
awk '/^[0-9]+\/[0-9]+ Test: / { test = $3 } /: Skipped$/ { getline; print "Skipped " test ": " $0 }' \
    "$build/Testing/Temporary/LastTest.log"
exit $status
