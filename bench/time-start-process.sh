#!/usr/bin/env bash
# Times the program's start with the sample book beside a bare Qt main window, as whole processes taking
# turns on one Xvfb server, from the exec to the first picture of the first window:
#   bench/time-start-process.sh BUILD_DIR [RUNS] [FLOOR_SIZE]
# The bare window covers the screen's work area as the program's does, or takes FLOOR_SIZE (e.g. 800x600).
#   bench/time-start-process.sh --profile BUILD_DIR [RUNS] [FLOOR_SIZE]
# times both step by step, from the marks they write (bench_start_time --profile).
# The options, the book list and the log go into a scratch folder, so every run starts alike and the
# user's own are left alone. Prints each run, the medians and their ratio (bench_start_time).
set -euo pipefail
profile=
if [ "${1:-}" = --profile ]; then
    profile=--profile
    shift
fi
build=$(cd "${1:?build folder, e.g. build/release}" && pwd)
runs=${2:-9}
floor=("$build/bench/bench_bare_window" ${3:+"$3"})
source=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
server=
cleanup() {
    [ -z "$server" ] || kill "$server" 2> /dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/lernfold"
mkdir -m 700 "$scratch/runtime"
cp "$source/samples/The Sample Book.lnf" "$scratch/"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export LERNFOLD_CONFIG_DIR="$scratch/lernfold" XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=xcb

# One server for the whole run; it writes its display number into a file once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$scratch/display" > "$scratch/xvfb.log" 2>&1 &
server=$!
for ((i = 0; i < 100; i++)); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
display=$(< "$scratch/display")
export DISPLAY=":$display"

"$build/bench/bench_start_time" $profile --runs "$runs" "${floor[@]}" -- "$build/lernfold" "$scratch/The Sample Book.lnf"
