#!/bin/sh
# Instructions of the calculator's per-file work under valgrind's callgrind: kremika-calc on the
# hatched 50-profile lattice (LATTICE.ZEL of kremika_bench_sections), less the same run on a section
# without profiles (start-up, the catalogue and the exit), for the text table and the JSON line; and
# the same on 50 profiles of every kind scattered into each other (MIXED.ZEL) and on 50 rectangles
# (PLAIN.ZEL). Instruction counts do not depend on the machine's load.
# Usage: bench/calc_instructions.sh [BUILD]   (a Release build folder, build/release unless told)
set -e
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build/release}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BUILD/bench/kremika_bench_sections" "$WORK"
cd "$WORK"

# Instructions of kremika-calc with the options $1 on the file $2.
instructions() {
    # shellcheck disable=SC2086
    valgrind --tool=callgrind --callgrind-out-file=run.out "$BUILD/kremika-calc" $1 "$2" >/dev/null 2>&1
    awk '/^(summary|totals):/ { print $2; exit }' run.out
}

for form in "" "--json"; do
    empty=$(instructions "$form" EMPTY.ZEL)
    for file in LATTICE MIXED PLAIN; do
        total=$(instructions "$form" $file.ZEL)
        echo "${form:---table} $file: $total instructions, per-file work $((total - empty)) (empty file $empty)"
    done
done
