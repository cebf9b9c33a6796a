#!/usr/bin/env bash
# The program's code (src, and the generators and benchmarks beside it) passes the checks of
# .clang-tidy, run in parallel over the compile database of a build (default ./build). The tests
# are left out: they cost most of the time, for their test macros, and are not shipped. Skipped
# when clang-tidy is not installed.
set -u
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${KELPO_JOBS:-$(nproc)}
runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14)
if ! command -v clang-tidy >/dev/null || [ -z "$runner" ]; then
    echo "clang-tidy not installed; skipped"
    exit 0
fi
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json"; exit 1; }
# Not the generated tables of the build folder either.
"$runner" -p "$build" -j "$jobs" -quiet "$PWD/(src|tools|bench)/" >"$build/clang-tidy.log" 2>&1
status=$?
if [ $status -ne 0 ]; then
    grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u
    echo "clang-tidy found the above (the whole output is in $build/clang-tidy.log)"
    exit 1
fi
echo "clang-tidy ok"
