#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, each test program on an Xvfb
# server of its own.
source "$(dirname "$0")/scripts/setup.sh" test
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
