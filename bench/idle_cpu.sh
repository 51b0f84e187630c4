#!/bin/sh
# The designer's processor use while it waits at its main menu in its window: started under a private
# Xvfb on an example section in a working folder holding a copy of the examples, left until the
# banner's wait and the first picture are over and it sleeps at the main menu, then measured over
# 5 s from its process times. The goal is under 1 % of one core. Not a test: run it by hand on a
# build with the window.
# Usage: bench/idle_cpu.sh [path/to/kremika]
set -e
cd "$(dirname "$0")/.."
BIN=$(realpath "${1:-build/default/kremika}")
SECONDS_MEASURED=5
SETTLE_MS=5       # the main menu is reached once half a second passes with less processor time than this
SETTLE_TRIES=40   # half-seconds to wait for that
WORK=$(mktemp -d)
PROGRAM=""
trap 'kill $PROGRAM $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
cp examples/*.ZEL "$WORK/"
mkfifo "$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB=$!
read -r NUMBER <"$WORK/display"
cd "$WORK"
# bounded like every run: the measurement is over long before the timeout ends it
DISPLAY=":$NUMBER" "$BIN" --timeout 60 PLATE 2>stderr.txt &
PROGRAM=$!
# time on a processor in nanoseconds, all threads: the first field of each task's schedstat
cpu_ns() { cat /proc/"$PROGRAM"/task/*/schedstat | awk '{ t += $1 } END { printf "%.0f", t }'; }
# The banner waits under a tenth of a second and the plate's picture takes little more: the program
# is at the main menu once its processor time stands nearly still.
settled=""
last=$(cpu_ns)
for _ in $(seq "$SETTLE_TRIES"); do
    sleep 0.5
    now=$(cpu_ns)
    if [ $((now - last)) -lt $((SETTLE_MS * 1000000)) ]; then
        settled=yes
        break
    fi
    last=$now
done
if [ -z "$settled" ]; then
    echo "the designer never came to rest at its main menu:" >&2
    cat stderr.txt >&2
    exit 1
fi
if command -v xdotool >/dev/null 2>&1; then
    WINDOW=$(DISPLAY=":$NUMBER" xdotool search --pid "$PROGRAM" 2>/dev/null | head -n 1)
    if [ -n "$WINDOW" ]; then
        echo "window: $(DISPLAY=":$NUMBER" xdotool getwindowname "$WINDOW")"
    fi
fi
START=$(cpu_ns)
sleep "$SECONDS_MEASURED"
END=$(cpu_ns)
awk -v a="$START" -v b="$END" -v s="$SECONDS_MEASURED" \
    'BEGIN { printf "idle CPU at the main menu: %.3f %% of one core over %d s (%.1f ms on a processor)\n", (b - a) / 1e7 / s, s, (b - a) / 1e6 }'
