#!/bin/sh
# Instructions of one full redraw of the hatched 50-profile lattice, the whole key-to-frame path,
# under valgrind's callgrind: a headless run that fits the section with "B" and presses "r" ten
# times, less the same run without the ten, divided by ten. Instruction counts do not depend on the
# machine's load, so the figure is the same on every run. Printed for 640 x 480 and 1920 x 1080 as
# the total, per lit pixel of the frame and per pixel of the surface; then the instructions per view
# key at 640 x 480 (twenty of the arrows that move the view, less the run without them), and the
# share of the screenshot's PNG in a start-up to the first screenshot at 1920 x 1080.
# Usage: bench/redraw_instructions.sh [BUILD]   (a Release build folder, build/release unless told)
set -e
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build/release}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BUILD/bench/kremika_bench_sections" "$WORK"
cd "$WORK"

# Instructions of one headless run of the key script $2 at size $1.
instructions() {
    printf '%s' "$2" >run.keys
    valgrind --tool=callgrind --callgrind-out-file=run.out "$BUILD/kremika" --headless --size "$1" \
        --keys run.keys LATTICE >/dev/null 2>&1
    awk '/^(summary|totals):/ { print $2; exit }' run.out
}

# Pixels of a shot other than black, read with Python's zlib (8-bit RGB or RGBA, or a palette of 4
# or 8 bits, not interlaced).
lit_pixels() {
    python3 - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
pos, idat, width, height, depth, colour, palette = 8, b'', 0, 0, 8, 2, []
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b'IHDR':
        width, height, depth, colour = struct.unpack('>IIBB', body[:10])
    elif kind == b'PLTE':
        palette = [body[i:i + 3] for i in range(0, len(body), 3)]
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
channels = {2: 3, 3: 1, 6: 4}[colour]
bpp = max(1, channels * depth // 8)
raw, stride, lit = zlib.decompress(idat), (width * channels * depth + 7) // 8, 0
previous = bytearray(stride)
for y in range(height):
    kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for x in range(stride):
        a = row[x - bpp] if x >= bpp else 0
        b, c = previous[x], previous[x - bpp] if x >= bpp else 0
        if kind == 1: row[x] = (row[x] + a) & 255
        elif kind == 2: row[x] = (row[x] + b) & 255
        elif kind == 3: row[x] = (row[x] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    if colour == 3:
        indices = [v for byte in row for v in ((byte >> 4, byte & 15) if depth == 4 else (byte,))][:width]
        lit += sum(1 for i in indices if any(palette[i]))
    else:
        lit += sum(1 for x in range(0, stride, channels) if any(row[x:x + 3]))
    previous = row
print(lit)
PY
}

for size in 640x480 1920x1080; do
    start='<Ahead 100000> B'
    base=$(instructions "$size" "$start <Shot frame.png>")
    ten=$(instructions "$size" "$start r r r r r r r r r r <Shot frame.png>")
    lit=$(lit_pixels frame.png)
    awk -v s="$size" -v a="$base" -v b="$ten" -v lit="$lit" 'BEGIN {
        split(s, d, "x"); per = (b - a) / 10
        printf "redraw at %s: %.2f M instructions, %.0f per lit pixel (%d lit), %.1f per surface pixel\n",
               s, per / 1e6, per / lit, lit, per / (d[1] * d[2]) }'
done

start='<Ahead 100000> B'
base=$(instructions 640x480 "$start")
keys=$(instructions 640x480 "$start$(printf ' <Left> <Up> <Right> <Down>%.0s' 1 2 3 4 5)")
awk -v a="$base" -v b="$keys" 'BEGIN { printf "view keys at 640x480: %.2f M instructions per key\n", (b - a) / 20 / 1e6 }'

printf '<Ahead 100000> <Shot frame.png>' >run.keys
valgrind --tool=callgrind --callgrind-out-file=run.out "$BUILD/kremika" --headless --size 1920x1080 \
    --keys run.keys LATTICE >/dev/null 2>&1
callgrind_annotate --inclusive=yes run.out 2>/dev/null | awk '
    /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
    /PngWrite/ && png == "" { gsub(",", "", $1); png = $1 }
    END { printf "start-up to the first screenshot at 1920x1080: %.1f M instructions, %.1f %% of them the PNG\n",
                 total / 1e6, 100 * png / total }'
