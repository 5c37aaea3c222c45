#!/usr/bin/env python3
"""Pictures of a `village bench --plot FOLDER` run, drawn from FOLDER/bench.json and the runs' traces
into FOLDER (PNG):
frame_times.png  each run's frame times as a histogram (logarithmic counts)
systems.png      each run's cost per frame by engine system and component phase, from its trace
Exit 3 when matplotlib is missing."""
import json
import os
import sys
from collections import defaultdict

try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    print("matplotlib is missing: install python3-matplotlib", file=sys.stderr)
    sys.exit(3)

# Spans that hold others (their cost is the sum of what they hold).
CONTAINERS = {"frame", "fixed step"}


def frame_times(runs, folder):
    figure, axes = plt.subplots(figsize=(8, 4.5))
    top = max(max(run["milliseconds"], default=0) for run in runs)
    bins = [top * i / 60 for i in range(61)] if top > 0 else 10
    for run in runs:
        axes.hist(run["milliseconds"], bins=bins, alpha=0.6, label=run["label"], log=True)
    axes.set_xlabel("logic per frame (ms)")
    axes.set_ylabel("frames")
    axes.set_title("Frame times")
    axes.legend()
    figure.tight_layout()
    figure.savefig(os.path.join(folder, "frame_times.png"), dpi=110)
    plt.close(figure)


def system_costs(folder, run):
    """Mean microseconds per frame of each system and phase in the run's trace, after its first frame
    (which loads the scene and starts every component)."""
    path = os.path.join(folder, run["trace"])
    with open(path) as file:
        events = [event for event in json.load(file)["traceEvents"] if event.get("ph") == "X"]
    frames = sorted((event["ts"], event["dur"]) for event in events if event.get("cat") == "frame")
    after_first = frames[0][0] + frames[0][1] if frames else 0
    totals = defaultdict(float)
    for event in events:
        name, category = event["name"], event.get("cat", "")
        if event["ts"] < after_first:
            continue
        if category == "system" or (category == "phase" and not name.startswith("systems:")
                                      and name not in CONTAINERS):
            totals[name] += event["dur"]
    return {name: total / max(len(frames) - 1, 1) for name, total in totals.items()}


def systems(runs, folder):
    costs = [system_costs(folder, run) for run in runs]
    names = sorted({name for cost in costs for name in cost}, key=lambda n: -max(c.get(n, 0) for c in costs))
    figure, axes = plt.subplots(figsize=(9, 0.35 * len(names) + 1.5))
    height = 0.8 / len(runs)
    for index, (run, cost) in enumerate(zip(runs, costs)):
        positions = [i + index * height for i in range(len(names))]
        axes.barh(positions, [cost.get(name, 0) for name in names], height=height, label=run["label"])
    axes.set_yticks([i + 0.4 - height / 2 for i in range(len(names))])
    axes.set_yticklabels([name.replace("(anonymous namespace)::", "") for name in names])
    axes.invert_yaxis()
    axes.set_xlabel("microseconds per frame (mean, after the first frame)")
    axes.set_title("Cost by system and component phase")
    axes.legend()
    figure.tight_layout()
    figure.savefig(os.path.join(folder, "systems.png"), dpi=110)
    plt.close(figure)


def main():
    folder = sys.argv[1]
    with open(os.path.join(folder, "bench.json")) as file:
        runs = json.load(file)["runs"]
    frame_times(runs, folder)
    systems(runs, folder)


if __name__ == "__main__":
    main()
