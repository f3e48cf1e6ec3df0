#!/usr/bin/python3
"""Reference results for the benchmark, written the way an analyst would with pandas.

Computes the table that `vezcalc --all-data-sets --sweep FILE` prints (without
its trailer): every probe column, the ten data sets "All rows" .. "Every 10th
row" (data row r, counted from 1, belongs to data set k when r mod (k+1) == 0),
and the eight sweep energies i * 83.144/4 kJ/mole, i = 1..8.

For one energy, column and data set: v are the non-empty cells, N their count,
mean = sum(exp(-EoverR / (v + 273.1))) / N with EoverR = E / 0.0083144,
K = EoverR / -ln(mean), C = K - 273.1, shown rounded half up to one decimal.

The numbers must match the program's to the last bit, so:
  - the sums run in reading order (cumulative sums, not numpy's pairwise sum);
  - exp is the C library's: numpy's AVX-512 exp may differ in the last bit, so
    that code path is switched off before numpy loads, and checked below;
  - log, the division and the rounding of the 640 results use Python floats.
"""

import os

# Must be set before numpy is imported; see the notes above.
os.environ.setdefault("NPY_DISABLE_CPU_FEATURES",
                      "AVX512F AVX512CD AVX512_SKX AVX512_CLX AVX512_CNL AVX512_ICL")

import argparse
import math
import sys

import numpy as np
import pandas as pd

KELVIN = 273.1
GAS_CONSTANT = 0.0083144
DEFAULT_ENERGY = 83.144
SWEEP_STEPS = 8
DATA_SETS = ["All rows", "Every 2nd row", "Every 3rd row", "Every 4th row", "Every 5th row",
             "Every 6th row", "Every 7th row", "Every 8th row", "Every 9th row", "Every 10th row"]
NUMERIC_CHARS = set("0123456789.,/- ")


class ReferenceError(Exception):
    pass


def general(x):
    """At most 15 significant digits, no trailing zeros: 25.0 -> '25', 62.358000000000004 -> '62.358'."""
    return format(x, ".15g")


def round_half_up(x):
    return math.floor(x * 10 + 0.5) / 10


def label_column_count(path):
    """How many leading columns hold labels: the program looks at the first data row.

    Column 1 is a label column when its first cell has a character outside
    digits, '.', ',', '/', '-' and blank; a label in column 2 makes it two
    whatever column 1 holds (a date like 01/01/2026 passes as a number, the
    time 00:00 does not).
    """
    with open(path, newline="", encoding="latin-1") as f:
        f.readline()
        first = f.readline().rstrip("\r\n").split(",")

    def is_label(i):
        return i < len(first) and any(ch not in NUMERIC_CHARS for ch in first[i].strip())

    if is_label(1):
        return 2
    return 1 if is_label(0) else 0


def read_probes(path):
    skip = label_column_count(path)
    header = pd.read_csv(path, nrows=0, encoding="latin-1").columns
    probes = list(range(skip, len(header)))
    # Only an empty cell is a missing reading; "NA" and the like are not numbers here.
    df = pd.read_csv(path, usecols=probes, keep_default_na=False, na_values=[""],
                     encoding="latin-1")
    for name in df.columns:
        kind = df[name].dtype.kind
        if kind not in "fiu":
            raise ReferenceError("column %s holds cells that are not numbers" % name)
    names = [str(header[c]) for c in probes]
    return names, np.ascontiguousarray(df.to_numpy(dtype=np.float64))


def check_exp(eoverr, kelvin, terms):
    """Refuse to go on if numpy's exp is not the C library's on these numbers."""
    sample = slice(0, 512)
    expected = [math.exp(-eoverr / t) for t in kelvin[sample].ravel() if not math.isnan(t)]
    got = [x for x in terms[sample].ravel() if not math.isnan(x)]
    if expected != got:
        raise ReferenceError("numpy's exp differs from the C library's on this machine; "
                             "results would not be comparable bit for bit")


def results_table(names, readings, energy=DEFAULT_ENERGY):
    """Return the lines of the table (header first), without line ends."""
    present = ~np.isnan(readings)
    kelvin = readings + KELVIN
    counts = [present[k::k + 1].sum(axis=0) for k in range(len(DATA_SETS))]
    step = energy / 4
    lines = ["\t".join(["Data set"] + DATA_SETS)]
    for i in range(1, SWEEP_STEPS + 1):
        e = i * step
        eoverr = e / GAS_CONSTANT
        terms = np.exp(-eoverr / kelvin)
        check_exp(eoverr, kelvin, terms)
        terms[~present] = 0.0            # adding +0.0 leaves a running sum unchanged
        sums = [np.cumsum(terms[k::k + 1], axis=0)[-1] for k in range(len(DATA_SETS))]
        for c, name in enumerate(names):
            cells = ["%s (%s kJ/mole)" % (name, general(e))]
            for k in range(len(DATA_SETS)):
                cells.append(general(round_half_up(vez_celsius(
                    eoverr, float(sums[k][c]), int(counts[k][c]), name))))
            lines.append("\t".join(cells))
    return lines


def vez_celsius(eoverr, total, n, name):
    if n == 0:
        raise ReferenceError("no readings in a data set of column %s" % name)
    mean = total / n
    if mean <= 0:
        raise ReferenceError("mean of the terms is not positive in column %s" % name)
    c = eoverr / -math.log(mean) - KELVIN
    if c > 100:
        raise ReferenceError("result above 100 degrees in column %s" % name)
    return c


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("file", help="logger export (CSV)")
    ap.add_argument("--output", help="write the table here instead of standard output")
    args = ap.parse_args()
    try:
        names, readings = read_probes(args.file)
        if not names or len(readings) < len(DATA_SETS):
            raise ReferenceError("needs probe columns and at least %d data rows" % len(DATA_SETS))
        text = "".join(line + "\r\n" for line in results_table(names, readings))
    except (ReferenceError, OSError, pd.errors.ParserError) as e:
        print("reference: %s: %s" % (args.file, e), file=sys.stderr)
        return 1
    if args.output:
        with open(args.output, "w", newline="", encoding="latin-1") as f:
            f.write(text)
    else:
        sys.stdout.buffer.write(text.encode("latin-1"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
