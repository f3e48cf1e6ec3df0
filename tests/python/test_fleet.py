"""The fleet on a LocalCluster of two worker processes: its records are vezcalc --summary's over
the same files, nothing is dropped, and a worker killed mid-run changes nothing."""
import hashlib
import json
import os
import signal
import threading

import pytest

distributed = pytest.importorskip("distributed")

import kalorix
from kalorix import fleet
from conftest import logger_csv, vezcalc

FIELDS = ("series", "data_set", "energy", "unit", "readings", "vez_c", "vez_f", "min_c", "max_c", "mean_c", "stop")


@pytest.fixture(scope="module")
def client():
    import logging
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                       silence_logs=logging.ERROR)
    c = distributed.Client(cluster)
    yield c
    c.close()
    cluster.close()


@pytest.fixture(scope="module")
def files(tmp_path_factory):
    """300 files in folders: logger files of several shapes, stopped ones, reading lists and FIFOs."""
    top = tmp_path_factory.mktemp("fleet") / "in"
    paths = []
    for k in range(300):
        folder = top / f"site{k % 3}" / f"group{k % 7}"
        folder.mkdir(parents=True, exist_ok=True)
        if k % 50 == 7:
            path = folder / f"f{k:03d}.csv"
            os.mkfifo(path)  # no worker can read it
        elif k % 25 == 3:
            path = folder / f"f{k:03d}.csv"
            path.write_text(logger_csv(rows=30, bad=(k % 20 + 1, "x1")), encoding="utf-8")
        elif k % 40 == 5:
            path = folder / f"f{k:03d}.csv"
            path.write_text("Time,T1\n2026-01-01 00:00,\n", encoding="utf-8")
        elif k % 30 == 11:
            path = folder / f"f{k:03d}.VEZ"
            path.write_text("".join(f"{18 + (i * k) % 7}.{i % 10}\n" for i in range(40)), encoding="utf-8")
        else:
            path = folder / f"f{k:03d}.csv"
            path.write_text(logger_csv(rows=24 + k % 50, probes=1 + k % 4, base=k % 15, empty_at=(2, 0) if k % 9 == 0 else None),
                            encoding="utf-8")
        paths.append(path)
    return top


def by_file(records):
    out = {}
    for r in records:
        out.setdefault(os.path.basename(r["file"]), []).append(tuple(r[f] for f in FIELDS))
    return out


def fleet_records(out):
    with open(os.path.join(out, "records.jsonl"), encoding="utf-8") as f:
        return [json.loads(line) for line in f]


def test_the_fleet_gives_vezcalcs_summary(client, files, tmp_path):
    listed = fleet.list_sources([str(files)], None, str(tmp_path / "out"))
    assert len(listed) == 300
    manifest = fleet.run(listed, str(tmp_path / "out"), client, {}, home=str(tmp_path / "home"), size=40)
    status, out, err = vezcalc("--summary", "--format", "json", *listed, home=tmp_path / "vhome")
    expected = json.loads(out)["records"]
    records = fleet_records(tmp_path / "out")
    assert by_file(records) == by_file(expected)
    # In the input's order, each with the input's facts and its entry in the client's log.
    assert [r["file"] for r in records] == [r["file"] for r in expected]
    log = [json.loads(line) for line in (tmp_path / "home" / "VEZ_Log.jsonl").read_text(encoding="utf-8").splitlines()]
    assert len(log) == 300
    for r in records:
        entry = log[r["log_seq"] - 1]
        assert entry["input"]["path"] == os.path.abspath(r["file"])
        if r["sha256"]:
            data = open(r["file"], "rb").read()
            assert (r["sha256"], r["size"]) == (hashlib.sha256(data).hexdigest(), len(data))
            assert entry["input"]["sha256"] == r["sha256"]
    c = manifest["counts"]
    assert (c["files"], c["unreadable"], c["crashed"]) == (300, 6, 0)
    assert c["computed"] + c["stopped"] + c["unreadable"] == 300 and c["stopped"] >= 12
    assert manifest["outputs"]["summary.csv"] == hashlib.sha256((tmp_path / "out" / "summary.csv").read_bytes()).hexdigest()
    _, table, _ = vezcalc("--summary", *listed, home=tmp_path / "vhome")
    # The same table but for log_seq, the last column: each names its own log.
    def without_log_seq(text):
        return [line.rsplit(",", 1)[0] for line in text.splitlines()]
    fleet_table = (tmp_path / "out" / "summary.csv").read_text(encoding="utf-8")
    assert without_log_seq(fleet_table) == without_log_seq(table)
    assert [line.rsplit(",", 1)[1] for line in fleet_table.splitlines()[1:]] == [str(r["log_seq"]) for r in records]
    # A second run into the same folder is refused unless asked for.
    with pytest.raises(fleet.FleetError):
        fleet.run(listed, str(tmp_path / "out"), client, {}, size=40)


def test_a_killed_worker_changes_nothing(client, files, tmp_path):
    listed = fleet.list_sources([str(files)], None, str(tmp_path / "a"))[:200]
    fleet.run(listed, str(tmp_path / "a"), client, {"energy": "90"}, size=10)
    pids = client.run(os.getpid)
    victim = sorted(pids.values())[0]

    def kill_soon():
        # Killed once the first partitions are in, with the others running or waiting: the nanny
        # starts a new worker and Dask runs its tasks again.
        import time
        streamed = tmp_path / "b" / "records.jsonl"
        while not (streamed.exists() and streamed.stat().st_size > 0):
            time.sleep(0.005)
        os.kill(victim, signal.SIGKILL)

    killer = threading.Thread(target=kill_soon)
    killer.start()
    fleet.run(listed, str(tmp_path / "b"), client, {"energy": "90"}, size=10)
    killer.join()
    client.wait_for_workers(2, timeout=60)
    assert victim not in client.run(os.getpid).values()
    a, b = fleet_records(tmp_path / "a"), fleet_records(tmp_path / "b")
    assert a == b
    assert (tmp_path / "a" / "summary.csv").read_bytes() == (tmp_path / "b" / "summary.csv").read_bytes()


class CrashOn(distributed.WorkerPlugin):
    """Makes the module kill its worker process, as a crash in the engine would, on one file."""

    name = "crash-on"

    def __init__(self, base_name):
        self.base_name = base_name

    def setup(self, worker):
        compute_file = kalorix.compute_file

        def crashing(path, *args, **settings):
            if os.path.basename(path) == self.base_name:
                os.kill(os.getpid(), signal.SIGKILL)
            return compute_file(path, *args, **settings)

        kalorix.compute_file = crashing


def test_a_file_that_kills_its_worker_is_crashed_and_no_other(files, tmp_path):
    # Two workers, two partitions: healthy files wait on the dying worker behind the culprit in
    # its partition, and then behind its run alone when every file of it is tried again.
    import logging
    listed = fleet.list_sources([str(files)], None, str(tmp_path / "a"))[:12]
    culprit = listed[7]
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  silence_logs=logging.CRITICAL) as cluster, distributed.Client(cluster) as c:
        fleet.run(listed, str(tmp_path / "a"), c, {}, size=6)
        c.register_worker_plugin(CrashOn(os.path.basename(culprit)))
        manifest = fleet.run(listed, str(tmp_path / "b"), c, {}, size=6)
    a, b = fleet_records(tmp_path / "a"), fleet_records(tmp_path / "b")
    assert [r for r in b if r["file"] != culprit] == [r for r in a if r["file"] != culprit]
    crashed = [r for r in b if r["file"] == culprit]
    assert [(r["stop"], r["vez_c"], r["sha256"]) for r in crashed] == [(fleet.CRASHED, None, None)]
    assert manifest["counts"]["crashed"] == 1


def test_the_run_lists_no_output_of_its_own(tmp_path):
    (tmp_path / "in").mkdir()
    (tmp_path / "in" / "a.csv").write_text(logger_csv(), encoding="utf-8")
    (tmp_path / "in" / "notes.txt").write_text("x", encoding="utf-8")
    out = tmp_path / "in" / "run"
    out.mkdir()
    (out / "summary.csv").write_text("file,series\n", encoding="utf-8")
    assert fleet.list_sources([str(tmp_path / "in"), str(out / "summary.csv")], None, str(out)) == [str(tmp_path / "in" / "a.csv")]
    assert fleet.main([str(tmp_path / "in"), "--out", str(out), "--local", "1"]) == 2  # a run's folder, no --overwrite

