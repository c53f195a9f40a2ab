# Sourced: install_packages PURPOSE... installs the Debian 12 packages that a fresh machine lacks
# for building and running the program (run), for the test suite (test), for the benchmarks
# (bench), for building and checking the Debian package (package) or for building and running the
# fuzz targets with clang's libFuzzer and sanitizers (fuzz), with apt-get, through sudo
# unless this is root. Installing starts no service: the printing tests run a CUPS scheduler of
# their own, not the system's.
# librsvg2-bin: rsvg-convert renders the program's icon into the icon theme's sizes at build time.
packages_run=(g++ cmake ninja-build qt6-base-dev libgl-dev libglu1-mesa-dev libx11-dev libgl1-mesa-dri
              libcups2-dev desktop-file-utils shared-mime-info librsvg2-bin libegl-dev libwayland-dev
              qt6-wayland)
packages_test=(libgtest-dev libxtst-dev zlib1g-dev xvfb xauth xdg-utils libfile-mimeinfo-perl
               libglib2.0-bin libatspi2.0-dev at-spi2-core dbus-daemon pkg-config
               cups-daemon cups-client printer-driver-cups-pdf poppler-utils dpkg-dev file appstream
               orca weston xdotool)
packages_bench=(freeglut3-dev libxtst-dev xvfb xauth weston)
packages_package=(dpkg-dev file appstream lintian)
packages_fuzz=(clang libclang-rt-14-dev)

install_packages() {
    local wanted=("${packages_run[@]}") purpose package
    for purpose in "$@"; do
        case $purpose in
        run) ;;
        test) wanted+=("${packages_test[@]}") ;;
        bench) wanted+=("${packages_bench[@]}") ;;
        package) wanted+=("${packages_package[@]}") ;;
        fuzz) wanted+=("${packages_fuzz[@]}") ;;
        *) echo "install_packages: no such purpose: $purpose" >&2; return 1 ;;
        esac
    done
    local missing=()
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    # A package's service (the system's CUPS scheduler) is not started on installing: Debian's
    # invoke-rc.d asks policy-rc.d, which refuses every start while this one is in place.
    local policy=/usr/sbin/policy-rc.d placed=""
    if [ ! -e "$policy" ]; then
        printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" > /dev/null
        $sudo chmod 755 "$policy"
        placed=yes
    fi
    local status=0
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
    [ -z "$placed" ] || $sudo rm -f "$policy"
    return $status
}
