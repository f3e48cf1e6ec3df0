#!/usr/bin/env bash
# The Debian package, built from the build tree with CPack into a temporary folder, checked by
# lintian: an error or a warning fails. Without lintian (or dpkg-deb) there is nothing to run
# (status 77: skipped).
#
#   check_package.sh BUILD_DIR
set -uo pipefail
BUILD=$1
command -v lintian >/dev/null && command -v dpkg-deb >/dev/null \
    || { echo "lintian is not installed: package not checked"; exit 77; }
# A sanitizer build is for finding faults, not for shipping.
grep -q '^CMAKE_CXX_FLAGS:STRING=.*-fsanitize' "$BUILD/CMakeCache.txt" \
    && { echo "a sanitizer build: package not checked"; exit 77; }
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

cpack -G DEB -B "$T" --config "$BUILD/CPackConfig.cmake" >"$T/cpack.log" 2>&1 \
    || { cat "$T/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }
DEB=$(ls "$T"/*.deb)
# Pedantic and informational tags are shown for judgement; they do not fail the check.
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$DEB"
status=$?
[ "$status" = 0 ] && echo "lintian: $(basename "$DEB") is clean" || echo "FAIL: lintian on $(basename "$DEB")"
exit "$status"
