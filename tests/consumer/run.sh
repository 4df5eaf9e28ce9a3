#!/usr/bin/env bash
# Another project's view of the ondo library: installs the Development
# component of a built tree into a scratch prefix, checks that every installed
# header compiles on its own, then builds the consumer program (program/)
# against the installed package (find_package) and against the source tree
# (add_subdirectory), and runs both: each must load the embedded default model.
#   run.sh <source dir> <build dir> <scratch dir>
# The compilers and flags come from CC, CXX, CFLAGS, CXXFLAGS, as CMake reads them.
set -euo pipefail
source_dir=$1
build_dir=$2
work=$3
jobs=$(nproc)
model=$source_dir/viewer/resources/model.md2

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" --component Development >"$work/install.log" \
    || { cat "$work/install.log"; fail "cmake --install of the Development component"; }

include_dir=$prefix/include/ondo
layer_include=()
[ -d "$include_dir/platform" ] && layer_include=(-I "$include_dir/platform")
count=0
while IFS= read -r header; do
    relative=${header#"$prefix/include"/}
    case $relative in ondo/platform/*) continue ;; esac
    echo "#include \"$relative\"" | "${CXX:-c++}" -std=c++17 -fsyntax-only ${CXXFLAGS:-} \
        -I "$prefix/include" "${layer_include[@]}" -x c++ - || fail "the installed $relative does not compile on its own"
    count=$((count + 1))
done < <(find "$include_dir" -name '*.h' | sort)
[ "$count" -gt 0 ] || fail "no headers installed in $include_dir"
echo "installed headers: $count, each compiles on its own"

# build_and_run <name> <cmake arguments...>
build_and_run() {
    local name=$1 output
    shift
    cmake -S "$source_dir/tests/consumer/program" -B "$work/$name" -DMD2_MODEL="$model" "$@" \
        >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; fail "$name: configure"; }
    cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { cat "$work/$name.log"; fail "$name: build"; }
    output=$("$work/$name/consumer") || fail "$name: the consumer exited with an error: $output"
    echo "$name: $output"
    [[ $output == "frames 164 "* ]] || fail "$name: expected the default model's 164 frames"
}

build_and_run find_package -DCMAKE_PREFIX_PATH="$prefix"
build_and_run add_subdirectory -DMD2STAGE_SOURCE_DIR="$source_dir"
echo "PASS: the ondo library works from its package and from the source tree"
