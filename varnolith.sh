#!/usr/bin/env bash
# Installs what is missing, builds Release and starts Varnolith.  Arguments go to the program.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
vl_install_packages
vl_configure_and_build "$VL_ROOT/build" -DCMAKE_BUILD_TYPE=Release -- varnolith
exec "$VL_ROOT/build/bin/varnolith" "$@"
