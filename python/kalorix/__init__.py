"""KALORIX II for Python: the Mean Kinetic Temperature of logger files, computed by the program's
own engine exactly as vezcalc computes them.

    import kalorix
    records = kalorix.compute("store.csv", energy="83.144")
    source = kalorix.read("store.csv")
    source.times, source.readings(source.probes[0])

Settings are vezcalc's options by name (``data_set="Every 2nd row"``, ``fahrenheit=True``,
``tz="Europe/Berlin"``); a `Computation` (a logged entry's settings, say) may stand for them.
"""
import collections
import json
import os
import re
import stat

from kalorix import _kalorix

__all__ = ["read", "compute", "stats", "Computation", "Refused", "Unreadable", "Source", "__version__"]
__version__ = _kalorix.version
Computation = _kalorix.Computation


class Unreadable(OSError):
    """A file that cannot be read: missing, not a regular file, no permission, an I/O error."""

    def __init__(self, file, message):
        super().__init__(f"{file}: {message}")
        self.file = file
        self.message = message


class Refused(ValueError):
    """Content that cannot be read for sure, with its place where the message names one:
    ``row`` (the file's row, or the reading list's line), ``column`` (its header) and ``cell``
    (its text as shown), None where the message names none."""

    def __init__(self, file, message):
        super().__init__(f"{file}: {message}")
        self.file = file
        self.message = message
        self.row, self.column, self.cell = _place(message)


# The place a refusal names: "row 7, column "T1": "5,2,1" is not a number", "line 4: ...",
# "row 9: cannot read the time ...". Quotes inside a shown cell are escaped as \".
_PLACE = re.compile(r'^(?:row|line) (\d+)(?:, column "((?:[^"\\]|\\.)*)": "((?:[^"\\]|\\.)*)")?')
# Stops of a file's content (not of the formula): they name a place in the file, or the missing header.
_REFUSAL = re.compile(r'^(?:(?:row|line) \d+\b|no header line\b)')


def _place(message):
    m = _PLACE.match(message)
    if not m:
        return None, None, None
    unescape = lambda text: None if text is None else re.sub(r'\\(.)', r'\1', text)
    return int(m.group(1)), unescape(m.group(2)), unescape(m.group(3))


def is_refusal(stop):
    """True when a record's stop is a refusal of the file's content."""
    return bool(stop) and bool(_REFUSAL.match(stop))


def _options(settings):
    """Keyword settings as vezcalc's options: ``data_set="x"`` -> ``--data-set x``, a flag by True."""
    words = []
    for name, value in settings.items():
        option = "--" + name.rstrip("_").replace("_", "-")
        if value is True:
            words.append(option)
        elif value is False or value is None:
            continue
        else:
            words += [option, str(value)]
    return words


def _path(path_or_source):
    if isinstance(path_or_source, Source):
        return path_or_source.path
    return os.fspath(path_or_source)


def _require_readable(path):
    """Unreadable for a missing file, a folder or a file this process may not read (the load
    itself refuses a FIFO, device or socket without reading it: "the file cannot be read")."""
    try:
        st = os.stat(path)
    except OSError as e:
        raise Unreadable(path, e.strerror.lower() if e.strerror else str(e)) from None
    if stat.S_ISDIR(st.st_mode):
        raise Unreadable(path, "it is a folder")
    if stat.S_ISREG(st.st_mode) and not os.access(path, os.R_OK):
        raise Unreadable(path, "permission denied")


def _written(computation):
    if computation is None:
        return None
    if isinstance(computation, str):
        return Computation.from_json(computation).to_json()
    return computation.to_json()


class Source:
    """A logger file read once as vezcalc reads it (kalorix.read)."""

    def __init__(self, handle):
        self._file = handle

    path = property(lambda self: self._file.path)
    format = property(lambda self: self._file.format, doc="What the format line says, as a dict.")
    probes = property(lambda self: self._file.probes, doc="The probe columns' names.")
    left_out = property(lambda self: self._file.left_out, doc="The columns left out, 'header: why'.")

    @property
    def times(self):
        """The rows' times (numpy datetime64[s], UTC; NaT where a row has none), or None."""
        try:
            return self._file.times
        except _kalorix.RefusalText as e:
            raise Refused(self.path, str(e)) from None

    def readings(self, name):
        """The probe's readings in degrees C (numpy float64, NaN where a cell is empty)."""
        try:
            return self._file.readings(name)
        except _kalorix.RefusalText as e:
            raise Refused(self.path, str(e)) from None
        except IndexError:
            raise KeyError(name) from None

    def __repr__(self):
        return f"<kalorix.Source {self.path!r}: {len(self.probes)} probes>"


def read(path, **format_overrides):
    """Reads a logger file (CSV or workbook) as vezcalc does under the same options
    (``delimiter=";"``, ``decimal=","``, ``skip_lines=2``, ``date_order="dmy"``, ``exclude=1`` ...)."""
    path = os.fspath(path)
    _require_readable(path)
    try:
        return Source(_kalorix.read_file(path, _options(format_overrides)))
    except _kalorix.RefusalText as e:
        raise Refused(path, str(e)) from None
    except _kalorix.UnreadableText as e:
        raise Unreadable(path, str(e)) from None


FileResult = collections.namedtuple("FileResult", "records input outcome summary")
FileResult.__doc__ = """One file's run: its records (vezcalc --format json), the input's facts as the log
names them (path, size, modified, sha256 of the bytes computed), the log's outcome (JSON text)
and its lines of the --summary table."""


def compute_file(path, computation=None, **settings):
    """The run of one file as the fleet needs it (a FileResult); raises Unreadable, never
    Refused (a refusal is the record's stop)."""
    path = os.fspath(path)
    _require_readable(path)
    run = _kalorix.compute_file(path, _options(settings), _written(computation))
    records = json.loads(run.records)["records"]
    if run.stopped and records and records[0]["stop"] == "the file cannot be read":
        raise Unreadable(path, records[0]["stop"])
    return FileResult(records, json.loads(run.input), run.outcome, run.summary)


def summary_header():
    """The first line of the --summary table."""
    return _kalorix.summary_header()


def summary_stop_line(path, stop):
    """The --summary table's line of a file that stops with `stop`."""
    return _kalorix.summary_stop_line(path, stop)


def _log(home, computation, settings, entries):
    sequences, warning = _kalorix.append_log(os.fspath(home), _options(settings), _written(computation), entries)
    if warning:
        import warnings
        warnings.warn(warning, RuntimeWarning, stacklevel=3)
    return sequences


def compute(path_or_source, computation=None, home=None, **settings):
    """The records of ``vezcalc --format json FILE`` with the same settings, as dicts: one per
    series, data set and energy, or one whose ``stop`` says why the file stopped. Content that
    cannot be read raises Refused, a file that cannot be read Unreadable. With ``home`` the
    computation is appended to that program folder's computation log (none is written otherwise)."""
    path = _path(path_or_source)
    records, facts, outcome, _ = compute_file(path, computation, **settings)
    if home is not None:
        _log(home, computation, settings, [(json.dumps(facts), outcome)])
    stop = records[0]["stop"] if records else None
    if is_refusal(stop):
        raise Refused(path, stop)
    return records


def stats(path_or_source, computation=None, **settings):
    """The records of ``vezcalc --stats --format json FILE``: one per probe."""
    path = _path(path_or_source)
    _require_readable(path)
    try:
        return json.loads(_kalorix.stats_file(path, _options(settings), _written(computation)))["probes"]
    except _kalorix.RefusalText as e:
        raise Refused(path, str(e)) from None
    except _kalorix.UnreadableText as e:
        raise Unreadable(path, str(e)) from None


def computation_of(path="x.csv", **settings):
    """The Computation that `settings` ask for of a file named like `path` (its type by name)."""
    return _kalorix.computation_of(_options(settings), os.fspath(path))
