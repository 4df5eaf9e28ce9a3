# Shared by the viewer's end-to-end checks: start md2stage under the current
# X display, find its window, take screenshots of its client area, wait for a
# picture to change within a bound, and end it with Alt+Q.
# shellcheck shell=bash

WORK=$(mktemp -d)
VIEWER_PID=""
WINDOW=""

# KEEP_SHOTS=<folder> keeps the screenshots of a run, to look at them.
keep_shots() {
    if [ -n "${KEEP_SHOTS:-}" ]; then
        mkdir -p "$KEEP_SHOTS" && cp "$WORK"/*.png "$KEEP_SHOTS"/ 2>/dev/null || true
    fi
}

cleanup_viewer() {
    keep_shots
    if [ -n "$VIEWER_PID" ]; then
        kill "$VIEWER_PID" 2>/dev/null || true
        wait "$VIEWER_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup_viewer EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# start_viewer <binary> [arguments...]: starts it and waits for its window.
# What it writes to stderr is also kept in $WORK/viewer.err.
start_viewer() {
    local binary=$1
    shift
    "$binary" "$@" 2> >(tee "$WORK/viewer.err" >&2) &
    VIEWER_PID=$!
    WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name '^(.* - )?MD2$' | head -n 1) \
        || fail "no window titled MD2 within 30 s"
    # Xvfb has no window manager: give the window the keyboard focus directly.
    xdotool windowfocus --sync "$WINDOW"
    wait_for 30 measure_client || fail "no scene drawn below the menu bar within 30 s"
}

# The client area lies below the menu bar: the first row, from the top, that
# is dark right of the overlay's corner (the scene's background is black).
CLIENT_TOP=""
measure_client() {
    import -window "$WINDOW" "$WORK/measure.png"
    local width height row brightness
    read -r width height < <(identify -format '%w %h\n' "$WORK/measure.png")
    for ((row = 0; row < height / 3; ++row)); do
        brightness=$(convert "$WORK/measure.png" -crop "60x1+$((width - 80))+$row" +repage -colorspace Gray \
            -format '%[fx:mean]' info:)
        if greater 0.15 "$brightness"; then
            CLIENT_TOP=$row
            return 0
        fi
    done
    return 1
}

# shot <name>: the client area as $WORK/<name>.png.
shot() {
    import -window "$WINDOW" "$WORK/full-$1.png"
    local width height
    read -r width height < <(identify -format '%w %h\n' "$WORK/full-$1.png")
    convert "$WORK/full-$1.png" -crop "$((width - 4))x$((height - CLIENT_TOP - 2))+2+$CLIENT_TOP" +repage "$WORK/$1.png"
}

# menu_item_x <index>: window x of the middle of the index-th (from 0) item of
# the menu bar, found as the runs of columns with dark text in the bar.
menu_item_x() {
    import -window "$WINDOW" "$WORK/menubar.png"
    local width
    width=$(identify -format '%w' "$WORK/menubar.png")
    convert "$WORK/menubar.png" -crop "${width}x$((CLIENT_TOP - 8))+0+3" +repage -colorspace Gray -threshold 50% \
        -negate -scale "${width}x1!" -depth 8 gray:- | od -An -tu1 -v | tr -s ' ' '\n' | grep -v '^$' |
        awk -v want="$1" '
            BEGIN { last = -1; runs = 0 }
            $1 > 0 {
                x = NR - 1
                if (last < 0 || x - last > 5) start[runs++] = x
                finish[runs - 1] = x
                last = x
            }
            END { if (want < runs) print int((start[want] + finish[want]) / 2) }'
}

# click_menu_bar <index>: clicks the index-th item of the menu bar.
click_menu_bar() {
    local x
    x=$(menu_item_x "$1")
    [ -n "$x" ] || fail "no menu bar item $1"
    xdotool mousemove --window "$WINDOW" "$x" $((CLIENT_TOP / 2)) click 1
}

# open_through_dialog <index> <path> [shot]: clicks the index-th item of the
# menu bar and types the path into the file dialog it opens (its picture saved
# as <shot>.png when a name is given), then Enter; fails unless the dialog
# opens and closes again.
open_through_dialog() {
    click_menu_bar "$1"
    local dialog
    dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open$' | head -n 1) ||
        fail "menu bar item $1 opened no file dialog"
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 20 "$2"
    if [ -n "${3:-}" ]; then
        import -window "$dialog" "$WORK/$3.png"
    fi
    xdotool key Return
    wait_for 20 window_gone '^Open$' || fail "the file dialog stayed open"
}

width_of() { identify -format '%w' "$WORK/$1.png"; }
height_of() { identify -format '%h' "$WORK/$1.png"; }

# mean <name> <w>x<h>+<x>+<y> [channel]: mean brightness (0..1) of a region.
mean() {
    local channel=${3:-}
    local fx='mean'
    [ -n "$channel" ] && fx="mean.$channel"
    convert "$WORK/$1.png" -crop "$2" +repage -format "%[fx:$fx]" info:
}

# lit <name> <geometry>: fraction of the region's pixels brighter than 0.5.
lit() {
    convert "$WORK/$1.png" -crop "$2" +repage -colorspace Gray -threshold 50% -format '%[fx:mean]' info:
}

# differing <a> <b> [geometry]: pixels that differ by more than 8 % between two shots.
differing() {
    local a=$WORK/$1.png b=$WORK/$2.png
    if [ -n "${3:-}" ]; then
        convert "$a" -crop "$3" +repage "$WORK/crop-a.png"
        convert "$b" -crop "$3" +repage "$WORK/crop-b.png"
        a=$WORK/crop-a.png
        b=$WORK/crop-b.png
    fi
    local count
    count=$(compare -metric AE -fuzz 8% "$a" "$b" null: 2>&1 || true)
    echo "${count%% *}"
}

greater() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# wait_for <seconds> <command...>: polls the command until it succeeds.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# The scene outside the overlay's corner: everything but the top 72 rows
# (five lines, the last naming a skin file).
scene_region() { echo "$(width_of "$1")x$(($(height_of "$1") - 72))+0+72"; }

# settles <name>: two shots in a row with the same scene (a paused viewer).
settles() {
    shot "$1-a"
    shot "$1"
    [ "$(differing "$1-a" "$1" "$(scene_region "$1")")" = 0 ]
}

# changes_from <reference> <name> [geometry]: a new shot differs from the reference.
changes_from() {
    shot "$2"
    greater "$(differing "$1" "$2" "${3:-$(scene_region "$1")}")" "${4:-50}"
}

# returns_to <reference> <name>: a new shot shows the reference's scene again.
returns_to() {
    shot "$2"
    [ "$(differing "$1" "$2" "$(scene_region "$1")")" = 0 ]
}

key() { xdotool windowfocus --sync "$WINDOW" key --clearmodifiers "$@"; }

# white_in <name> <geometry>: pixels of the region that are white in all channels (overlay text).
white_in() {
    convert "$WORK/$1.png" -crop "$2" +repage -fx 'r > 0.95 && g > 0.95 && b > 0.95 ? 1 : 0' -colorspace Gray \
        -format '%[fx:round(mean * w * h)]' info:
}

# The bands of the overlay's four lines: 12 pixels apart, baselines 17 to 53 below the top.
overlay_band() { echo "120x9+3+$((17 + 12 * $1 - 8))"; }

# window_gone <pattern>: no visible window has a title matching the pattern.
# dismiss_warning: waits for the viewer's warning box (captioned md2stage),
# keeps a picture of it and presses its OK with Return.
dismiss_warning() {
    local box
    box=$(timeout 30 xdotool search --sync --onlyvisible --name '^md2stage$' | head -n 1) \
        || fail "no warning box within 30 s"
    import -window "$box" "$WORK/warning.png"
    xdotool windowfocus --sync "$box" key Return
    wait_for 10 window_gone '^md2stage$' || fail "Return did not close the warning box"
}

window_gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

quit_with_alt_q() {
    xdotool windowfocus --sync "$WINDOW" key --clearmodifiers alt+q
    wait_for 10 bash -c "! kill -0 $VIEWER_PID 2>/dev/null" || fail "md2stage still running 10 s after Alt+Q"
    local status=0
    wait "$VIEWER_PID" || status=$?
    VIEWER_PID=""
    [ "$status" -eq 0 ] || fail "exit code $status after Alt+Q"
}
