#!/usr/bin/env bash
# The install tree, installed into a temporary prefix: its files, the desktop-entry and
# AppStream validators, the man page against vezcalc's options, and the installed window
# keeping its settings and results in the per-user data folder, opening a file named on its
# command line and taking a file handed over by a second start.
#
#   check_install.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
BUILD=$1
SRC=$2
ID=example.kalorix.KalorixII
T=$(mktemp -d)
P="$T/prefix"
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    rm -rf "$T"
}
trap cleanup EXIT
FAILS=0
PASSES=0
check() {   # check WHAT COMMAND...: runs COMMAND, counts and reports the result
    local what=$1; shift
    if "$@"; then PASSES=$((PASSES + 1)); else echo "FAIL: $what"; FAILS=$((FAILS + 1)); fi
}
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is not installed (tools/setup.sh installs it)"; exit 1; }; }
need desktop-file-validate
need appstreamcli
need mandoc

cmake --install "$BUILD" --prefix "$P" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

# --- the files ---------------------------------------------------------------------------
for f in bin/VEZ bin/vezcalc share/kalorix2/VEZ.hlp share/applications/$ID.desktop \
         share/metainfo/$ID.metainfo.xml share/icons/hicolor/scalable/apps/$ID.svg \
         share/icons/hicolor/48x48/apps/$ID.png share/icons/hicolor/256x256/apps/$ID.png \
         share/man/man1/vezcalc.1.gz share/man/man1/VEZ.1.gz share/doc/kalorix2/copyright \
         share/doc/kalorix2/changelog.gz share/mime/packages/kalorix2.xml \
         share/kalorix2/examples/warehouse_probes.csv share/kalorix2/examples/stability_chamber.VEZ; do
    check "installed $f" test -f "$P/$f"
done
check "executables are executable" test -x "$P/bin/VEZ" -a -x "$P/bin/vezcalc"
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
check "48 px icon is 48x48" test "$(png_size "$P/share/icons/hicolor/48x48/apps/$ID.png")" = 48x48
check "256 px icon is 256x256" test "$(png_size "$P/share/icons/hicolor/256x256/apps/$ID.png")" = 256x256

# --- the desktop entry and the metainfo ----------------------------------------------------
DESKTOP="$P/share/applications/$ID.desktop"
check "desktop-file-validate" desktop-file-validate "$DESKTOP"
check "appstreamcli validate --no-net" appstreamcli validate --no-net "$P/share/metainfo/$ID.metainfo.xml"
for key in Name GenericName Comment Exec Icon Categories MimeType StartupWMClass; do
    check "desktop entry has $key" grep -q "^$key=." "$DESKTOP"
done
check "one main category" grep -qx 'Categories=Science;' "$DESKTOP"
check "opens CSV files, workbooks and reading lists" grep -qx 'MimeType=text/csv;application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;text/x-kalorix-vez;' "$DESKTOP"
check "Exec starts the installed VEZ with a file" grep -qx 'Exec=VEZ %f' "$DESKTOP"
check "Icon is the installed icon" grep -qx "Icon=$ID" "$DESKTOP"
check "metainfo names the release" grep -q '<release version="2.0"' "$P/share/metainfo/$ID.metainfo.xml"
check "metainfo has a screenshot" grep -q '<screenshot type="default">' "$P/share/metainfo/$ID.metainfo.xml"

# --- the reading-list file type -------------------------------------------------------------
if command -v update-mime-database >/dev/null; then
    update-mime-database "$P/share/mime" 2>/dev/null
    check "reading lists have a file type (any case)" grep -qxF '50:text/x-kalorix-vez:*.vez' "$P/share/mime/globs2"
    if command -v gio >/dev/null; then
        printf '20\r\n25\r\n' > "$T/list.VEZ"
        cp "$T/list.VEZ" "$T/list.vez"
        for f in list.VEZ list.vez; do
            type=$(XDG_DATA_DIRS="$P/share:/usr/share" gio info -a standard::content-type "$T/$f" | sed -n 's/.*content-type: //p')
            check "$f is detected as a reading list" test "$type" = text/x-kalorix-vez
        done
    fi
fi

# --- the man pages and the commands ------------------------------------------------------------
MAN="$T/vezcalc.1"
gzip -dc "$P/share/man/man1/vezcalc.1.gz" > "$MAN"
for page in vezcalc VEZ; do
    check "man page $page.1 passes mandoc's lint" \
        mandoc -T lint -W warning "$P/share/man/man1/$page.1.gz"
    check "man page $page.1 has no stray form feeds" \
        test "$(gzip -dc "$P/share/man/man1/$page.1.gz" | tr -dc '\f' | wc -c)" = 0
done
for opt in $("$P/bin/vezcalc" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    check "man page describes $opt" grep -q -- "$(printf '%s' "$opt" | sed 's/-/\\\\-/g')" "$MAN"
done
for section in NAME SYNOPSIS DESCRIPTION OPTIONS SUMMARY '"EXIT STATUS"' EXAMPLES; do
    check "man page section $section" grep -q "^\.SH $section" "$MAN"
done
if command -v man >/dev/null; then
    for page in vezcalc VEZ; do
        check "man page $page.1 renders without warnings" \
            test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$P/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
    done
fi
# Bash completion, as bash-completion loads it: the function is registered for vezcalc, offers
# every option --help lists, and the values of the options that take a fixed set.
COMPLETION="$P/share/bash-completion/completions/vezcalc"
complete_words() {   # complete_words WORD...: what completing the last word offers, one a line
    bash -c 'shopt -s extglob progcomp; source "$1"; shift
             COMP_WORDS=(vezcalc "$@"); COMP_CWORD=$#; _vezcalc; printf "%s\n" "${COMPREPLY[@]}"' \
        _ "$COMPLETION" "$@" 2>&1
}
check "bash completion is registered" \
    test "$(bash -c 'source "$1"; complete -p vezcalc' _ "$COMPLETION")" = "complete -F _vezcalc vezcalc"
check "bash completion offers every option of --help" \
    test "$(complete_words - | grep -- '^--' | sort)" = "$("$P/bin/vezcalc" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)"
check "bash completion of --form" test "$(complete_words --form)" = "--format"
check "bash completion of --format values" test "$(complete_words --format '' | tr '\n' ' ')" = "tsv csv json jsonl "
# File names without the user's extglob (bash without bash-completion leaves it off), which is
# left as it was.
mkdir -p "$T/complete" && touch "$T/complete/a.csv" "$T/complete/b.txt" "$T/complete/c.VEZ"
check "bash completion offers logger files without extglob" \
    test "$(cd "$T/complete" && bash -c 'shopt -u extglob; source "$1"; COMP_WORDS=(vezcalc ""); COMP_CWORD=1
                                           _vezcalc; printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "; shopt -q extglob && echo on' \
                                         _ "$COMPLETION" 2>&1)" = "a.csv c.VEZ "
check "installed vezcalc computes" "$P/bin/vezcalc" "$SRC/examples/warehouse_probes.csv" --output "$T/single.csv"
check "installed vezcalc summarises" "$P/bin/vezcalc" --summary "$SRC/examples" --output "$T/summary.csv"
# The report's drawing code is a module of vezcalc's own, loaded for a report alone.
check "vezcalc's report module is installed" test "$(ls "$P"/lib/*/kalorix2/vezcalc-report.so "$P"/lib/kalorix2/vezcalc-report.so 2>/dev/null | wc -l)" = 1
check "vezcalc starts without Qt Gui and qpdf" test -z "$(readelf -d "$P/bin/vezcalc" | grep -E 'NEEDED.*(Qt6Gui|qpdf)')"
mkdir -p "$T/reports"
check "installed vezcalc writes a report" "$P/bin/vezcalc" --home "$T/reports" --report "$T/reports/r.pdf" \
    "$SRC/examples/warehouse_probes.csv" --output "$T/reports/r.csv"
check "the installed report is a PDF" test "$(head -c 5 "$T/reports/r.pdf" 2>/dev/null)" = "%PDF-"

# --- the installed window --------------------------------------------------------------------
# A home of its own: the per-user data folder, the lock and the socket all inside $T.
export HOME="$T/home" XDG_DATA_HOME="$T/home/.local/share" XDG_CONFIG_HOME="$T/home/.config"
export XDG_RUNTIME_DIR="$T/run" TMPDIR="$T/tmp" QT_QPA_PLATFORM=offscreen
unset VEZ_HOME
mkdir -p "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR" "$T/data" && chmod 700 "$XDG_RUNTIME_DIR"
APPDATA="$XDG_DATA_HOME/Kalorix Labs/KALORIX II"
printf 'Date,Time,P1\r\n12/05/2007,10:30,20\r\n12/05/2007,10:40,25\r\n' > "$T/data/first day.csv"
printf 'Date,Time,P1\r\n12/06/2007,10:30,30\r\n12/06/2007,10:40,35\r\n' > "$T/data/second day.csv"

wait_for() {   # wait_for SECONDS COMMAND...: true once COMMAND is
    local until=$((SECONDS + $1)); shift
    while ! "$@"; do [ $SECONDS -ge $until ] && return 1; sleep 0.2; done
}
results_name() { grep -qx "$1"$'\r' "$APPDATA/VEZ_Result.csv" 2>/dev/null; }

"$P/bin/VEZ" "$T/data/first day.csv" > "$T/window.log" 2>&1 &
PIDS+=($!)
check "installed window keeps VEZ.dta in the per-user data folder" wait_for 30 test -f "$APPDATA/VEZ.dta"
check "a file on the command line is picked and computed" wait_for 30 results_name "first day.csv"
check "the picked file's VEZ is in the result file" grep -q "22.8" "$APPDATA/VEZ_Result.csv"
check "nothing written beside the executables" test "$(ls "$P/bin")" = "$(printf 'VEZ\nvezcalc')"
check "VEZ.dta keeps the remembered folder" grep -q "^$HOME/VEZ/" "$APPDATA/VEZ.dta"
check "the first start fills the new data folder with the examples" \
    cmp -s "$HOME/VEZ/warehouse_probes.csv" "$SRC/examples/warehouse_probes.csv"

# A second start with a file hands it over and ends; the running copy computes it.
timeout 20 "$P/bin/VEZ" "$T/data/second day.csv" > "$T/second.log" 2>&1
check "a second start with a file ends at once (status 0)" test $? = 0
check "the running copy took the handed-over file" wait_for 30 results_name "second day.csv"
check "the first copy is still running" kill -0 "${PIDS[0]}"

if [ "$FAILS" -gt 0 ]; then
    echo "--- window log"; cat "$T/window.log" "$T/second.log" 2>/dev/null | head -20
fi
echo "$PASSES passed, $FAILS failed"
[ "$FAILS" = 0 ]
