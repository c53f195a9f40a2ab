#!/usr/bin/env bash
# Installs what is missing, builds, and starts Dravik with any arguments given.
source "$(dirname "$0")/scripts/setup.sh" run
exec "$build/dravik" "$@"
