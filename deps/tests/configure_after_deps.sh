#!/bin/sh
# `make configure` (and so `make build` and `make test`, whatever -j says) installs the packages
# before cmake runs. The package step and cmake are replaced by stand-ins that record the order.
set -eu
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset MAKEFLAGS MAKELEVEL MFLAGS

mkdir "$work/bin"
cat > "$work/bin/cmake" <<STUB
#!/bin/sh
if [ ! -f "$work/installed" ]; then
    echo "cmake ran before the packages were installed" >&2
    exit 1
fi
mkdir -p "$work/build" && touch "$work/build/build.ninja"
STUB
chmod +x "$work/bin/cmake"
printf 'deps:\n\t@touch %s/installed\n' "$work" > "$work/packages.mk"

PATH="$work/bin:$PATH" make -s -C "$src" -f Makefile -f "$work/packages.mk" -j 4 \
    BUILD="$work/build" configure 2>"$work/make.err" || { cat "$work/make.err" >&2; exit 1; }
[ -f "$work/build/build.ninja" ] || { echo "configure did not run cmake" >&2; exit 1; }
