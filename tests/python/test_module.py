"""kalorix against vezcalc: the same records for the same files and settings, refusals with the
same place, readings as the computation reads them, the written form, threads and the log."""
import concurrent.futures
import hashlib
import json
import math
import os
import re

import numpy as np
import pytest

import kalorix
from conftest import EXAMPLES, logger_csv, vezcalc, vezcalc_records


def without_log_seq(records):
    # vezcalc logs every run; the module logs none unless asked: only that field may differ.
    return [{k: v for k, v in r.items() if k != "log_seq"} for r in records]


GENERATED = {
    "plain": (logger_csv(), {}),
    "semicolon-comma": (logger_csv(delimiter=";", decimal=","), {}),
    "fahrenheit-headers": (logger_csv(header_unit="°F", base=41), {}),
    "empty-cell": (logger_csv(empty_at=(3, 1)), {"data_set": "Every 2nd row"}),
    "column-and-period": (logger_csv(rows=48), {"column": "T2 [°C]", "from": "2026-01-01 06:00", "to": "2026-01-02 00:00"}),
    "time-weighted": (logger_csv(rows=30), {"unequal_time": True, "time_rule": "trapezoid"}),
    "no-readings": ("Time,T1\n2026-01-01 00:00,\n2026-01-01 01:00,\n", {}),
}
# Every shipped example under a few settings, and the generated files: (name, path or text, settings).
CASES = [(f"{name}-{label}", os.path.join(EXAMPLES, name), settings)
         for name in sorted(n for n in os.listdir(EXAMPLES) if n.lower().endswith((".csv", ".vez", ".xlsx")))
         for label, settings in (("default", {}), ("sweep", {"energy": "90", "sweep": True}),
                                 ("data-sets-kcal", {"all_data_sets": True, "kcal": True}))]
CASES += [(name, text, settings) for name, (text, settings) in GENERATED.items()]


@pytest.mark.parametrize("name, source, settings", CASES, ids=[c[0] for c in CASES])
def test_files_give_vezcalcs_records(name, source, settings, tmp_path, home):
    path = source
    if not os.path.isabs(source):
        path = tmp_path / f"{name}.csv"
        path.write_text(source, encoding="utf-8")
    expected = vezcalc_records(*kalorix._options(settings), path, home=home)
    assert without_log_seq(kalorix.compute(path, **settings)) == without_log_seq(expected)


REFUSED = {
    "cell": (logger_csv(bad=(5, "4.2.1")), {}),
    "text-cell": (logger_csv(bad=(2, "abc")), {}),
    "time": (logger_csv().replace("2026-01-01 03:00", "2026-01-01 03:00 x"), {"unequal_time": True}),
    "ragged": ("Time,T1\n2026-01-01 00:00,5.1\n2026-01-01 01:00,5.2,7,8\n", {}),
}


@pytest.mark.parametrize("name", REFUSED)
def test_refusals_raise_with_vezcalcs_row_and_column(name, tmp_path, home):
    text, settings = REFUSED[name]
    path = tmp_path / f"{name}.csv"
    path.write_text(text, encoding="utf-8")
    status, _, err = vezcalc(*kalorix._options(settings), path, home=home)
    assert status == 1
    where = err.strip().split(f"{path}: ", 1)[1]
    with pytest.raises(kalorix.Refused) as refused:
        kalorix.compute(path, **settings)
    e = refused.value
    assert (e.file, e.message) == (str(path), where)
    row = int(re.match(r"(?:row|line) (\d+)", where).group(1))
    column = re.search(r'column "([^"]*)"', where)
    assert (e.row, e.column) == (row, column.group(1) if column else None)
    if column:
        assert e.cell is not None


def test_unreadable_files_raise(tmp_path):
    fifo = tmp_path / "pipe.csv"
    os.mkfifo(fifo)
    for path in (tmp_path / "missing.csv", tmp_path, fifo):
        with pytest.raises(kalorix.Unreadable) as e:
            kalorix.compute(path)
        assert e.value.file == str(path)
    with pytest.raises(kalorix.Unreadable):
        kalorix.read(fifo)


def test_read_gives_the_readings_the_computation_averages(tmp_path):
    path = tmp_path / "r.csv"
    path.write_text("Time,T1 [°F],RH [%]\n" + "".join(f"2026-01-01 {h:02d}:00,{'' if h == 2 else 41 + h},50\n"
                                                        for h in range(6)), encoding="utf-8")
    source = kalorix.read(path)
    assert source.probes == ["T1 [°F]"]
    assert source.left_out and source.left_out[0].startswith("RH [%]")
    assert source.format["delimiter"] == "," and "comma-separated" in source.format["line"]
    assert source.times.dtype == np.dtype("datetime64[s]")
    assert str(source.times[1]) == "2026-01-01T01:00:00"
    readings = source.readings("T1 [°F]")
    assert readings.dtype == np.float64 and len(readings) == 6 and math.isnan(readings[2])
    record = kalorix.compute(source)[0]
    assert record["mean_c"] == pytest.approx(np.nanmean(readings), abs=1e-9)
    assert record["readings"] == np.count_nonzero(~np.isnan(readings))
    with pytest.raises(KeyError):
        source.readings("T9")


def test_read_refuses_a_cell_that_is_no_reading(tmp_path):
    path = tmp_path / "bad.csv"
    path.write_text(logger_csv(bad=(4, "n/a")), encoding="utf-8")
    source = kalorix.read(path)
    with pytest.raises(kalorix.Refused) as e:
        source.readings(source.probes[0])
    assert (e.value.row, e.value.column) == (4, source.probes[0])


def test_a_records_written_form_recomputes_it():
    path = os.path.join(EXAMPLES, "warehouse_probes.csv")
    settings = {"energy": "100", "data_set": "Every 3rd row", "kcal": True}
    records = kalorix.compute(path, **settings)
    computation = kalorix.Computation.from_json(json.dumps(records[0]["options"]))
    assert computation == kalorix.computation_of(path, **settings)
    assert kalorix.Computation.from_json(computation.to_json()) == computation
    assert kalorix.compute(path, computation=computation) == records
    with pytest.raises(ValueError):
        kalorix.Computation.from_json("[1, 2]")
    with pytest.raises(ValueError, match="did you mean --energy"):
        kalorix.compute(path, energie="90")


def test_stats_give_vezcalcs_records(home):
    path = os.path.join(EXAMPLES, "warehouse_probes.csv")
    _, out, _ = vezcalc("--stats", "--format", "json", "--limits", "2:25", path, home=home)
    assert kalorix.stats(path, limits="2:25") == json.loads(out)["probes"]


def test_a_written_form_keeps_a_class_of_ones_own(home):
    # The user's own class travels as its definition and evaluates as vezcalc's --class does.
    path = os.path.join(EXAMPLES, "warehouse_probes.csv")
    own = "range=2:8,allowed=0:15,window=24h,vez=8"
    _, out, _ = vezcalc("--stats", "--format", "json", "--class", own, path, home=home)
    computation = kalorix.computation_of(path, **{"class": own})
    assert "class_evaluation" in json.loads(out)["probes"][0]
    assert kalorix.stats(path, computation=computation) == json.loads(out)["probes"]


def test_threads_compute_at_once_as_one_does(tmp_path):
    paths = []
    for k in range(8):
        p = tmp_path / f"f{k}.csv"
        p.write_text(logger_csv(rows=2000, probes=4, base=k), encoding="utf-8")
        paths.append(p)
    alone = [kalorix.compute(p) for p in paths]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        assert list(pool.map(kalorix.compute, paths)) == alone


def test_the_log_is_written_only_with_home(tmp_path, monkeypatch):
    path = os.path.join(EXAMPLES, "warehouse_probes.csv")
    monkeypatch.setenv("VEZ_HOME", str(tmp_path / "default"))
    kalorix.compute(path)
    assert not (tmp_path / "default").exists()
    home = tmp_path / "h"
    kalorix.compute(path, home=home)
    kalorix.compute(path, home=home)
    lines = [json.loads(line) for line in (home / "VEZ_Log.jsonl").read_text(encoding="utf-8").splitlines()]
    assert [line["seq"] for line in lines] == [1, 2]
    assert lines[0]["input"]["sha256"] == hashlib.sha256(open(path, "rb").read()).hexdigest()
