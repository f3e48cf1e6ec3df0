#!/usr/bin/python3
"""Reference time analysis for the benchmark, written the way an analyst would with pandas.

The same figures as `bench_timeanalysis FILE` for every probe of a logger export whose
first two columns are the date (MM/DD/YYYY) and the time (HH:MM), read as UTC:

  readings, min, max, mean, time-weighted mean, sample SD, VEZ (83.144 kJ/mole),
  hours below 15 and above 25 degrees, the number of excursions, and the highest
  30-day rolling VEZ with its window's end (seconds since the epoch).

Each reading weighs the time to the next row; the last one, and the one before a step
longer than twice the nominal interval, weigh that interval (the step length that, among
those occurring at least 3 times, adds up to the most time). A rolling window covers
(t - 30 days, t] and counts once the weights in it cover 90 % of 30 days. An excursion is
a run of readings on one side of the limits; empty cells and long steps between readings
beyond the same limit do not end it.

Prints the table as CSV, then "seconds: X", the time of the analysis after the read.
"""

import os

os.environ.setdefault("NPY_DISABLE_CPU_FEATURES",
                      "AVX512F AVX512CD AVX512_SKX AVX512_CLX AVX512_CNL AVX512_ICL")

import argparse
import math
import sys
import time

import numpy as np
import pandas as pd

KELVIN = 273.1
EOVERR = 83.144 / 0.0083144
LOW, HIGH = 15.0, 25.0
WINDOW = pd.Timedelta(days=30)


def weights_and_breaks(times):
    """Seconds each row stands for, and whether an outage follows it."""
    t = times.astype("int64").to_numpy() // 10**9
    steps = np.diff(t).astype(float)
    counts = pd.Series(np.round(steps[steps > 0])).value_counts().sort_index(kind="stable")
    counts = counts[counts >= 3]
    total = counts.index.to_numpy() * counts.to_numpy()
    nominal = float(counts.index[total.argmax()])
    outage = np.append(steps > 2 * nominal, False)
    weight = np.append(np.where(steps > 2 * nominal, nominal, steps), nominal)
    return weight, outage, nominal


def probe_row(name, times, values, weight, outage, nominal):
    ok = values.notna().to_numpy()
    v = values[ok]
    w = pd.Series(weight[ok], index=v.index)
    terms = np.exp(-EOVERR / (v + KELVIN))
    vez = EOVERR / -math.log(terms.mean()) - KELVIN

    side = np.where(v < LOW, -1, np.where(v > HIGH, 1, 0))
    side_s = pd.Series(side, index=v.index)
    new_run = side_s != side_s.shift()
    runs = new_run.cumsum()[side_s != 0]
    excursions = runs.nunique()

    tt = pd.Series(terms.to_numpy(), index=times[ok])
    rolling = tt.rolling(WINDOW, closed="right").mean()
    known = pd.Series(w.to_numpy(), index=times[ok]).rolling(WINDOW, closed="right").sum()
    counted = (known >= 0.9 * WINDOW.total_seconds()).to_numpy()
    rolling = rolling[counted]
    best = rolling.to_numpy().argmax()
    best_vez = EOVERR / -math.log(rolling.iloc[best]) - KELVIN
    best_end = rolling.index[best].value // 10**9
    return "%s,%d,%.2f,%.2f,%.6f,%.6f,%.6f,%.6f,%.4f,%.4f,%d,%.6f,%d" % (
        name, len(v), v.min(), v.max(), v.mean(), (v * w).sum() / w.sum(), v.std(ddof=1), vez,
        w[side < 0].sum() / 3600, w[side > 0].sum() / 3600, excursions, best_vez, best_end)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("file", help="logger export (CSV)")
    args = ap.parse_args()
    df = pd.read_csv(args.file, keep_default_na=False, na_values=[""], encoding="latin-1")
    started = time.perf_counter()
    times = pd.to_datetime(df.iloc[:, 0] + " " + df.iloc[:, 1], format="%m/%d/%Y %H:%M")
    weight, outage, nominal = weights_and_breaks(times)
    lines = ["probe,readings,min,max,mean,tw_mean,sd,vez_c,below_h,above_h,excursions,"
             "max_rolling_vez_c,max_rolling_end"]
    for name in df.columns[2:]:
        lines.append(probe_row(name, pd.Index(times), df[name].astype(float), weight, outage, nominal))
    seconds = time.perf_counter() - started
    print("\n".join(lines))
    print("seconds: %.4f" % seconds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
