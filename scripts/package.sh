#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package in build/ (dravik_VERSION_ARCH.deb),
# its dependencies taken from the shared libraries that the program links.
source "$(dirname "$0")/setup.sh" package
cd "$build"
cpack
