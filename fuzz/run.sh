#!/usr/bin/env bash
# Installs what is missing, builds the fuzz targets with clang and runs all three at once for the
# given number of seconds (default 600). Any finding (a crash, a sanitizer's report, a leak, a
# timeout, too much memory, a target's own check) makes the run fail. Corpora grow in
# build-fuzz/corpus, starting from the seeds here; findings are written to build-fuzz/findings.
# An allocation beyond 4 GiB fails and returns null, as it does on a machine without that much
# memory: Qt's settings reader asks for whatever a stored count says and copes when it gets nothing.
set -euo pipefail
seconds=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
targets=(command_line shell_request profile)
source "$root/scripts/packages.sh"
install_packages fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDRAVIK_FUZZ=ON -DBUILD_TESTING=OFF > /dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"
mkdir -p "$build/findings"
pids=()
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=4096 "$build/fuzz/fuzz_$target" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=4096 -malloc_limit_mb=1000000 \
        -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
        "$build/corpus/$target" "$root/fuzz/seeds/$target" > "$build/findings/$target.log" 2>&1 &
    pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || failed+=("${targets[$i]}")
done
for target in "${targets[@]}"; do
    echo "== $target"
    grep -E '^stat::number_of_executed_units|^stat::peak_rss|^==.*ERROR|^SUMMARY|Test unit written|^Base64' \
        "$build/findings/$target.log" || true
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz/run.sh: findings in ${failed[*]}; see $build/findings" >&2
    exit 1
fi
