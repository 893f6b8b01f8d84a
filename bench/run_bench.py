#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Varnelo developers
#
# SPDX-License-Identifier: MIT

"""Runs every benchmark as whole processes and prints one table:
figure, ours, floor, ratio, goal, met. Each figure is the median of several
runs, measured in the same run as its floor, alternating the two."""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build-release"
RUNS = int(os.environ.get("BENCH_RUNS", "15"))


def run(cmd, env=None):
    """Wall time in seconds and peak resident set in KiB of one process."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(cmd)} failed: {err}")
    return elapsed, usage.ru_maxrss


def paired(ours, floor, env=None, runs=RUNS, before=None):
    """Alternates the two commands; returns medians of time and memory."""
    o_t, o_m, f_t, f_m = [], [], [], []
    run(ours, env), run(floor, env)  # warm the caches once
    for _ in range(runs):
        for cmd, t, m in ((ours, o_t, o_m), (floor, f_t, f_m)):
            if before:
                before()
            elapsed, rss = run(cmd, env)
            t.append(elapsed)
            m.append(rss)
    med = statistics.median
    return med(o_t), med(f_t), med(o_m), med(f_m)


rows = []


def row(figure, ours, floor, unit, goal_ratio=None, goal_text=None):
    ratio = ours / floor if floor else float("nan")
    met = ratio <= goal_ratio if goal_ratio is not None else None
    rows.append((figure, f"{ours:.3f} {unit}", f"{floor:.3f} {unit}", f"{ratio:.2f}",
                 goal_text or (f"<= {goal_ratio}x" if goal_ratio else ""),
                 "" if met is None else ("yes" if met else "NO")))


# The same typical measurement that script/screenshot restores.
TYPICAL_SETTINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "fixtures", "typical-settings.txt")


def typical_settings(directory):
    """Writes the fixture in its stored form: code page 932, CR LF."""
    with open(TYPICAL_SETTINGS, encoding="utf-8") as f:
        lines = f.read().splitlines()
    with open(os.path.join(directory, "zofspcalc.ini"), "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp932"))


def startup(work):
    program_dir = os.path.join(work, "program")
    os.makedirs(program_dir)
    typical_settings(program_dir)
    window = [f"{BUILD}/bench/bench_startup_window", program_dir]
    floor = [f"{BUILD}/bench/bench_startup_floor"]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("DISPLAY", None)
    o_t, f_t, o_m, f_m = paired(window, floor, env)
    row("start-up to first paint, offscreen", o_t * 1000, f_t * 1000, "ms", 1.2)
    row("peak memory at start-up, offscreen", o_m / 1024, f_m / 1024, "MiB", 1.15)

    xvfb = subprocess.Popen(["Xvfb", ":97", "-screen", "0", "1280x1024x24", "-dpi", "96",
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X97"):
                break
            time.sleep(0.05)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=":97")
        o_t, f_t, o_m, f_m = paired(window, floor, env)
        row("start-up to first paint, Xvfb", o_t * 1000, f_t * 1000, "ms", 1.2)
        row("peak memory at start-up, Xvfb", o_m / 1024, f_m / 1024, "MiB", 1.15)
    finally:
        xvfb.terminate()
        xvfb.wait()


def hostile_startup(work):
    """Start-up over settings files an attack leaves: a 1 GiB sparse file of
    NUL bytes and a 100 MB line. Both are refused as damaged without being
    read; the goal is absolute: under one second and 64 MiB."""
    window = f"{BUILD}/bench/bench_startup_window"
    floor = [f"{BUILD}/bench/bench_startup_floor"]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("DISPLAY", None)
    cases = (("1 GiB sparse settings file", lambda f: f.truncate(1 << 30)),
             ("100 MB settings line", lambda f: [f.write(b"1" * (1 << 20)) for _ in range(100)]
              and f.write(b"\r\n")))
    for name, fill in cases:
        program_dir = os.path.join(work, "hostile-" + name.split()[0])
        os.makedirs(program_dir)
        with open(os.path.join(program_dir, "zofspcalc.ini"), "wb") as f:
            fill(f)
        o_t, f_t, o_m, f_m = paired([window, program_dir], floor, env, runs=9)
        rows.append((f"start-up with a {name}", f"{o_t * 1000:.3f} ms", f"{f_t * 1000:.3f} ms",
                     f"{o_t / f_t:.2f}", "< 1000 ms", "yes" if o_t < 1 else "NO"))
        rows.append((f"peak memory, {name}", f"{o_m / 1024:.3f} MiB", f"{f_m / 1024:.3f} MiB",
                     f"{o_m / f_m:.2f}", "< 64 MiB", "yes" if o_m / 1024 < 64 else "NO"))
        shutil.rmtree(program_dir)


def realistic_records(path, size):
    record = ("2026/12/12 9:05:07\r\n内径計測ﾃﾞｰﾀー\r\n計測値  x1:10.012\t    y1:0.004\r\n"
              "計測値  x2:-0.017\t    y2:-9.988\r\n計測値  x3:-9.991\t    y3:0.021\r\n"
              "計測子  径:6\r\n中心計算結果\tx:0.011\ty:0.013\t直径:26.003\r\n\r\n").encode("cp932")
    block = record * (1 << 20 // len(record) + 1)
    with open(path, "wb") as f:
        written = 0
        while written < size:
            chunk = block[: size - written]
            f.write(chunk)
            written += len(chunk)
        f.write("Varnelo 計測ﾃﾞｰﾀｰ記録\r\n".encode("cp932"))


def saving(work):
    saver = f"{BUILD}/bench/bench_save_record"
    for mib, runs in ((1, RUNS), (32, 9), (256, 5)):
        program_dir = os.path.join(work, f"records-{mib}")
        os.makedirs(program_dir)
        record = os.path.join(program_dir, "sp-dbase.txt")
        realistic_records(record, mib << 20)
        copy = os.path.join(work, "copy.txt")
        # A real copy of the bytes: cp would otherwise share the blocks on a
        # file system with reflinks and copy nothing.
        cp = ["cp", "--reflink=never", record, copy]
        # What any save that survives a power cut must do at least: copy the
        # file, put the copy on disk, rename it over the old one (releasing
        # the old file's blocks, as the save does) and put the directory on
        # disk.
        floor_dir = os.path.join(work, f"floor-{mib}")
        os.makedirs(floor_dir)
        realistic_records(os.path.join(floor_dir, "old.txt"), mib << 20)
        durable = ["sh", "-c", 'cp --reflink=never "$0" "$1/new.txt" && sync --data "$1/new.txt"'
                   ' && mv "$1/new.txt" "$1/old.txt" && sync "$1"', record, floor_dir]
        o_t, f_t, o_m, _ = paired([saver, program_dir], cp, runs=runs)
        o2_t, fs_t, _, _ = paired([saver, program_dir], durable, runs=runs)
        _, _, idle_m, _ = paired([saver, program_dir, "--idle"], ["true"], runs=3)
        # What the checks for a folder shared by several computers cost: the
        # same save without them is the floor. They cost a few system calls,
        # far below the disk's noise, so the pair runs more often.
        c_t, nc_t, _, _ = paired([saver, program_dir],
                                 [saver, program_dir, "--without-share-checks"],
                                 runs=max(runs, 21))
        goal = 1.1 if mib == 256 else None
        row(f"save a record into {mib} MiB vs. cp", o_t * 1000, f_t * 1000, "ms", None,
            "(reported)")
        row(f"save into {mib} MiB vs. durable floor", o2_t * 1000, fs_t * 1000, "ms", goal,
            "<= 1.1x" if goal else "(reported)")
        share_goal = 1.05 if mib == 256 else None
        row(f"save into {mib} MiB vs. without the shared-folder checks", c_t * 1000,
            nc_t * 1000, "ms", share_goal, "<= 1.05x" if share_goal else "(reported)")
        growth = (o_m - idle_m) / 1024
        rows.append((f"memory growth saving into {mib} MiB", f"{growth:.2f} MiB", "", "",
                     "<= 16 MiB", "yes" if growth <= 16 else "NO"))
        os.remove(record)
        shutil.rmtree(floor_dir)
        if os.path.exists(copy):
            os.remove(copy)


def calculation():
    out = subprocess.run([f"{BUILD}/bench/bench_calculation", "--benchmark_format=json",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    medians = {b["run_name"]: b["real_time"] for b in json.loads(out)["benchmarks"]
               if b.get("aggregate_name") == "median"}
    ours, floor = medians["calculation"], medians["floor_five_number_texts"]
    rows.append(("calculation + report per call", f"{ours:.0f} ns", f"{floor:.0f} ns",
                 f"{ours / floor:.2f}", "< 1000 ns", "yes" if ours < 1000 else "NO"))


def number_text():
    """The program's number text against Qt's general conversion, each next to
    the shortest round-trip digits as floor."""
    tool = f"{BUILD}/bench/bench_number_text"
    for mode, label in (("ours", "number text, hand-written"), ("qt", "number text, Qt 'g' 15")):
        o_t, f_t, _, _ = paired([tool, mode], [tool, "floor"], runs=RUNS)
        row(f"{label}, 2 M values", o_t * 1000, f_t * 1000, "ms", None, "(reported)")
    # The two side by side: below 1, the hand-written conversion is faster.
    o_t, q_t, _, _ = paired([tool, "ours"], [tool, "qt"], runs=RUNS)
    row("number text, hand-written vs. Qt", o_t * 1000, q_t * 1000, "ms", None, "(reported)")


def fit():
    """Both circles through 10,000 points, and both mating circles, each
    against one pass over the same points, pinned to one core. The goal is
    absolute: the difference of the two processes, the work itself, within
    100 ms."""
    tool = f"{BUILD}/bench/bench_fit"
    pin = ["taskset", "-c", "0"] if shutil.which("taskset") else []

    def cpu_seconds(cmd):
        """User and system time of one process: on a busy machine the wall
        time mostly measures the wait for a core."""
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL)
        _, _, usage = os.wait4(proc.pid, 0)
        return usage.ru_utime + usage.ru_stime

    for shape, label in (("lobed", "three-lobed, noisy"), ("circle", "exact circle"),
                         ("arc", "30° arc, noisy")):
        ours, floor = pin + [tool, "fit", shape], pin + [tool, "floor", shape]
        o_t, f_t, _, _ = paired(ours, floor)
        row(f"fit 10,000 points, {label}", o_t * 1000, f_t * 1000, "ms", None, "(reported)")
        fit_ms = (o_t - f_t) * 1000
        rows.append((f"fit 10,000 points, {label}, the fit alone", f"{fit_ms:.3f} ms", "", "",
                     "<= 100 ms", "yes" if fit_ms <= 100 else "NO"))
        o_c, f_c = [], []
        for _ in range(RUNS):
            o_c.append(cpu_seconds(ours))
            f_c.append(cpu_seconds(floor))
        o_c, f_c = statistics.median(o_c), statistics.median(f_c)
        row(f"fit 10,000 points, {label}, CPU time", o_c * 1000, f_c * 1000, "ms", None,
            "(reported)")
    # Both mating circles, held to the fit's own goal.
    for shape, label in (("lobed", "three-lobed, noisy"), ("circle", "exact circle"),
                         ("arc", "30° arc, noisy")):
        ours, floor = pin + [tool, "mating", shape], pin + [tool, "floor", shape]
        o_t, f_t, _, _ = paired(ours, floor)
        row(f"mating circles of 10,000 points, {label}", o_t * 1000, f_t * 1000, "ms", None,
            "(reported)")
        mating_ms = (o_t - f_t) * 1000
        rows.append((f"mating circles of 10,000 points, {label}, alone", f"{mating_ms:.3f} ms",
                     "", "", "<= 100 ms", "yes" if mating_ms <= 100 else "NO"))


def main():
    work = tempfile.mkdtemp(prefix="varnelo-bench-", dir=os.environ.get("BENCH_DIR", "/var/tmp"))
    try:
        only = os.environ.get("BENCH_ONLY", "")
        if only in ("", "startup"):
            startup(work)
        if only in ("", "hostile"):
            hostile_startup(work)
        if only in ("", "saving"):
            saving(work)
        if only in ("", "fit"):
            fit()
        if only == "":
            calculation()
            number_text()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    header = ("figure", "ours", "floor", "ratio", "goal", "met")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for r in rows:
        print("| " + " | ".join(r) + " |")
    return 0 if all(r[5] != "NO" for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
