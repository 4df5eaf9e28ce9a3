# Shared by the scripts: paths, the build, a private X server, the Debian
# packages, and the answer to --help.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
JOBS=${JOBS:-$(nproc)}

build_linux() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$BUILD_DIR" -j "$JOBS"
}

# The sanitizer build (scripts/test --sanitize): AddressSanitizer with leak
# checks and UndefinedBehaviorSanitizer in build-asan/; the first fault ends the
# program. Mesa's driver is preloaded so that it stays loaded until the leak
# check at exit: otherwise what it keeps for the life of the process is reported
# as leaked from an unloaded library, which no suppression can name.
SANITIZER_ARGS=()
use_sanitizers() {
    BUILD_DIR=$ROOT/build-asan
    local flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    SANITIZER_ARGS=(-DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags")
    export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:verify_asan_link_order=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0
    local driver
    for driver in /usr/lib/*/dri/swrast_dri.so; do
        [ -e "$driver" ] && export LD_PRELOAD=$driver
    done
}

# Starts Xvfb on a free display and exports DISPLAY; stop_private_xvfb ends it.
# -noreset: without it the server resets whenever its last client leaves, and
# a test that connects in that moment finds no display.
XVFB_PID=""
start_private_xvfb() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset +extension GLX 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 20 number <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
    rm -f "$fifo"
    export DISPLAY=":$number"
}

stop_private_xvfb() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}

# install_missing_packages [--with-recommends] PACKAGE...: apt-get installs
# those not installed yet (adding the i386 architecture first if one of them
# needs it); touches dpkg and apt only when something is missing. Without
# --with-recommends, only what the packages depend on comes along.
install_missing_packages() {
    local sudo="" missing=() package recommends=--no-install-recommends
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if [ "${1:-}" = --with-recommends ]; then
        recommends=--install-recommends
        shift
    fi
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [[ " ${missing[*]}" == *":i386"* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "Adding the i386 architecture"
        $sudo dpkg --add-architecture i386
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "$recommends" "${missing[@]}"
}

# show_usage_if_asked "$@": with -h or --help as the first argument, prints
# the usage that the script's caller passed on standard input and exits.
show_usage_if_asked() {
    case "${1:-}" in
    -h | --help)
        cat
        exit 0
        ;;
    esac
}
