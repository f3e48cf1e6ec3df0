#!/usr/bin/python3
"""Write the big workbooks the workbook load is measured on, and the same sheet as CSV.

Two shapes, each from a fixed seed (the same arguments always give the same bytes):

  repeat  a sheet whose rows all carry the same readings (a logger that held its values,
          or a template filled down), its cells stored without references: the XML packs
          far better than readings do. 1,048,575 rows of 50 probes make a 12 MB workbook of
          1,005 MB of sheet XML (81:1, under the 100:1 a part may unpack to).
  noise   readings in the year file's shape (a date-time cell by its format, probes with a
          daily cycle and noise, three decimals, the header as shared strings), as many rows
          as asked: 960,000 rows of 11 probes make a 68 MB workbook of 404 MB of sheet XML.

    generate_workbooks.py OUT.xlsx [--shape repeat|noise] [--rows N] [--probes P] [--csv OUT.csv]

--csv writes the same sheet as the program's CSV text of it (dates in ISO form, CR LF), for
the memory target, which counts against the size of the same data saved as CSV.
"""

import argparse
import random
import sys
import zipfile

SEED = 35
NS = (' xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
      ' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
START_SERIAL = 46023  # 2026-01-01 in the 1900 date system


def column_name(c):
    s = ""
    while c > 0:
        c, r = divmod(c - 1, 26)
        s = chr(ord("A") + r) + s
    return s


def iso_of(serial_minutes):
    """The CSV text of a date-time cell: 2026-01-01 00:00:00 from minutes after the start."""
    import datetime
    t = datetime.datetime(2026, 1, 1) + datetime.timedelta(minutes=serial_minutes)
    return t.strftime("%Y-%m-%d %H:%M:%S")


def readings(rng, probes):
    """A generator of one row of readings (strings) per call, the year file's shape."""
    import math
    levels = [rng.uniform(21.0, 23.0) for _ in range(probes)]
    swings = [rng.uniform(2.0, 3.5) for _ in range(probes)]
    phases = [rng.uniform(0, 2 * math.pi) for _ in range(probes)]
    minute = 0
    while True:
        angle = 2 * math.pi * minute / 1440
        yield ["%.3f" % (levels[p] + swings[p] * math.sin(angle + phases[p]) + rng.gauss(0, 0.08))
               for p in range(probes)]
        minute += 1


def write(out, shape, rows, probes, csv_path):
    rng = random.Random(SEED)
    headers = ["Time"] + ["Probe %d" % (p + 1) for p in range(probes)]
    cols = [column_name(c + 1) for c in range(len(headers))]
    csv = open(csv_path, "w", newline="") if csv_path else None
    if csv:
        csv.write(",".join(headers) + "\r\n")
    fixed = ["%.1f" % rng.uniform(18.0, 26.0) for _ in range(probes)]
    noisy = readings(rng, probes)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, allowZip64=True) as z:
        z.writestr("[Content_Types].xml", DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
        z.writestr("_rels/.rels", DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="' + REL + 'officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", DECL + "<workbook" + NS + '><sheets><sheet name="Readings" sheetId="1" r:id="rId1"/>'
                   "</sheets></workbook>")
        z.writestr("xl/_rels/workbook.xml.rels", DECL +
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="' + REL + 'worksheet" Target="worksheets/sheet1.xml"/>'
                   '<Relationship Id="rId2" Type="' + REL + 'sharedStrings" Target="sharedStrings.xml"/>'
                   '<Relationship Id="rId3" Type="' + REL + 'styles" Target="styles.xml"/></Relationships>')
        z.writestr("xl/styles.xml", DECL + "<styleSheet" + NS + '><cellXfs count="2"><xf numFmtId="0"/>'
                   '<xf numFmtId="22" applyNumberFormat="1"/></cellXfs></styleSheet>')
        z.writestr("xl/sharedStrings.xml", DECL + "<sst" + NS + ">" +
                   "".join("<si><t>%s</t></si>" % h for h in headers) + "</sst>")
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
            head = DECL + "<worksheet" + NS + "><sheetData>" + '<row r="1">' + "".join(
                '<c r="%s1" t="s"><v>%d</v></c>' % (cols[i], i) for i in range(len(headers))) + "</row>"
            sheet.write(head.encode())
            chunk = []
            for row in range(2, rows + 2):
                minutes = row - 2
                values = fixed if shape == "repeat" else next(noisy)
                r = str(row)
                # Whole minutes: the serial's shortest text reads back to the same minute.
                serial = repr(START_SERIAL + minutes / 1440)
                if shape == "repeat":
                    # Cells without references, as some writers store them: only the row's
                    # number and its time change from row to row.
                    cells = ['<c s="1"><v>%s</v></c>' % serial] + ['<c><v>%s</v></c>' % v for v in values]
                else:
                    cells = ['<c r="A%s" s="1"><v>%s</v></c>' % (r, serial)]
                    cells += ['<c r="%s%s"><v>%s</v></c>' % (cols[p + 1], r, v) for p, v in enumerate(values)]
                chunk.append('<row r="%s">%s</row>' % (r, "".join(cells)))
                if csv:
                    csv.write(iso_of(minutes) + "," + ",".join(values) + "\r\n")
                if len(chunk) == 4096:
                    sheet.write("".join(chunk).encode())
                    chunk = []
            sheet.write(("".join(chunk) + "</sheetData></worksheet>").encode())
    if csv:
        csv.close()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("out")
    p.add_argument("--shape", choices=["repeat", "noise"], default="noise")
    p.add_argument("--rows", type=int, default=1_000_000)
    p.add_argument("--probes", type=int, default=None, help="50 for repeat, 11 for noise")
    p.add_argument("--csv", default=None)
    a = p.parse_args()
    probes = a.probes or (50 if a.shape == "repeat" else 11)
    if a.rows < 1 or a.rows > 1_048_575:
        sys.exit("generate_workbooks.py: --rows must be 1 .. 1048575 (the sheet's last row is 1048576)")
    write(a.out, a.shape, a.rows, probes, a.csv)


if __name__ == "__main__":
    main()
