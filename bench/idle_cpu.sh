#!/bin/sh
# The designer's processor use while it waits in its window, for every kind of wait: the main menu, a
# profile dialog, the line editor of a number, the file chooser, the cursor input, the calculation
# screen and a results page (the finite-element one, its analysis over before the measurement). For each, the designer is started under a private Xvfb on an example section in a working
# folder holding a copy of the examples, left until the banner's wait and the first picture are over,
# led into the wait by keys typed into its window (xdotool), left until it sleeps there, and measured
# over 5 s from its process times. The goal is under 0.3 % of one core. Not a test: run it by hand on
# a build with the window.
# Usage: bench/idle_cpu.sh [path/to/kremika]
set -e
cd "$(dirname "$0")/.."
BIN=$(realpath "${1:-build/default/kremika}")
SECONDS_MEASURED=5
SETTLE_MS=5       # a wait is reached once half-seconds pass with less processor time than this
SETTLE_TRIES=40   # half-seconds to wait for that
WORK=$(mktemp -d)
PROGRAM=""
XVFB=""
trap 'kill $PROGRAM $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
if ! command -v xdotool >/dev/null 2>&1; then
    echo "idle_cpu.sh needs xdotool to lead the designer into its waits" >&2
    exit 1
fi
cp examples/*.ZEL "$WORK/"
mkfifo "$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB=$!
read -r NUMBER <"$WORK/display"
export DISPLAY=":$NUMBER"
cd "$WORK"

# time on a processor in nanoseconds, all threads: the first field of each task's schedstat
cpu_ns() { cat /proc/"$PROGRAM"/task/*/schedstat | awk '{ t += $1 } END { printf "%.0f", t }'; }

# Waits until the program's processor time stands nearly still for two half-seconds running (the
# tail of a start-up comes in bursts); fails when it never does.
settle() {
    last=$(cpu_ns)
    quiet=0
    for _ in $(seq "$SETTLE_TRIES"); do
        sleep 0.5
        now=$(cpu_ns)
        if [ $((now - last)) -lt $((SETTLE_MS * 1000000)) ]; then
            quiet=$((quiet + 1))
            [ "$quiet" -ge 2 ] && return 0
        else
            quiet=0
        fi
        last=$now
    done
    return 1
}

# measure NAME KEYS...: a fresh designer on the plate, the keys typed at its main menu, then the
# processor time of the wait they lead to.
measure() {
    name=$1
    shift
    # bounded like every run: the measurement is over long before the timeout ends it
    "$BIN" --timeout 60 PLATE 2>stderr.txt &
    PROGRAM=$!
    if ! settle; then
        echo "the designer never came to rest at its main menu:" >&2
        cat stderr.txt >&2
        exit 1
    fi
    if [ $# -gt 0 ]; then
        window=$(xdotool search --sync --pid "$PROGRAM" 2>/dev/null | head -n 1)
        for key in "$@"; do
            xdotool key --window "$window" "$key"
            sleep 0.3
        done
        # a wait that burns a core never comes to rest: it is measured all the same
        settle || true
    fi
    start=$(cpu_ns)
    sleep "$SECONDS_MEASURED"
    end=$(cpu_ns)
    kill "$PROGRAM" 2>/dev/null || true
    wait "$PROGRAM" 2>/dev/null || true
    PROGRAM=""
    awk -v n="$name" -v a="$start" -v b="$end" -v s="$SECONDS_MEASURED" \
        'BEGIN { printf "idle CPU, %-20s %.3f %% of one core over %d s (%.1f ms on a processor)\n", n ":", (b - a) / 1e7 / s, s, (b - a) / 1e6 }'
}

measure "main menu"
measure "profile dialog" 1 2
measure "line editor" 7
measure "file chooser" 4 2
measure "cursor input" 2
measure "calculation screen" 6
measure "results page" 6 F2 Next Next Next Next Next
