#!/usr/bin/python3
"""Write the large inputs of the memory benchmark: a long archive and reading lists.

    generate_large.py archive OUT.csv [--rows 10000000]
    generate_large.py list OUT.VEZ [--bytes 50000000]
    generate_large.py lowhigh OUT.VEZ [--bytes 20000000]

archive: a fleet or archive export of one-minute readings, one timestamp column
and three probes with one decimal, LF line ends; 32 bytes a row:

    Timestamp,Probe 1,Probe 2,Probe 3
    2008-01-01 00:00,21.4,19.8,23.0

Ten million rows are nineteen years of minutes (about 320 MB).

list: a reading list, one reading with two decimals a line ("21.37", CR LF);
lowhigh: a list of daily low/high pairs with one decimal ("17.4/22.4", CR LF).
Both are written up to the given size, whole lines.

The readings follow the year file's shape (daily cycle, drift, noise, see
generate.py); the seed is fixed, so the same arguments always give the same bytes.
"""

import argparse
import os
import sys
import time

import numpy as np

SEED = 20260102
START = np.datetime64("2008-01-01T00:00", "m")
CHUNK = 1_000_000


def readings(rng, rows, scale, level=22.0):
    """Readings in units of 1/scale degree: a daily cycle, hourly drift and noise."""
    minute = np.arange(rows, dtype=np.float64)
    t = level + 3.0 * np.sin(2 * np.pi * minute / 1440 + rng.uniform(0, 2 * np.pi))
    hours = rows // 60 + 2
    t += np.interp(minute, np.arange(hours) * 60.0, rng.normal(0.0, 0.35, hours))
    t += rng.normal(0.0, 0.08, rows)
    return np.rint(np.clip(t, 10.0, 99.0) * scale).astype(np.int64)


def digits_into(m, col, values, decimals):
    """Write values (in units of 10^-decimals) as "dd.d" / "dd.dd" from column col."""
    width = 3 + decimals
    ds = [values // 10 ** k % 10 for k in range(decimals + 1, -1, -1)]
    m[:, col] = 48 + ds[0]
    m[:, col + 1] = 48 + ds[1]
    m[:, col + 2] = ord(".")
    for k in range(decimals):
        m[:, col + 3 + k] = 48 + ds[2 + k]
    return col + width


def archive(out, rows):
    rng = np.random.default_rng(SEED)
    probes = [readings(rng, rows, 10, level) for level in (21.5, 19.5, 23.0)]
    out.write(b"Timestamp,Probe 1,Probe 2,Probe 3\n")
    for first in range(0, rows, CHUNK):
        n = min(CHUNK, rows - first)
        stamps = np.datetime_as_string(START + np.arange(first, first + n), unit="m").astype("S16")
        m = np.empty((n, 32), dtype=np.uint8)
        m[:, :16] = stamps.view(np.uint8).reshape(n, 16)
        m[:, 10] = ord(" ")
        col = 16
        for p in probes:
            m[:, col] = ord(",")
            col = digits_into(m, col + 1, p[first:first + n], 1)
        m[:, 31] = ord("\n")
        out.write(m.tobytes())


def reading_list(out, size, lowhigh):
    rng = np.random.default_rng(SEED + (1 if lowhigh else 0))
    width = 11 if lowhigh else 7
    rows = size // width
    if lowhigh:
        low = readings(rng, rows, 10, 18.0)
        high = low + np.rint(rng.uniform(2.0, 6.0, rows) * 10).astype(np.int64)
        m = np.empty((rows, width), dtype=np.uint8)
        digits_into(m, 0, low, 1)
        m[:, 4] = ord("/")
        digits_into(m, 5, high, 1)
    else:
        m = np.empty((rows, width), dtype=np.uint8)
        digits_into(m, 0, readings(rng, rows, 100), 2)
    m[:, -2] = ord("\r")
    m[:, -1] = ord("\n")
    out.write(m.tobytes())


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("kind", choices=("archive", "list", "lowhigh"))
    ap.add_argument("output")
    ap.add_argument("--rows", type=int, default=10_000_000, help="archive rows (default 10,000,000)")
    ap.add_argument("--bytes", type=int, help="list size (default 50 MB, low/high 20 MB)")
    args = ap.parse_args()
    began = time.perf_counter()
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    partial = args.output + ".part"
    with open(partial, "wb") as f:
        if args.kind == "archive":
            archive(f, args.rows)
        else:
            default = 20_000_000 if args.kind == "lowhigh" else 50_000_000
            reading_list(f, args.bytes or default, args.kind == "lowhigh")
    os.replace(partial, args.output)
    print("%s: %.1f MB in %.2f s" % (args.output, os.path.getsize(args.output) / 1e6,
                                     time.perf_counter() - began), file=sys.stderr)


if __name__ == "__main__":
    main()
