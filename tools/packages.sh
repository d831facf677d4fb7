# What the scripts share. They source this with `root` set to the project's folder.

# install_packages run|tests [PACKAGE...]: installs what is missing of packages.txt, and of those named.
install_packages() {
    local filter='/^\[tests\]/d' missing=() package as_root=()
    [ "$1" = tests ] || filter='/^\[tests\]/,$d'
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: see packages.txt for what Lumetta needs." >&2
        return
    fi
    for package in $(sed -e '/^#/d' -e "$filter" "$root/packages.txt") "${@:2}"; do
        dpkg-query --show --showformat='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed ||
            missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing: ${missing[*]}" >&2
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends "${missing[@]}" >&2
}
