# Sourced by run.sh and test.sh: installs what a fresh Debian 12 machine lacks, then builds.
set -euo pipefail
packages=(g++ cmake ninja-build qt6-base-dev libgl-dev libglu1-mesa-dev libx11-dev libxtst-dev
          libgtest-dev xvfb xauth libgl1-mesa-dri x11-utils xdotool desktop-file-utils
          shared-mime-info xdg-utils libfile-mimeinfo-perl zlib1g-dev freeglut3-dev)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build"
