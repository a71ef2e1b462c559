#!/bin/sh
# The desktop files that make install puts in place (and make uninstall takes away), and the
# Debian package made from the same built tree: contents, control fields, validity, and an
# install, a start and a removal in a scratch root. The package is kept in KEEP for the tests
# that look at it further.
# Arguments: BUILD WORK VERSION PREFIX LIBDIR KEEP
set -u
build=$1 work=$2 version=$3 prefix=$4 libdir=$5 keep=$6
id=org.pixval.Pixval
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work"

# Checks the desktop entry, metainfo and icons under the prefix directory $1 (a path on disk).
check_desktop_files() {
    root=$1 where=$2
    entry=$root/share/applications/$id.desktop
    metainfo=$root/share/metainfo/$id.metainfo.xml
    for f in "$entry" "$metainfo" "$root/share/icons/hicolor/scalable/apps/$id.svg"; do
        [ -f "$f" ] || fail "$where: missing ${f#"$root"/}"
    done
    for size in 16 24 32 48 64 128 256; do
        png=$root/share/icons/hicolor/${size}x$size/apps/$id.png
        case $(file -b "$png" 2>&1) in
            "PNG image data, $size x $size,"*) ;;
            *) fail "$where: no ${size}x$size PNG icon: $(file -b "$png" 2>&1)" ;;
        esac
    done
    [ -f "$entry" ] && [ -f "$metainfo" ] || return 0

    out=$(desktop-file-validate "$entry" 2>&1) || fail "$where: desktop-file-validate: $out"
    echo "$out" | grep -E "error|warning" && fail "$where: the desktop entry has errors or warnings"
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "$where: appstreamcli validate: $out"

    # What the entry names exists: the program it starts and the icon it shows.
    exec=$(sed -n 's/^Exec=//p' "$entry")
    [ -e "$root/bin/$exec" ] || [ -L "$root/bin/$exec" ] || fail "$where: Exec=$exec is not an installed program"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ "$icon" = "$id" ] || fail "$where: Icon=$icon is not the installed icon $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "$where: the metainfo does not launch $id.desktop"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "$where: the metainfo has no release $version"
}

# make install DESTDIR=...
dest=$work/dest
if DESTDIR=$dest cmake --install "$build" > "$work/install.log" 2>&1; then
    check_desktop_files "$dest$prefix" "make install"
    # Every file it put in place is in its manifest, which is how it is uninstalled.
    (cd "$dest" && find . -type f -o -type l) | sed 's|^\.||' | sort > "$work/installed"
    sort "$build/install_manifest.txt" > "$work/manifest"
    unlisted=$(comm -23 "$work/installed" "$work/manifest")
    [ -z "$unlisted" ] || fail "make install: not in install_manifest.txt: $unlisted"
    # make uninstall takes every file away again.
    if DESTDIR=$dest cmake --build "$build" --target uninstall > "$work/uninstall.log" 2>&1; then
        left=$(find "$dest" ! -type d)
        [ -z "$left" ] || fail "make uninstall left: $left"
    else
        fail "make uninstall: $(cat "$work/uninstall.log")"
    fi
else
    fail "make install: $(cat "$work/install.log")"
fi

# make package, from the built tree.
if ! cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1; then
    fail "cpack: $(cat "$work/cpack.log")"
    exit 1
fi
set -- "$work"/pkg/pixval_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { fail "cpack made no single pixval_*.deb: $*"; exit 1; }
deb=$1
rm -rf "$keep"
mkdir -p "$keep"
cp "$deb" "$keep/" || fail "could not keep the package in $keep"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pixval ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6; do
    field Depends | grep -q "\\b$lib\\b" || fail "Depends does not name $lib: $(field Depends)"
done
[ -n "$(field Section)" ] || fail "no Section"
field Maintainer | grep -q '<[^@>]*@[^>]*>' || fail "Maintainer has no address: $(field Maintainer)"
[ "$(field Description | wc -l)" -ge 2 ] || fail "Description has no long text"

dpkg-deb -c "$deb" | awk '{print $6}' > "$work/contents"
set_dir=./usr/$libdir/pixval
for path in ./usr/bin/pixval ./usr/bin/winhelp ./usr/bin/progman \
            "$set_dir/pixval.exe" "$set_dir/grid.vbx" "$set_dir/install" "$set_dir/pixval.hlp" \
            ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/icons/hicolor/48x48/apps/$id.png \
            ./usr/share/dbus-1/services/org.pixval.Dde.PROGMAN.service \
            ./usr/share/doc/pixval/readme.txt ./usr/share/doc/pixval/license.wri; do
    grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
grep -v '^\./usr/' "$work/contents" | grep -v '^\./$' | grep . && fail "the package has files outside /usr"

# Unpacked: the program's link leads to the digitizer beside its grid module, the activation
# file starts the packaged progman, and the desktop files are valid there too.
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
target=$(readlink "$unpacked/usr/bin/pixval")
[ "$(cd "$unpacked/usr/bin" && realpath -m "$target")" = "$(realpath -m "$unpacked/$set_dir/pixval.exe")" ] ||
    fail "/usr/bin/pixval leads to $target, not the packaged digitizer"
grep -qx "Exec=/usr/bin/progman" "$unpacked/usr/share/dbus-1/services/org.pixval.Dde.PROGMAN.service" ||
    fail "the activation file does not start /usr/bin/progman: $(cat "$unpacked/usr/share/dbus-1/services/org.pixval.Dde.PROGMAN.service")"
check_desktop_files "$unpacked/usr" "package"

# Installed into a scratch root and removed again, it leaves no file behind.
root=$work/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
: > "$root/var/lib/dpkg/status"
if dpkg --root="$root" --force-depends --force-script-chrootless --force-not-root -i "$deb" > "$work/dpkg.log" 2>&1; then
    [ -L "$root/usr/bin/pixval" ] || fail "dpkg -i did not install /usr/bin/pixval"
    # Started by its link, the installed digitizer finds the grid module in its own folder and
    # loads it (the module stays mapped after the start-up check).
    grid=$(realpath "$root/$set_dir/grid.vbx")
    XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen "$root/usr/bin/pixval" > "$work/run.log" 2>&1 &
    pid=$!
    loaded=""
    for _ in $(seq 100); do
        if grep -qF "$grid" "/proc/$pid/maps" 2>/dev/null; then
            loaded=yes
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -n "$loaded" ] || fail "the installed digitizer did not load $grid: $(cat "$work/run.log")"
    if dpkg --root="$root" --force-script-chrootless --force-not-root -r pixval >> "$work/dpkg.log" 2>&1; then
        left=$(cd "$root" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg*')
        [ -z "$left" ] || fail "removing the package left: $left"
    else
        fail "dpkg -r: $(cat "$work/dpkg.log")"
    fi
else
    fail "dpkg -i: $(cat "$work/dpkg.log")"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
rm -rf "$work"
echo "desktop files and package: all checks passed"
