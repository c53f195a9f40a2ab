# Sourced by run.sh, test.sh, bench/run and scripts/package.sh with their purpose (run, test, bench
# or package): installs what
# a fresh Debian 12 machine lacks for it, then configures and builds in build/ what it needs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/packages.sh"
purpose=$1
install_packages "$purpose"
testing=OFF
bench=OFF
[ "$purpose" = test ] && testing=ON
[ "$purpose" = bench ] && bench=ON
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=$testing \
    -DDRAVIK_BENCH=$bench > /dev/null
cmake --build "$build"
