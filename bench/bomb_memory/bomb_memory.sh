#!/bin/sh
# Peak resident memory of opening the three hostile files of make_bombs.py through the document's
# open operation (bomb_open), answering the memory question with No and with Yes.
# Usage: bench/bomb_memory/bomb_memory.sh BUILD_DIR [yes]   (Yes may take gigabytes)
set -e
build=${1:?build directory}
answers="no ${2:-}"
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 "$here/make_bombs.py" "$dir"
for file in bomb.jpg bomb.png bomb.pdf; do
    for answer in $answers; do
        size=$(stat -c %s "$dir/$file")
        result=$(/usr/bin/time -f '%M KB peak, %e s' "$build/bench/bomb_memory/bomb_open" "$dir/$file" "$answer" 2>&1 |
                 grep -v XDG_RUNTIME | tr '\n' ' ')
        echo "$file ($size bytes), $answer: $result"
    done
done
