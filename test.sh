#!/usr/bin/env bash
# Installs what is missing, builds in build-test/, and runs the whole test suite, each test program
# on an Xvfb server of its own, with an empty home and temporary folder that must stay empty.
source "$(dirname "$0")/scripts/setup.sh" test
"$root/tests/support/with-empty-home" ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
