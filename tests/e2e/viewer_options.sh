#!/usr/bin/env bash
# End to end: md2stage's options and a missing display. --help and -h print
# the usage on stdout and --version the version, each with exit code 0 and no
# window (they need no display at all); an unknown option exits 2 with the
# usage on stderr; without a display (DISPLAY and WAYLAND_DISPLAY unset, or no
# X server at DISPLAY) md2stage exits 1 with one line that says why.
# Arguments: md2stage, the project's version.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"
viewer=$1
version=$2

# run <name> <command...>: runs it within 20 s; its exit code, stdout and
# stderr in $WORK/<name>.{status,out,err}.
run() {
    local name=$1 status=0
    shift
    timeout 20 "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
    echo "$status" >"$WORK/$name.status"
}
status_of() { cat "$WORK/$1.status"; }
expect_status() { [ "$(status_of "$1")" = "$2" ] || fail "$1: exit code $(status_of "$1"), expected $2"; }
no_window() { window_gone '^(.* - )?MD2$' || fail "$1: a window titled MD2 is showing"; }

for option in --help -h; do
    run "help$option" "$viewer" "$option"
    expect_status "help$option" 0
    grep -q '^Usage: md2stage \[MODEL.md2\]$' "$WORK/help$option.out" || fail "$option: no usage on stdout"
    grep -q 'MODEL.md2 MODEL_SKIN WEAPON.md2 WEAPON_SKIN' "$WORK/help$option.out" || fail "$option: no four-path form"
    grep -q 'Alt+Q' "$WORK/help$option.out" || fail "$option: the keys are not listed"
    grep -q 'man md2stage' "$WORK/help$option.out" || fail "$option: the documentation is not named"
    [ ! -s "$WORK/help$option.err" ] || fail "$option: wrote to stderr: $(cat "$WORK/help$option.err")"
    no_window "$option"
    run "help$option-headless" env -u DISPLAY -u WAYLAND_DISPLAY "$viewer" "$option"
    expect_status "help$option-headless" 0
    cmp -s "$WORK/help$option.out" "$WORK/help$option-headless.out" || fail "$option without a display: another usage"
done

run version "$viewer" --version
expect_status version 0
[ "$(cat "$WORK/version.out")" = "md2stage $version" ] || fail "--version printed '$(cat "$WORK/version.out")'"
[ ! -s "$WORK/version.err" ] || fail "--version wrote to stderr"
no_window --version

for option in --bogus -x; do
    run "unknown$option" "$viewer" "$option"
    expect_status "unknown$option" 2
    [ ! -s "$WORK/unknown$option.out" ] || fail "$option: wrote to stdout"
    [ "$(head -n 1 "$WORK/unknown$option.err")" = "md2stage: unknown option '$option'" ] ||
        fail "$option: stderr begins '$(head -n 1 "$WORK/unknown$option.err")'"
    grep -q '^Usage: md2stage' "$WORK/unknown$option.err" || fail "$option: no usage on stderr"
    no_window "$option"
done

# no_display <name> <expected line> <environment...>: exit code 1 and that one line.
no_display() {
    local name=$1 line=$2
    shift 2
    run "$name" env "$@" "$viewer"
    expect_status "$name" 1
    [ "$(wc -l <"$WORK/$name.err")" = 1 ] && [ "$(cat "$WORK/$name.err")" = "$line" ] ||
        fail "$name: stderr was '$(cat "$WORK/$name.err")'"
    echo "$name: $line"
}
no_display unset "md2stage: no display to show the window on (DISPLAY is not set)" -u DISPLAY -u WAYLAND_DISPLAY
unused=90
while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do
    unused=$((unused + 1))
done
no_display unreachable "md2stage: no display to show the window on (no X server answers at DISPLAY=:$unused)" \
    -u WAYLAND_DISPLAY DISPLAY=":$unused"

echo "PASS: --help, -h and --version exit 0 without a window, an unknown option exits 2 with the usage on" \
    "stderr, no display exits 1 with one line"
