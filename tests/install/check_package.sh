#!/usr/bin/env bash
# The Debian packages (kalorix2-cli, kalorix2 and, when the Python module is built,
# python3-kalorix2), built from the build tree with CPack into a temporary folder, each checked
# by lintian: an error or a warning fails. The cli package must install on a server without the
# window's libraries, and the window's package must bring the cli package. Without lintian (or dpkg-deb) there is nothing to run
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
status=0
fail() { echo "FAIL: $*"; status=1; }
depends() { dpkg-deb -f "$1" Depends; }
CLI=$(ls "$T"/kalorix2-cli_*.deb 2>/dev/null)
APP=$(ls "$T"/kalorix2_*.deb 2>/dev/null)
[ -n "$CLI" ] && [ -n "$APP" ] || { ls "$T"; echo "FAIL: cpack made no kalorix2-cli and kalorix2 packages"; exit 1; }
echo "kalorix2-cli Depends: $(depends "$CLI")"
echo "kalorix2 Depends: $(depends "$APP")"
depends "$CLI" | grep -Eq 'libqt6(widgets|network|svg)' && fail "kalorix2-cli depends on Qt Widgets, Network or Svg"
depends "$CLI" | grep -q 'fonts-liberation' || fail "kalorix2-cli does not depend on the report's fonts"
depends "$APP" | grep -q 'kalorix2-cli (= ' || fail "kalorix2 does not depend on kalorix2-cli"
CONTENTS=$(dpkg-deb -c "$CLI")
grep -q '/usr/bin/vezcalc$' <<<"$CONTENTS" || fail "kalorix2-cli lacks vezcalc"
grep -q '/usr/bin/VEZ$' <<<"$CONTENTS" && fail "kalorix2-cli holds the window"
grep -q '/usr/lib/.*kalorix2/vezcalc-report\.so$' <<<"$CONTENTS" || fail "kalorix2-cli lacks vezcalc's report module"
for DEB in "$T"/*.deb; do
    # Pedantic and informational tags are shown for judgement; they do not fail the check.
    if lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$DEB"; then
        echo "lintian: $(basename "$DEB") is clean"
    else
        fail "lintian on $(basename "$DEB")"
    fi
done
exit "$status"
