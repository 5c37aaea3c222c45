#!/usr/bin/env python3
"""Pictures of a `village balance` run, drawn from FOLDER/balance.json into FOLDER (PNG and SVG):
levels.*        level over game time, one line per seed
finish_times.*  finish times as a histogram, the aimed window's edges marked
phases.*        each seed's three phases (to level 6, to the last house, to complete), sorted by finish
board_waits.*   the boards that waited longest over all runs, and on what
Exit 3 when matplotlib is missing."""
import json
import sys

try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    print("matplotlib is missing: install python3-matplotlib", file=sys.stderr)
    sys.exit(3)

RESOURCE_COLOURS = {"Coin": "#e0b000", "Meat": "#c0504d", "Cabbage": "#4f9a3a", "Carrot": "#f08a24",
                    "Hamburger": "#8a5a2b"}


def save(figure, folder, name):
    figure.tight_layout()
    for extension in ("png", "svg"):
        figure.savefig(f"{folder}/{name}.{extension}", dpi=110)
    plt.close(figure)


def minutes(seconds):
    return None if seconds is None else seconds / 60.0


def levels(runs, folder):
    figure, axes = plt.subplots(figsize=(8, 4.5))
    for run in runs:
        points = sorted((int(level), seconds) for level, seconds in run["levelSeconds"].items())
        times = [0.0] + [minutes(seconds) for _, seconds in points]
        steps = [1] + [level for level, _ in points]
        end = minutes(run["playedSeconds"])
        times.append(end)
        steps.append(steps[-1])
        axes.step(times, steps, where="post", linewidth=1, alpha=0.6,
                  color="#1f77b4" if run["completed"] else "#d62728")
        if run["completed"]:
            axes.plot([end], [steps[-1]], marker="o", markersize=3, color="#2ca02c")
    axes.set_xlabel("game minutes")
    axes.set_ylabel("level")
    axes.set_title("Level over game time, one line per seed (dot: village complete; red: not complete)")
    axes.grid(alpha=0.3)
    save(figure, folder, "levels")


def finish_times(runs, aims, folder):
    figure, axes = plt.subplots(figsize=(8, 4.5))
    finishes = [minutes(run["finishSeconds"]) for run in runs if run["finishSeconds"] is not None]
    if finishes:
        low, high = min(finishes), max(finishes)
        window = aims.get("windowMinutes")
        if window:
            low, high = min(low, window[0]), max(high, window[1])
        bins = [low - 1 + 0.5 * i for i in range(int((high - low + 2) / 0.5) + 2)]
        axes.hist(finishes, bins=bins, color="#1f77b4", edgecolor="white")
    window = aims.get("windowMinutes")
    if window:
        for edge in window:
            axes.axvline(edge, color="#d62728", linestyle="--", linewidth=1.5)
        axes.text(window[0], axes.get_ylim()[1] * 0.95, f" aim {window[0]:g}-{window[1]:g} min", color="#d62728",
                  va="top")
    missing = sum(1 for run in runs if run["finishSeconds"] is None)
    title = f"Finish times of {len(finishes)} seeds"
    if missing:
        title += f" ({missing} not complete)"
    axes.set_title(title)
    axes.set_xlabel("game minutes to complete")
    axes.set_ylabel("seeds")
    save(figure, folder, "finish_times")


def phases(runs, aims, folder):
    ordered = sorted(runs, key=lambda run: (run["finishSeconds"] is None, run["playedSeconds"]))
    figure, axes = plt.subplots(figsize=(8, max(3.0, 0.16 * len(ordered) + 1.2)))
    names = [str(run["seed"]) for run in ordered]
    first = [minutes(run["toLevel6Seconds"]) or minutes(run["playedSeconds"]) for run in ordered]
    second = [minutes(run["level6ToLastHouseSeconds"]) or 0.0 for run in ordered]
    third = [minutes(run["lastHouseToCompleteSeconds"]) or 0.0 for run in ordered]
    rows = range(len(ordered))
    axes.barh(rows, first, color="#9ecae1", label="start to level 6")
    axes.barh(rows, second, left=first, color="#3182bd", label="level 6 to the last house")
    axes.barh(rows, third, left=[a + b for a, b in zip(first, second)], color="#fd8d3c",
              label="last house to complete")
    window = aims.get("windowMinutes")
    if window:
        for edge in window:
            axes.axvline(edge, color="#d62728", linestyle="--", linewidth=1)
    axes.set_yticks(list(rows))
    axes.set_yticklabels(names, fontsize=6)
    axes.invert_yaxis()
    axes.set_xlabel("game minutes")
    axes.set_ylabel("seed (fastest first)")
    axes.set_title("Phases of each seed's play-through")
    axes.legend(loc="lower right", fontsize=8)
    save(figure, folder, "phases")


def board_waits(boards, runs, folder):
    top = boards[:15]
    figure, axes = plt.subplots(figsize=(8, max(3.0, 0.35 * len(top) + 1.2)))
    count = max(1, len(runs))
    labels = [f"{board['board']} ({board['resource']})" for board in top]
    values = [board["totalSeconds"] / 60.0 / count for board in top]
    colours = [RESOURCE_COLOURS.get(board["resource"], "#888888") for board in top]
    axes.barh(range(len(top)), values, color=colours)
    axes.set_yticks(list(range(len(top))))
    axes.set_yticklabels(labels, fontsize=8)
    axes.invert_yaxis()
    axes.set_xlabel("game minutes per run, open while the player held none of its resource")
    axes.set_title("Boards that waited longest, and on what")
    save(figure, folder, "board_waits")


def main():
    if len(sys.argv) != 2:
        print("usage: balance_plots.py FOLDER (holding balance.json)", file=sys.stderr)
        return 2
    folder = sys.argv[1]
    with open(f"{folder}/balance.json", encoding="utf-8") as source:
        balance = json.load(source)
    runs = [run for run in balance["seedRuns"] if run["ran"]]
    aims = balance.get("aims", {})
    levels(runs, folder)
    finish_times(runs, aims, folder)
    phases(runs, aims, folder)
    board_waits(balance.get("boards", []), runs, folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
