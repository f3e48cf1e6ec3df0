#!/usr/bin/python3
"""Vectorised reference for `vezcalc --stats --limits 2:8 --rolling 30d` on the benchmark file.

The analysis a pandas user writes for a logger export whose first two columns are the date
(MM/DD/YYYY) and the time (HH:MM), read as UTC, one array operation per step:

  - the nominal interval: np.unique over the steps (to the second); among the lengths that
    occur at least 3 times, the one whose steps add up to the most time (ties: the smaller);
  - the step weights as np.where: each row to the next, one nominal interval before an outage
    (a step above twice the nominal interval) and at the end; empty cells are unknown time;
  - the rolling VEZ from np.cumsum of the Boltzmann terms and their weights, np.searchsorted
    for the window starts: windows (t - 30 days, t] that count when their known time covers
    90 % of the window;
  - excursions beyond 2 and 8 degrees from run lengths, their hours with np.bincount; an
    outage or empty cells between readings beyond the same limit do not end a run.

Prints one line per probe, then "seconds: X", the whole time with the read.
"""

import os

os.environ.setdefault("NPY_DISABLE_CPU_FEATURES",
                      "AVX512F AVX512CD AVX512_SKX AVX512_CLX AVX512_CNL AVX512_ICL")

import argparse
import sys
import time

import numpy as np
import pandas as pd

KELVIN = 273.1
EOVERR = 83.144 / 0.0083144
LOW, HIGH = 2.0, 8.0
WINDOW = 30 * 86400.0
COVERAGE = 0.9


def nominal_interval(steps):
    lengths, counts = np.unique(np.round(steps[steps > 0]), return_counts=True)
    often = counts >= 3
    if not often.any():
        return 0.0
    total = lengths[often] * counts[often]
    return float(lengths[often][total.argmax()])  # argmax keeps the first, the smaller


def vez(mean_term):
    return EOVERR / -np.log(mean_term) - KELVIN


def probe_row(name, t, v, row_weight, outage_unknown):
    ok = ~np.isnan(v)
    tt, vv, w = t[ok], v[ok], row_weight[ok]
    terms = np.exp(-EOVERR / (vv + KELVIN))
    n = len(vv)

    csum = np.concatenate(([0.0], np.cumsum(terms)))
    cw = np.concatenate(([0.0], np.cumsum(w)))
    start = np.searchsorted(tt, tt - WINDOW, side="right")
    end = np.arange(1, n + 1)
    known = cw[end] - cw[start]
    means = (csum[end] - csum[start]) / (end - start)
    counted = known >= COVERAGE * WINDOW
    best = np.where(counted, means, -np.inf).argmax() if counted.any() else -1

    side = np.where(vv < LOW, -1, np.where(vv > HIGH, 1, 0))
    new_run = np.concatenate(([True], side[1:] != side[:-1]))
    run = np.cumsum(new_run) - 1
    run_side = side[new_run]
    run_hours = np.bincount(run, weights=w) / 3600
    limit = np.where(side < 0, LOW, HIGH)
    run_degree_h = np.bincount(run, weights=np.abs(vv - limit) * w) / 3600
    below, above = run_side < 0, run_side > 0

    def most(x, pick):
        return x[pick].max() if pick.any() else 0.0

    unknown = outage_unknown + row_weight[~ok].sum()
    rolling = "%.6f,%d,%.4f" % (vez(means[best]), tt[best], known[best] / WINDOW) if best >= 0 else ",,"
    return "%s,%d,%.2f,%.2f,%.6f,%.6f,%.6f,%.6f,%.4f,%s,%.4f,%.4f,%d,%d,%.4f,%.4f,%.4f,%.4f" % (
        name, n, vv.min(), vv.max(), vv.mean(), (vv * w).sum() / w.sum(), vv.std(ddof=1), vez(terms.mean()),
        unknown / 3600, rolling, run_hours[below].sum(), run_hours[above].sum(), below.sum(), above.sum(),
        most(run_hours, below), most(run_hours, above), most(run_degree_h, below), most(run_degree_h, above))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("file", help="logger export (CSV)")
    args = ap.parse_args()
    started = time.perf_counter()
    df = pd.read_csv(args.file, keep_default_na=False, na_values=[""], encoding="latin-1")
    stamps = pd.to_datetime(df.iloc[:, 0] + " " + df.iloc[:, 1], format="%m/%d/%Y %H:%M")
    t = (stamps.astype("int64").to_numpy() // 10**9).astype(float)
    steps = np.diff(t)
    nominal = nominal_interval(steps)
    outage = steps > 2 * nominal if nominal > 0 else np.zeros(len(steps), dtype=bool)
    row_weight = np.append(np.where(outage, nominal, steps), nominal)
    outage_unknown = (steps[outage] - nominal).sum()
    lines = ["probe,readings,min_c,max_c,mean_c,time_weighted_mean_c,sd_c,vez_c,unknown_h,max_rolling_vez_c,"
             "max_rolling_end,max_rolling_coverage,below_h,above_h,excursions_below,excursions_above,"
             "longest_below_h,longest_above_h,worst_below_degree_h,worst_above_degree_h"]
    for name in df.columns[2:]:
        lines.append(probe_row(name, t, df[name].to_numpy(dtype=float), row_weight, outage_unknown))
    print("\n".join(lines))
    print("seconds: %.4f" % (time.perf_counter() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
