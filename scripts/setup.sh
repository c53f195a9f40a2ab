# Sourced by run.sh, test.sh, bench/run and scripts/package.sh with their purpose (run, test, bench
# or package): installs what a fresh Debian 12 machine lacks for it, then configures and builds
# the purpose's own folder, which no other purpose configures otherwise: build/ for the program as
# it is run and packaged, build-test/ with the test suite, build-bench/ with the benchmarks.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/packages.sh"
purpose=$1
install_packages "$purpose"
case $purpose in
run | package) build="$root/build" testing=OFF bench=OFF ;;
test) build="$root/build-test" testing=ON bench=OFF ;;
bench) build="$root/build-bench" testing=OFF bench=ON ;;
esac
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=$testing \
    -DDRAVIK_BENCH=$bench > /dev/null
cmake --build "$build"
