#!/usr/bin/env bash
# Installs what is missing, builds Lumetta and starts it. The arguments are the program's own (see --help).
# Unless they name something to show, it shows a demo device.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build=$root/build
source "$root/tools/packages.sh"

only_describe_the_screen() {
    while [ $# -gt 0 ]; do
        case $1 in
            --screen | --dpi | --scale) shift 2 || return ;;
            --trace) shift ;;
            *) return 1 ;;
        esac
    done
}

install_packages run
[ -f "$build/build.ninja" ] || cmake -S "$root" --preset release --log-level=WARNING -DLUMETTA_TESTS=OFF >&2
# Ninja is heard only when it builds something.
(cd "$build" && ninja lumetta lumetta-frames lumetta-demo) |
    { grep --line-buffered -vx -e 'ninja: no work to do.' -e '\[0/[0-9]*\] Re-checking globbed directories...' >&2 || true; }

if only_describe_the_screen "$@"; then
    if [ ! -d "$build/demo" ]; then
        rm -rf "$build/demo.new"
        "$build/lumetta-demo" "$build/demo.new/device" "$build/demo.new/card"
        mv "$build/demo.new" "$build/demo"
    fi
    set -- --device "$build/demo/device" --card "$build/demo/card" "$@"
fi
exec "$build/lumetta" "$@"
