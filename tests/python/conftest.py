"""What the module's and the fleet's tests share: vezcalc beside the module, and files made to order."""
import json
import os
import subprocess

import pytest

VEZCALC = os.environ.get("VEZCALC", "vezcalc")
EXAMPLES = os.environ.get("VEZ_EXAMPLES", os.path.join(os.path.dirname(__file__), "..", "..", "examples"))


def vezcalc(*args, home):
    """vezcalc's run: (exit status, standard output, standard error); its log goes to `home`."""
    run = subprocess.run([VEZCALC, "--home", str(home), *map(str, args)], capture_output=True, text=True,
                         env=dict(os.environ, LC_ALL="C.UTF-8"), timeout=300)
    return run.returncode, run.stdout, run.stderr


def vezcalc_records(*args, home):
    status, out, err = vezcalc("--format", "json", *args, home=home)
    assert out, err
    return json.loads(out)["records"]


def logger_csv(rows=24, probes=2, start_hour=0, empty_at=None, bad=None, header_unit="°C", delimiter=",",
               decimal=".", base=5.0):
    """A logger export: a time column and `probes` columns of hourly readings; `empty_at` leaves
    a cell empty, `bad` = (row, text) writes a cell that is no number."""
    head = delimiter.join(["Time"] + [f"T{p + 1} [{header_unit}]" for p in range(probes)])
    lines = [head]
    for r in range(1, rows + 1):
        hour = start_hour + r - 1
        stamp = f"2026-01-{1 + hour // 24:02d} {hour % 24:02d}:00"
        cells = []
        for p in range(probes):
            value = f"{base + p + ((r * 7 + p * 3) % 11) / 4:.2f}".replace(".", decimal)
            if empty_at == (r, p):
                value = ""
            if bad and bad[0] == r and p == 0:
                value = bad[1]
            cells.append(value)
        lines.append(delimiter.join([stamp] + cells))
    return "\n".join(lines) + "\n"


@pytest.fixture
def home(tmp_path):
    path = tmp_path / "home"
    path.mkdir()
    return path
