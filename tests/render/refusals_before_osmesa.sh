#!/usr/bin/env bash
# md2stage-cli render and md2stage-thumbnailer answer a refused file before
# OSMesa is loaded: under LD_DEBUG=libs the dynamic linker of the process
# (and of any program it turns into) never looks for libOSMesa or libLLVM,
# while for a sound file it does, in the drawing program. The message and
# the exit code are those of the drawing program run on the same command
# line. Without its drawing program the thumbnailer says so and writes nothing.
#   refusals_before_osmesa.sh <md2stage-cli> <md2stage-render> <md2stage-thumbnailer> <md2stage-draw-thumbnail> <default model>
set -euo pipefail
cli=$1
renderer=$2
thumbnailer=$3
thumbnail_drawer=$4
model=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY
fail() { echo "FAIL: $*"; exit 1; }

# A little-endian 32-bit number as four bytes.
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
# A copy of the default model with the 32-bit header field at offset set to value.
patched() {
    local offset=$1 value=$2 out=$3
    cp "$model" "$out"
    le32 "$value" | dd of="$out" bs=1 seek="$offset" conv=notrunc status=none
}

# The refused files: each a sound model spoiled in one way.
printf 'not a model\n' >"$work/notes.md2"
head -c 2000 "$model" >"$work/truncated.md2"
patched 4 7 "$work/version7-long.md2" && head -c 2000 "$work/version7-long.md2" >"$work/version7-truncated.md2"
patched 40 $((0xffffffff)) "$work/negative-frames.md2"
patched 32 1000000 "$work/triangles-past-end.md2"
patched 40 0 "$work/no-frames.md2"
{ printf 'PACK'; le32 12; le32 0; } >"$work/pak0.pak"
refused=("$work/notes.md2" "$work/truncated.md2" "$work/version7-truncated.md2" "$work/negative-frames.md2"
         "$work/triangles-past-end.md2" "$work/no-frames.md2" "$work/missing.md2"
         "$work/pak0.pak/models/tris.md2" "$work/pak1.pak/models/tris.md2")

# Runs a command under LD_DEBUG=libs: its exit code in status, its stderr
# in $work/stderr, the dynamic linker's lines in $work/libs.
status=0
traced() {
    rm -f "$work"/libs.* "$work/stderr"
    status=0
    LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/libs" "$@" 2>"$work/stderr" || status=$?
    cat "$work"/libs.* >"$work/libs" 2>/dev/null || : >"$work/libs"
}
# libOSMesa, and LLVM with it, unless a library preloaded (the sanitizer
# build preloads Mesa's DRI driver) brings LLVM already.
opengl_libraries='libOSMesa'
[ -n "${LD_PRELOAD:-}" ] || opengl_libraries='(libOSMesa|libLLVM)'
loads_opengl() { grep -qE "find library=$opengl_libraries" "$work/libs"; }

# front and drawer: the program as run and the drawing program it hands its
# command line to; the rest of the arguments the command line, with MODEL
# for the file and OUT for the output.
check_program() {
    local front=$1 drawer=$2 name input expected
    shift 2
    for input in "${refused[@]}"; do
        name=$(basename "$input")
        local words=("${@//MODEL/$input}")
        words=("${words[@]//OUT/$work/out.png}")
        "$drawer" "${words[@]}" 2>"$work/expected" && fail "$drawer takes $name"
        expected=$(cat "$work/expected")
        traced "$front" "${words[@]}"
        [ "$status" = 1 ] || fail "$(basename "$front") $name: exit code $status"
        [ "$(cat "$work/stderr")" = "$expected" ] ||
            fail "$(basename "$front") $name: says '$(cat "$work/stderr")', the drawing program '$expected'"
        ! loads_opengl || fail "$(basename "$front") $name: OpenGL loaded for a refused file"
        [ ! -e "$work/out.png" ] || fail "$(basename "$front") $name: wrote a file"
        echo "$(basename "$front") $name: $expected"
    done
    local words=("${@//MODEL/$model}")
    words=("${words[@]//OUT/$work/out.png}")
    traced "$front" "${words[@]}"
    [ "$status" = 0 ] || fail "$(basename "$front") of the default model: exit code $status: $(cat "$work/stderr")"
    grep -qE 'calling init: .*libOSMesa' "$work/libs" || fail "$(basename "$front"): no libOSMesa loaded for a picture"
    [ -s "$work/out.png" ] || fail "$(basename "$front") wrote no picture"
    rm -f "$work/out.png"
}

for program in "$cli" "$thumbnailer"; do
    ! readelf -d "$program" | grep -qE 'NEEDED.*(OSMesa|LLVM|GL)' || fail "$program needs an OpenGL library"
done
check_program "$cli" "$renderer" render MODEL --size 32x32 -o OUT
check_program "$thumbnailer" "$thumbnail_drawer" -s 32 MODEL OUT

# A refused weapon, after a model that warns of its version: the same warning and refusal.
patched 4 7 "$work/version7.md2"
"$renderer" render "$work/version7.md2" --weapon "$work/truncated.md2" -o "$work/out.png" 2>"$work/expected" &&
    fail "md2stage-render takes a truncated weapon"
traced "$cli" render "$work/version7.md2" --weapon "$work/truncated.md2" -o "$work/out.png"
[ "$status" = 1 ] && [ "$(cat "$work/stderr")" = "$(cat "$work/expected")" ] ||
    fail "a refused weapon: exit code $status, '$(cat "$work/stderr")' against '$(cat "$work/expected")'"
grep -q "warning: .*version7.md2: version 7" "$work/stderr" || fail "no warning of the version: $(cat "$work/stderr")"
! loads_opengl || fail "OpenGL loaded for a refused weapon"
mkdir "$work/alone"
cp "$thumbnailer" "$work/alone/"
traced "$work/alone/md2stage-thumbnailer" -s 32 "$model" "$work/out.png"
[ "$status" = 1 ] || fail "the thumbnailer without md2stage-draw-thumbnail exits with $status"
grep -q "^md2stage-thumbnailer: cannot start .*md2stage-draw-thumbnail: No such file or directory$" "$work/stderr" ||
    fail "without md2stage-draw-thumbnail: $(cat "$work/stderr")"
[ ! -e "$work/out.png" ] || fail "the thumbnailer without md2stage-draw-thumbnail left a file"
echo "PASS: refused files answered before OSMesa, in the drawing programs' words; a picture loads it"
