#!/usr/bin/python3
"""Write a synthetic logger export for the benchmark.

A year of one-minute readings from eight probes, laid out the way warehouse
loggers export them:

    Date,Time,Probe 1,...,Probe 8          (CR LF line ends)
    01/01/2026,00:00,21.37,23.05,...

Each probe follows a daily cycle with its own level, swing and phase, a slow
drift (doors, weather) and sensor noise; values carry two decimals. A handful
of rows have every probe cell empty (the logger kept its clock but missed a
reading from the probe bus) and each probe has a few short excursions above
30 degrees.

Empty cells come as whole missed rows on purpose: a row whose first probe
reads but a later one is empty cannot be averaged, and the row-average list
that the all-columns run builds stops the run on such a row. The output depends only on the row count: the
seed is fixed, so every run of the benchmark sees the same file.

With --decimals 1 the readings are rounded to tenths ("20.9") instead.

Every value has the fixed width "dd.dd" (or "dd.d") (values are kept between 10.00 and
45.00), which lets the whole file be assembled as one byte matrix.
"""

import argparse
import datetime
import os
import sys
import time

import numpy as np

PROBES = 8
SEED = 20260101
START = datetime.date(2026, 1, 1)
MINUTES_PER_DAY = 1440
EMPTY_ROW_RATE = 1 / 2500       # rows missed by the whole probe bus
EXCURSIONS_PER_YEAR = 4         # per probe


def probe_readings(rng, rows, scale=100):
    """Return the readings in units of 1/scale degree, shape (rows, PROBES)."""
    minute = np.arange(rows, dtype=np.float64)
    day_angle = 2 * np.pi * minute / MINUTES_PER_DAY
    year_angle = 2 * np.pi * minute / (365 * MINUTES_PER_DAY)
    out = np.empty((rows, PROBES), dtype=np.int64)
    for p in range(PROBES):
        level = rng.uniform(21.0, 23.0)
        swing = rng.uniform(2.0, 3.5)          # keeps the cycle within about 18..26
        phase = rng.uniform(0, 2 * np.pi)
        season = rng.uniform(0.3, 0.8)
        t = level + swing * np.sin(day_angle + phase) + season * np.sin(year_angle + phase)
        # Slow drift: a random value every hour, joined by straight lines.
        hours = rows // 60 + 2
        knots = rng.normal(0.0, 0.35, hours)
        t += np.interp(minute, np.arange(hours) * 60.0, knots)
        t += rng.normal(0.0, 0.08, rows)       # sensor noise
        t = add_excursions(rng, t, rows)
        out[:, p] = np.rint(np.clip(t, 10.0, 45.0) * scale).astype(np.int64)
    return out


def add_excursions(rng, t, rows):
    """Raise a few short spells (a quarter of an hour to two hours) above 30 degrees."""
    count = max(1, round(EXCURSIONS_PER_YEAR * rows / (365 * MINUTES_PER_DAY)))
    for _ in range(count):
        length = int(rng.integers(15, 121))
        if length >= rows:
            continue
        start = int(rng.integers(0, rows - length))
        peak = rng.uniform(30.5, 34.0)
        bump = np.sin(np.linspace(0, np.pi, length))   # rises and falls back
        span = slice(start, start + length)
        t[span] = np.maximum(t[span], t[span] + (peak - t[span]) * bump)
    return t


def date_time_columns(rows):
    """Return 'MM/DD/YYYY,HH:MM,' for every row as a (rows, 17) byte matrix."""
    days = -(-rows // MINUTES_PER_DAY)
    dates = np.array([(START + datetime.timedelta(days=d)).strftime("%m/%d/%Y,").encode()
                      for d in range(days)], dtype="S11")
    times = np.array(["%02d:%02d," % divmod(m, 60) for m in range(MINUTES_PER_DAY)], dtype="S6")
    date_part = dates.view(np.uint8).reshape(days, 11)
    time_part = times.view(np.uint8).reshape(MINUTES_PER_DAY, 6)
    out = np.empty((rows, 17), dtype=np.uint8)
    out[:, :11] = np.repeat(date_part, MINUTES_PER_DAY, axis=0)[:rows]
    out[:, 11:] = np.tile(time_part, (days, 1))[:rows]
    return out


def build(rows, decimals=2):
    rng = np.random.default_rng(SEED)
    units = probe_readings(rng, rows, 10 ** decimals)

    # A row: 17 bytes of date and time, then per probe "dd.dd" (or "dd.d") and
    # "," (the last probe gets CR LF instead of the comma).
    cell = 3 + decimals
    width = 17 + PROBES * (cell + 1) + 1
    FILL = 0                                   # marks bytes that an empty cell drops
    m = np.empty((rows, width), dtype=np.uint8)
    m[:, :17] = date_time_columns(rows)
    for p in range(PROBES):
        c = units[:, p]
        o = 17 + (cell + 1) * p
        digits = [c // 10 ** (k - 1) % 10 for k in range(decimals + 2, 0, -1)]
        m[:, o] = 48 + digits[0]
        m[:, o + 1] = 48 + digits[1]
        m[:, o + 2] = ord(".")
        for k in range(decimals):
            m[:, o + 3 + k] = 48 + digits[2 + k]
        m[:, o + cell] = ord(",")
    m[:, -2] = ord("\r")
    m[:, -1] = ord("\n")

    empties = max(1, round(rows * EMPTY_ROW_RATE))
    for r in rng.choice(rows, size=min(empties, rows), replace=False):
        for p in range(PROBES):
            o = 17 + (cell + 1) * p
            m[r, o:o + cell] = FILL

    header = ",".join(["Date", "Time"] + ["Probe %d" % (p + 1) for p in range(PROBES)])
    body = m.ravel()
    return (header + "\r\n").encode() + body[body != FILL].tobytes()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("output", help="path of the CSV file to write")
    ap.add_argument("--rows", type=int, default=365 * MINUTES_PER_DAY,
                    help="number of data rows (default: a year, 525600)")
    ap.add_argument("--decimals", type=int, choices=(1, 2), default=2,
                    help="decimals of each reading (default 2; 1 as many loggers export)")
    args = ap.parse_args()
    if args.rows < 1:
        ap.error("--rows must be at least 1")

    began = time.perf_counter()
    data = build(args.rows, args.decimals)
    folder = os.path.dirname(os.path.abspath(args.output))
    os.makedirs(folder, exist_ok=True)
    partial = args.output + ".part"
    with open(partial, "wb") as f:
        f.write(data)
    os.replace(partial, args.output)         # never leave a half-written file behind
    print("%s: %d rows, %.1f MB in %.2f s" % (args.output, args.rows, len(data) / 1e6,
                                               time.perf_counter() - began), file=sys.stderr)


if __name__ == "__main__":
    main()
