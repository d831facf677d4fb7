#!/usr/bin/env bash
# Feeds bad input to the gallery, with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
#   tools/fuzz.sh [SECONDS [TARGET...]]   by default every target, for ten minutes each
# A target keeps its corpus, its log and any input that broke it in build/fuzz/runs/TARGET. To repeat such an input:
#   build/fuzz/fuzzer --gtest_filter='*.TARGET' FILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/packages.sh"

seconds=${1:-600}
targets=${*:2}

install_packages tests clang-16 libclang-rt-16-dev llvm-16
cd "$root"
cmake --preset fuzz --log-level=WARNING
cmake --build --preset fuzz
TMPDIR=$(mktemp -d -p /dev/shm) && export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

status=0
for target in ${targets:-LaunchLine HandOver Exif Picture Video VCard Frames Registry}; do
    run=$root/build/fuzz/runs/$target
    mkdir -p "$run/corpus"
    # registry.ini is read in runs of at most 1 MiB, so its inputs go beyond that.
    length=()
    [ "$target" != Registry ] || length=(-max_len=$((2 << 20)))
    if build/fuzz/fuzzer --gtest_filter="*.$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
        -malloc_limit_mb=600 -entropic_scale_per_exec_time=1 "${length[@]}" -artifact_prefix="$run/" "$run/corpus" \
        &>"$run/log" &&
        summary=$(grep -a $'\tDONE' "$run/log"); then
        echo "$target: $summary"
    else
        echo "$target: failed; see $run/log" && status=1
    fi
done
exit $status
