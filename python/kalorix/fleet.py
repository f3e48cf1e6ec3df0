"""The fleet run: many logger files computed on a Dask cluster with the kalorix module.

    python3 -m kalorix.fleet SOURCES... [--files-from LIST] [--scheduler ADDRESS | --local N]
                             [--out DIR] [--overwrite] [--home DIR] [settings as vezcalc names them]

Dask's distributed scheduler places the tasks, retries them and survives lost workers; a task
here is a partition of about 200 files computed one after another with the module. Writes
DIR/records.jsonl (as partitions finish; in the input's order at the end), DIR/summary.csv (the
--summary table) and DIR/manifest.json. SOURCES must be paths every worker reads at the same
place (a shared file system).
"""
import argparse
import hashlib
import json
import os
import platform
import sys
import time

import kalorix

PARTITION = 200
OUTPUTS = ("records.jsonl", "summary.csv", "manifest.json")
CRASHED = "computation crashed"
# The folder's files a run takes, as vezcalc --summary takes a folder's (by name, any case).
SOURCE_SUFFIXES = (".csv", ".xlsx", ".vez")

# vezcalc's options that shape a computation or the reading of a file: those that take a value,
# and the flags.
VALUE_SETTINGS = ("column", "data-set", "exclude", "delimiter", "decimal", "skip-lines", "date-order", "keep-column",
                  "sheet", "type", "energy", "from", "to", "tz", "rolling", "limits", "class", "max-gap", "time-rule")
FLAG_SETTINGS = ("all-data-sets", "row-average", "row-low-high", "unequal-time", "fahrenheit", "keep-trailer", "kcal",
                 "sweep", "skip-bad-times")


class FleetError(Exception):
    """A run that cannot start: usage, an output folder in the way, mixed versions."""


# ---- the worker's side ------------------------------------------------------------------------

def _empty_record(path, stop, computation):
    """A file without a computation: the record vezcalc gives a file that stops."""
    keys = ("series", "data_set", "energy", "unit", "readings", "vez_c", "vez_f", "min_c", "max_c", "mean_c")
    record = {"file": path, "options": json.loads(computation)}
    record.update(dict.fromkeys(keys))
    record["stop"] = stop
    return record


def run_file(path, options, computation):
    """One file: (records, input facts, log outcome, summary lines, kind). Never raises for the
    file's own sake: a file that cannot be read is a record too."""
    try:
        result = kalorix.compute_file(path, **options)
    except kalorix.Unreadable as e:
        facts = {"path": os.path.abspath(path), "size": -1, "modified": "", "sha256": ""}
        return [_empty_record(path, e.message, computation)], facts, json.dumps({"stop": e.message}), None, "unreadable"
    stop = result.records[0]["stop"] if result.records else None
    kind = "computed" if not stop else "stopped"
    return result.records, result.input, result.outcome, result.summary, kind


def run_partition(paths, options, computation):
    """A task: the files of a partition, one after another, and the module's version."""
    return kalorix.__version__, [run_file(p, options, computation) for p in paths]


def worker_version():
    return kalorix.__version__


# ---- the client's side ------------------------------------------------------------------------

def list_sources(sources, files_from, out_dir):
    """The input files in order: files as given, folders recursively (sorted, by suffix), the
    names of a list file one a line ('-' standard input). The run's own outputs never."""
    names = list(sources)
    if files_from == "-":
        names += [line.rstrip("\r\n") for line in sys.stdin if line.strip()]
    elif files_from:
        with open(files_from, encoding="utf-8") as stream:
            names += [line.rstrip("\r\n") for line in stream if line.strip()]
    own = {os.path.realpath(os.path.join(out_dir, name)) for name in OUTPUTS}
    out_real = os.path.realpath(out_dir)
    files = []
    for name in names:
        if os.path.isdir(name):
            for top, dirs, entries in os.walk(name):
                dirs.sort()
                if os.path.realpath(top) == out_real:
                    dirs[:] = []
                    continue
                for entry in sorted(entries):
                    if entry.lower().endswith(SOURCE_SUFFIXES):
                        files.append(os.path.join(top, entry))
        elif os.path.realpath(name) not in own:
            files.append(name)
    return files


def partitions(count, size):
    """Index ranges of about `size` files, more of them than workers when the files are few."""
    return [range(start, min(start + size, count)) for start in range(0, count, size)]


class Progress:
    """files done / total, the rate and the time left, on standard error when it is a terminal."""

    def __init__(self, total, stream=sys.stderr):
        self.total, self.done, self.start = total, 0, time.monotonic()
        self.stream = stream if stream.isatty() else None

    def add(self, n):
        self.done += n
        if not self.stream:
            return
        elapsed = max(time.monotonic() - self.start, 1e-6)
        rate = self.done / elapsed
        left = (self.total - self.done) / rate if rate > 0 else 0
        width = 30
        filled = int(width * self.done / max(self.total, 1))
        self.stream.write(f"\r[{'#' * filled}{'.' * (width - filled)}] {self.done}/{self.total} files, "
                          f"{rate:.0f}/s, {left:.0f} s left ")
        self.stream.flush()

    def end(self):
        if self.stream:
            self.stream.write("\n")
            self.stream.flush()


def _with_log_seq(lines, seq):
    """A file's --summary lines with the client's log sequence in their last column (log_seq)."""
    return lines if not seq else lines.replace(",\r\n", f",{seq}\r\n")


def _sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def _record_line(record, facts, seq=None):
    out = dict(record)
    out["size"] = facts.get("size") if facts.get("size", -1) >= 0 else None
    out["sha256"] = facts.get("sha256") or None
    out["log_seq"] = seq
    return json.dumps(out, ensure_ascii=False) + "\n"


def _crashed(path, computation):
    facts = {"path": os.path.abspath(path), "size": -1, "modified": "", "sha256": ""}
    return [_empty_record(path, CRASHED, computation)], facts, json.dumps({"stop": CRASHED}), None, "crashed"


def _compute_all(client, files, options, computation, size, progress, stream):
    """Every file's result by index. The partitions run side by side; the files of a partition
    whose worker died (KilledWorker) are run again one by one once the others are done.

    Dask's scheduler holds every task on a dying worker suspect, the ones waiting beside the
    culprit too, and gives up on a task (KilledWorker) once it has been on allowed-failures + 1
    dying workers. A file run alone on the cluster shares no death but its own: its KilledWorker
    is its crash, a record "computation crashed"."""
    from distributed import as_completed
    from distributed.scheduler import KilledWorker

    results = [None] * len(files)
    versions = set()

    def done(part, version, outcome):
        versions.add(version)
        for i, result in zip(part, outcome):
            results[i] = result
            for record in result[0]:
                stream.write(_record_line(record, result[1]))
        stream.flush()
        progress.add(len(part))

    def submit(part):
        return client.submit(run_partition, [files[i] for i in part], options, computation, pure=False)

    pending = {submit(part): part for part in partitions(len(files), size)}
    suspects = []
    for future in as_completed(list(pending)):
        part = pending.pop(future)
        try:
            done(part, *future.result())
        except KilledWorker:
            suspects.extend(part)
    for i in sorted(suspects):
        try:
            done([i], *submit([i]).result())
        except KilledWorker:
            done([i], kalorix.__version__, [_crashed(files[i], computation)])
    return results, versions


def _check_versions(client):
    """Each worker's module version, by worker; mixed versions (or another than ours) are refused."""
    versions = client.run(worker_version)
    others = {v for v in versions.values() if v != kalorix.__version__}
    if others:
        raise FleetError("mixed versions of the kalorix module: this client has " + kalorix.__version__
                         + ", workers have " + ", ".join(sorted(set(versions.values()))))
    return versions


def run(files, out_dir, client, options, home=None, size=PARTITION, overwrite=False, progress_stream=sys.stderr):
    """Computes `files` on the cluster of `client` into `out_dir`; returns the manifest."""
    import dask
    import distributed

    prepare_out(out_dir, overwrite)
    computation = kalorix.computation_of("x.csv", **options).to_json()
    workers = _check_versions(client)
    progress = Progress(len(files), progress_stream)
    records_path = os.path.join(out_dir, "records.jsonl")
    with open(records_path, "w", encoding="utf-8") as stream:
        results, versions = _compute_all(client, files, options, computation, size, progress, stream)
    progress.end()
    if versions - {kalorix.__version__}:
        raise FleetError("a worker computed with another version of the kalorix module: " + ", ".join(sorted(versions)))

    sequences = [None] * len(files)
    log = None
    if home:
        # The client's log alone, in the input's order: retried tasks write no entries twice.
        entries = [(json.dumps(r[1]), r[2]) for r in results]
        written = kalorix._log(home, None, options, entries)
        sequences = [s or None for s in written]
        log = {"home": os.path.abspath(home), "first_seq": sequences[0] if sequences else None,
               "last_seq": sequences[-1] if sequences else None}

    counts = {"files": len(files), "computed": 0, "stopped": 0, "unreadable": 0, "crashed": 0}
    with open(records_path, "w", encoding="utf-8") as records, \
            open(os.path.join(out_dir, "summary.csv"), "w", encoding="utf-8", newline="") as summary:
        summary.write(kalorix.summary_header())
        for path, result, seq in zip(files, results, sequences):
            recs, facts, _, lines, kind = result
            counts[kind] += 1
            for record in recs:
                records.write(_record_line(record, facts, seq))
            summary.write(_with_log_seq(lines if lines is not None else kalorix.summary_stop_line(path, recs[0]["stop"]), seq))
    manifest = {
        "schema": "kalorix-fleet",
        "version": 1,
        "settings": json.loads(computation),
        "options": _words(options),
        "versions": {"program": kalorix.__version__, "python": platform.python_version(), "dask": dask.__version__,
                     "distributed": distributed.__version__, "workers": workers},
        "scheduler": client.scheduler.address,
        "counts": counts,
        "log": log,
        "outputs": {name: _sha256(os.path.join(out_dir, name)) for name in ("records.jsonl", "summary.csv")},
    }
    with open(os.path.join(out_dir, "manifest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")
    return manifest


def _words(options):
    return kalorix._options(options)


def prepare_out(out_dir, overwrite):
    """The output folder, made if missing; one that holds a run is refused unless `overwrite`."""
    os.makedirs(out_dir, exist_ok=True)
    held = [name for name in OUTPUTS if os.path.exists(os.path.join(out_dir, name))]
    if held and not overwrite:
        raise FleetError(f"{out_dir} already holds a run ({', '.join(held)}): use --overwrite to replace it")


def parse_args(argv):
    p = argparse.ArgumentParser(prog="python3 -m kalorix.fleet",
                                description="Computes many logger files on a Dask cluster with the kalorix module.")
    p.add_argument("sources", nargs="*", metavar="SOURCE", help="files and folders (folders recursively)")
    p.add_argument("--files-from", metavar="LIST", help="a file of file names, one a line ('-': standard input)")
    where = p.add_mutually_exclusive_group()
    where.add_argument("--scheduler", metavar="ADDRESS", help="a running Dask scheduler (tls://host:8786)")
    where.add_argument("--local", metavar="N", type=int, help="a cluster of N worker processes on this machine")
    p.add_argument("--out", metavar="DIR", default="fleet-run", help="the output folder (default: fleet-run)")
    p.add_argument("--overwrite", action="store_true", help="replace the run an output folder holds")
    p.add_argument("--home", metavar="DIR", default=os.environ.get("VEZ_HOME"),
                   help="the program folder whose computation log takes one entry per file (default: $VEZ_HOME; none)")
    p.add_argument("--partition", metavar="N", type=int, default=PARTITION, help="files a task (default 200)")
    settings = p.add_argument_group("settings, as vezcalc names them")
    for name in VALUE_SETTINGS:
        settings.add_argument("--" + name, dest="setting_" + name.replace("-", "_"), metavar="VALUE")
    for name in FLAG_SETTINGS:
        settings.add_argument("--" + name, dest="setting_" + name.replace("-", "_"), action="store_true")
    a = p.parse_args(argv)
    if not a.sources and not a.files_from:
        p.error("no SOURCE and no --files-from")
    if a.local is not None and a.local < 1:
        p.error("--local needs a number of workers of 1 or more")
    if a.partition < 1:
        p.error("--partition needs 1 or more")
    a.settings = {k[len("setting_"):]: v for k, v in vars(a).items() if k.startswith("setting_") and v not in (None, False)}
    return a


def _client(a):
    from distributed import Client, LocalCluster
    if a.scheduler:
        return Client(a.scheduler), None
    import logging
    cluster = LocalCluster(n_workers=a.local or os.cpu_count() or 1, threads_per_worker=1, processes=True,
                           dashboard_address=None, silence_logs=logging.ERROR)
    return Client(cluster), cluster


def main(argv=None):
    a = parse_args(sys.argv[1:] if argv is None else argv)
    try:
        kalorix.computation_of("x.csv", **a.settings)  # the settings are checked before a cluster starts
        prepare_out(a.out, a.overwrite)
        files = list_sources(a.sources, a.files_from, a.out)
        missing = [f for f in files if not os.path.exists(f)]
        if missing:
            raise FleetError(f"cannot read {missing[0]}: no such file or folder")
    except (FleetError, ValueError, OSError) as e:
        print(f"kalorix.fleet: {e}", file=sys.stderr)
        return 2
    client, cluster = _client(a)
    try:
        manifest = run(files, a.out, client, a.settings, a.home, a.partition, a.overwrite)
    except FleetError as e:
        print(f"kalorix.fleet: {e}", file=sys.stderr)
        return 2
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    c = manifest["counts"]
    print(f"kalorix.fleet: {c['files']} files: {c['computed']} computed, {c['stopped']} stopped, "
          f"{c['unreadable']} unreadable, {c['crashed']} crashed; {a.out}", file=sys.stderr)
    return 1 if c["files"] != c["computed"] else 0


if __name__ == "__main__":
    sys.exit(main())
