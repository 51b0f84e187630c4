#!/bin/sh
# The designer's processor use while it waits for a key in its window: started under a private Xvfb
# on an example section, left idle for a moment, then measured over 5 s from its process times.
# The goal is under 1 % of one core. Not a test: run it by hand on a build with the window.
# Usage: bench/idle_cpu.sh [path/to/kremika]
set -e
cd "$(dirname "$0")/.."
BIN=$(realpath "${1:-build/default/kremika}")
SECONDS_MEASURED=5
WORK=$(mktemp -d)
trap 'kill $PROGRAM $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
cp examples/*.ZEL "$WORK/"
mkfifo "$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB=$!
read -r NUMBER <"$WORK/display"
cd "$WORK"
DISPLAY=":$NUMBER" "$BIN" PLATE.ZEL 2>stderr.txt &
PROGRAM=$!
sleep 2
# time on a processor in nanoseconds, all threads: the first field of each task's schedstat
cpu_ns() { cat /proc/"$PROGRAM"/task/*/schedstat | awk '{ t += $1 } END { printf "%.0f", t }'; }
START=$(cpu_ns)
sleep "$SECONDS_MEASURED"
END=$(cpu_ns)
awk -v a="$START" -v b="$END" -v s="$SECONDS_MEASURED" \
    'BEGIN { printf "idle CPU: %.3f %% of one core over %d s (%.1f ms on a processor)\n", (b - a) / 1e7 / s, s, (b - a) / 1e6 }'
