#!/usr/bin/env bash
# Takes a screenshot of md2stage framing a large model: the embedded warrior
# grown 70 times (about 130 scene units tall), opened as one path, so that
# the viewer frames it on opening:
#   tools/assets/shots/framed-screenshot.sh <md2stage binary> <out.png>
# Needs an X display (Xvfb is fine), xdotool, ImageMagick and Python 3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$root/viewer/resources/model.md2" "$work/giant.md2" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
fields = struct.unpack_from("<4s16i", data)
frame_size, frame_count, frames_at = fields[4], fields[10], fields[14]
for frame in range(frame_count):
    at = frames_at + frame * frame_size
    scale_and_translate = struct.unpack_from("<6f", data, at)
    struct.pack_into("<6f", data, at, *(70.0 * value for value in scale_and_translate))
open(sys.argv[2], "wb").write(data)
PY
cp "$root/viewer/resources/model.pcx" "$work/giant.pcx"
"$here/startup-screenshot.sh" "$1" "$2" "$work/giant.md2"
