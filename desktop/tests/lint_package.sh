#!/bin/sh
# lintian on the Debian package that desktop_install_and_package made from the built tree: any
# error or warning fails. Without lintian the test is skipped (exit 77).
# Arguments: PACKAGE_DIR
set -u
dir=$1
if ! command -v lintian > /dev/null 2>&1; then
    echo "SKIP: lintian is not installed (apt-get install lintian; it is in deps/debian-packages.txt)"
    exit 77
fi
set -- "$dir"/pixval_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "FAIL: no single package in $dir: $*"
    exit 1
fi
deb=$1
# lintian refuses to run as root unless told.
[ "$(id -u)" -eq 0 ] && root=--allow-root || root=
out=$(lintian $root --fail-on error,warning "$deb" 2>&1)
status=$?
[ -n "$out" ] && echo "$out"
if echo "$out" | grep -q '^[EW]: '; then
    echo "FAIL: lintian reports errors or warnings on $(basename "$deb")"
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "FAIL: lintian ended with status $status"
    exit 1
fi
echo "lintian: no error and no warning on $(basename "$deb")"
