#!/usr/bin/env python3
"""Turns orvendel-bench's BM_Step results into the README's table: microseconds per run step
for each law, number of present taons and thread count (0 is the automatic count).

    ./build/default/bench/orvendel-bench --benchmark_filter='BM_Step/' \
        [--benchmark_repetitions=3] --benchmark_format=json > /tmp/step.json
    bench/step_table.py /tmp/step.json
"""
import json
import re
import sys

LAWS = {0: "PE-Gravons", 1: "E-Gravons", 2: "PES-Gravons"}


def main(path):
    with open(path) as f:
        run = json.load(f)
    cells = {}  # (law, p, threads) -> (microseconds, threads used)
    repeated = any(b.get("run_type") == "aggregate" for b in run["benchmarks"])
    for b in run["benchmarks"]:
        m = re.fullmatch(r"BM_Step/formula:(\d)/P:(\d+)/threads:(\d+)", b.get("run_name", b["name"]))
        # With --benchmark_repetitions, the median of each; otherwise the one run.
        if not m or (b.get("run_type") == "aggregate") != repeated:
            continue
        if repeated and b.get("aggregate_name") != "median":
            continue
        law, p, threads = (int(g) for g in m.groups())
        cells[(law, p, threads)] = (b["real_time"], int(b.get("threads", threads)))
    sizes = sorted({p for _, p, _ in cells})
    counts = sorted({t for _, _, t in cells}, key=lambda t: (t == 0, t))
    cores = run["context"].get("num_cpus", "?")
    print(f"Microseconds per run step on {cores} cores; 'auto' is the automatic thread count "
          "(the threads it chose in brackets).\n")
    for law, name in LAWS.items():
        print(f"{name}:\n")
        print("| present taons | " + " | ".join(
            "auto" if t == 0 else f"{t} thread" + ("s" if t > 1 else "") for t in counts) + " |")
        print("|---" * (len(counts) + 1) + "|")
        for p in sizes:
            row = []
            for t in counts:
                us, used = cells.get((law, p, t), (None, None))
                text = "" if us is None else f"{us:.3g}" if us < 100 else f"{us:.0f}"
                if t == 0 and us is not None:
                    text += f" ({used})"
                row.append(text)
            print(f"| {p} | " + " | ".join(row) + " |")
        print()


if __name__ == "__main__":
    main(sys.argv[1])
