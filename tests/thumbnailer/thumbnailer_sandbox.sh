#!/usr/bin/env bash
# md2stage-thumbnailer as GNOME's file manager runs it: in a bubblewrap
# sandbox that shows /usr alone, read-only, with the input copied to a fixed
# name under /tmp, no network, no home folder, no display. The binary is
# installed the way `cmake --install` with the default prefix lays it out,
# as /usr/local/bin/md2stage-thumbnailer and the program that draws for it,
# /usr/local/libexec/md2stage/md2stage-draw-thumbnail (their prefix folder
# bound there over an empty /usr/local), after checking that they need
# nothing of the build tree: no RUNPATH, and every library they load from /usr.
#   thumbnailer_sandbox.sh <md2stage-thumbnailer> <md2stage-draw-thumbnail> <default model>
#                          <malformed fixtures writer> <regressions folder>
set -euo pipefail
thumbnailer=$1
drawer=$2
model=$3
malformed_writer=$4
regressions=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if ! bwrap --ro-bind /usr /usr --symlink usr/lib /lib --symlink usr/lib64 /lib64 --unshare-all /usr/bin/true \
    2>/dev/null; then
    echo "SKIP: bubblewrap cannot make a sandbox here"
    exit 77
fi

mkdir -p "$work/prefix/bin" "$work/prefix/libexec/md2stage" "$work/out"
install -m 755 "$thumbnailer" "$work/prefix/bin/md2stage-thumbnailer"
install -m 755 "$drawer" "$work/prefix/libexec/md2stage/md2stage-draw-thumbnail"
for binary in "$work/prefix/bin/md2stage-thumbnailer" "$work/prefix/libexec/md2stage/md2stage-draw-thumbnail"; do
    if readelf -d "$binary" | grep -qE 'RUNPATH|RPATH'; then
        fail "$(basename "$binary") carries a library path of the build"
    fi
    outside=$(ldd "$binary" | awk '$3 ~ /^\// && $3 !~ /^\/(usr\/)?lib/ { print $3 }')
    [ -z "$outside" ] || fail "$(basename "$binary"): libraries from outside /usr: $outside"
done

# What the sanitizer build needs inside: its options, and the suppressions
# they name, bound at a fixed place outside the sandbox's /tmp (a checkout
# under /tmp would otherwise have bwrap make its mount point in the output
# folder).
sanitizer_binds=()
for variable in ASAN_OPTIONS UBSAN_OPTIONS LD_PRELOAD; do
    [ -n "${!variable:-}" ] && sanitizer_binds+=(--setenv "$variable" "${!variable}")
done
if [ -n "${LSAN_OPTIONS:-}" ]; then
    leak_options=$LSAN_OPTIONS
    if [[ $LSAN_OPTIONS =~ suppressions=([^:]+) ]]; then
        sandbox_suppressions=/sanitizer/leak-suppressions.txt
        sanitizer_binds+=(--ro-bind "${BASH_REMATCH[1]}" "$sandbox_suppressions")
        leak_options=${LSAN_OPTIONS/suppressions=${BASH_REMATCH[1]}/suppressions=$sandbox_suppressions}
    fi
    sanitizer_binds+=(--setenv LSAN_OPTIONS "$leak_options")
fi

# One thumbnail as the file manager asks for it: exit code, seconds taken.
thumbnail() {
    local input=$1 size=$2
    rm -f "$work/out/"*
    local start end status=0
    start=$(date +%s%N)
    env -i PATH=/usr/bin:/bin HOME=/nonexistent bwrap \
        --ro-bind /usr /usr --symlink usr/lib /lib --symlink usr/lib64 /lib64 --symlink usr/bin /bin \
        --symlink usr/sbin /sbin --ro-bind-try /etc/ld.so.cache /etc/ld.so.cache --proc /proc --dev /dev \
        --chdir / --setenv GIO_USE_VFS local --unshare-all --die-with-parent \
        --tmpfs /usr/local --ro-bind "$work/prefix" /usr/local \
        --bind "$work/out" /tmp --ro-bind "$input" /tmp/gnome-desktop-file-to-thumbnail.md2 \
        "${sanitizer_binds[@]}" \
        /usr/local/bin/md2stage-thumbnailer -s "$size" /tmp/gnome-desktop-file-to-thumbnail.md2 \
        /tmp/gnome-desktop-thumbnailer.png 2>"$work/stderr" || status=$?
    end=$(date +%s%N)
    SECONDS_TAKEN=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
    return "$status"
}

thumbnail "$model" 256 || fail "the default model: exit code $?: $(cat "$work/stderr")"
png=$work/out/gnome-desktop-thumbnailer.png
echo "default model: $(identify -format '%wx%h %[channels]' "$png") in ${SECONDS_TAKEN}s"
[ "$(identify -format '%wx%h %[channels]' "$png")" = "256x256 srgba" ] || fail "not a 256 x 256 PNG with alpha"
covered=$(convert "$png" -alpha extract -threshold 50% -format '%[fx:int(mean*w*h)]' info:)
corners=$(convert "$png" -alpha extract -crop 12x12+0+0 -format '%[fx:maxima]' info:)
lit=$(convert "$png" -alpha off -colorspace Gray -threshold 30% -format '%[fx:int(mean*w*h)]' info:)
echo "model pixels: $covered, lit: $lit, corner alpha: $corners"
[ "$covered" -gt 6000 ] && [ "$lit" -gt 3000 ] || fail "the model is not visible"
[ "$corners" = 0 ] || fail "the background is not transparent"
# The input's mount point is bwrap's; nothing else but the thumbnail.
written() { ls "$work/out" | grep -vx gnome-desktop-file-to-thumbnail.md2 || true; }
[ "$(written)" = gnome-desktop-thumbnailer.png ] || fail "stray files: $(written)"

thumbnail "$model" 128 || fail "size 128"
[ "$(identify -format '%wx%h' "$png")" = 128x128 ] || fail "size 128 gave $(identify -format '%wx%h' "$png")"

# A thumbnail is drawn by softpipe, which starts sooner than llvmpipe: the
# pixels are llvmpipe's to within one level in each channel.
"$thumbnailer" -s 256 "$model" "$work/softpipe.png"
GALLIUM_DRIVER=llvmpipe "$thumbnailer" -s 256 "$model" "$work/llvmpipe.png"
difference=$(compare -metric PAE "$work/softpipe.png" "$work/llvmpipe.png" null: 2>&1 || true)
echo "softpipe against llvmpipe, largest difference: $difference"
awk -v d="$difference" 'BEGIN { sub(/^[^(]*\(/, "", d); exit !(d + 0 <= 1.01 / 255) }' ||
    fail "softpipe's thumbnail differs from llvmpipe's by more than one level: $difference"

# Malformed inputs: refused within a second, nothing written.
mkdir -p "$work/malformed"
"$malformed_writer" "$work/malformed" || fail "could not write the malformed files"
head -c 68 "$model" >"$work/malformed/header-only.md2"
: >"$work/malformed/empty.md2"
printf 'IDP2\x08\x00\x00\x00' >"$work/malformed/short-header.md2"
for input in "$work/malformed/truncated.md2" "$work/malformed/bad-indices.md2" "$work/malformed/huge.pcx" \
    "$work/malformed/header-only.md2" "$work/malformed/empty.md2" "$work/malformed/short-header.md2" \
    "$regressions"/md2/*; do
    status=0
    thumbnail "$input" 256 || status=$?
    echo "$(basename "$input"): exit $status in ${SECONDS_TAKEN}s"
    if [ "$status" -eq 0 ]; then
        # A file the loader takes after all (a kept fuzz input may be a sound model).
        [ "$(identify -format '%wx%h' "$png")" = 256x256 ] || fail "$(basename "$input"): exit 0 without a thumbnail"
    else
        [ "$status" -eq 1 ] || fail "$(basename "$input"): exit code $status: $(cat "$work/stderr")"
        awk -v s="$SECONDS_TAKEN" 'BEGIN { exit !(s < 1) }' || fail "$(basename "$input") was refused in ${SECONDS_TAKEN}s"
        [ -z "$(written)" ] || fail "$(basename "$input"): left $(written)"
        grep -q "md2stage-thumbnailer: /tmp/gnome-desktop-file-to-thumbnail.md2: " "$work/stderr" ||
            fail "$(basename "$input"): message: $(cat "$work/stderr")"
    fi
done
echo "PASS: thumbnails in the sandbox; malformed inputs refused within a second, nothing written"
