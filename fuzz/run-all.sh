#!/bin/sh
# Runs every built fuzzer for FUZZ_SECONDS on a copy of its seed corpus (fuzz/<name>/corpus).
set -eu
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
src=$(cd "$(dirname "$0")" && pwd)
status=0
for f in "$build"/fuzz/bin/*; do
    [ -f "$f" ] && [ -x "$f" ] || continue
    name=$(basename "$f")
    work=$(mktemp -d)
    [ -d "$src/$name/corpus" ] && cp -r "$src/$name/corpus/." "$work/"
    echo "== $name for ${seconds}s"
    "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" || status=1
    rm -rf "$work"
done
exit $status
