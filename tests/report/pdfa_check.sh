#!/bin/sh
# The archival form of a report of each kind vezcalc writes (one file, a file with time
# analysis, a reading list, a summary): qpdf --check and the rules of pdfa_check.py; and the
# checker itself refusing a copy whose font names lost their subset tags.
#   pdfa_check.sh VEZCALC EXAMPLES CHECKER
set -eu
vezcalc=$1 examples=$2 checker=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$vezcalc" -q --home . --report one.pdf "$examples/cold_room_numbered.csv" >/dev/null
"$vezcalc" -q --home . --report time.pdf "$examples/warehouse_probes.csv" >/dev/null
"$vezcalc" -q --home . --report list.pdf "$examples/stability_chamber.VEZ" >/dev/null
"$vezcalc" -q --home . --summary --report summary.pdf "$examples" >/dev/null
for f in one time list summary; do
    qpdf --check "$f.pdf" >/dev/null || { echo "qpdf --check fails on $f.pdf"; exit 1; }
    pdftotext "$f.pdf" - | tr '\n' ' ' | grep -q "not validated by a full PDF/A validator" \
        || { echo "$f.pdf does not say how far its archival form is checked"; exit 1; }
done
/usr/bin/python3 "$checker" one.pdf time.pdf list.pdf summary.pdf
/usr/bin/python3 - <<'PY'
import pikepdf
with pikepdf.open("one.pdf") as p:
    for o in p.objects:
        if isinstance(o, pikepdf.Dictionary) and o.get("/Subtype") == "/CIDFontType2":
            o.BaseFont = pikepdf.Name("/" + str(o.BaseFont).split("+", 1)[-1])
    p.save("untagged.pdf")
PY
if /usr/bin/python3 "$checker" untagged.pdf >faults.txt; then
    echo "the checker passes a font without its subset tag"; exit 1
fi
grep -q "lacks the subset tag" faults.txt
echo "PDF/A-1b rules kept by 4 reports"
