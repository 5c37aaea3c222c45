#!/usr/bin/env python3
"""The layers of src/ and the includes between them.

Each folder under src/ belongs to one layer; a file may include headers of its own layer and of the layers below
it (the one exception: the backend sits beside the game's layers, and only the app uses it). Prints, for every
pair of folders with includes between them, how many files include which way; with --check, prints only the
includes that go the wrong way and exits 1 if there is one. The build runs the check (target check_layers), and
the table is the build's own (cmake/layers.cmake).

  tools/layers.py              the include table by layer
  tools/layers.py --check      wrong-way includes only (exit 1 if any)
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def read_layers(table=ROOT / "cmake" / "layers.cmake"):
    """[(layer, folders, layers it uses)], bottom to top, from the build's own table."""
    text = table.read_text(encoding="utf-8")
    values = {}
    for name, value in re.findall(r"^set\((VILLAGE_LAYERS|VILLAGE_LAYER_\w+)([^)]*)\)", text, re.MULTILINE):
        values[name] = value.split()
    return [(layer, values.get(f"VILLAGE_LAYER_{layer}_FOLDERS", []), values.get(f"VILLAGE_LAYER_{layer}_USES", []))
            for layer in values["VILLAGE_LAYERS"]]


LAYERS = read_layers()

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of_folder():
    return {folder: layer for layer, folders, _ in LAYERS for folder in folders}


def reachable():
    """Layer -> the set of layers its files may include (itself and everything below it)."""
    uses = {layer: below for layer, _, below in LAYERS}
    result = {}
    for layer, _, _ in LAYERS:
        seen, todo = {layer}, [layer]
        while todo:
            for below in uses[todo.pop()]:
                if below not in seen:
                    seen.add(below)
                    todo.append(below)
        result[layer] = seen
    return result


def includes(src):
    """(file, line number, included folder, included path) of every quoted include under src/."""
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1)
            if included.startswith("../") or "/../" in included:
                # A relative path around the include directories: resolve it against the file's folder.
                target = (path.parent / included).resolve()
                try:
                    included = target.relative_to(src.resolve()).as_posix()
                except ValueError:
                    continue
            if "/" not in included:
                continue  # beside the file, in its own folder
            yield path, number, included.split("/", 1)[0], included


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--src", default=ROOT / "src", type=pathlib.Path)
    parser.add_argument("--check", action="store_true", help="list wrong-way includes only; exit 1 if any")
    args = parser.parse_args()

    layers = layer_of_folder()
    allowed = reachable()
    src = args.src
    unknown = sorted({p.name for p in src.iterdir() if p.is_dir()} - set(layers))
    if unknown:
        print(f"{src}: folders in no layer (add them to tools/layers.py): {', '.join(unknown)}", file=sys.stderr)
        return 1

    wrong = []
    table = {}
    for path, number, folder, included in includes(src):
        own_folder = path.relative_to(src).parts[0]
        own = layers[own_folder]
        target = layers.get(folder)
        if target is None:
            continue  # generated headers (build_info.h) and library headers in quotes
        if target not in allowed[own]:
            wrong.append(f"{path.relative_to(src.parent)}:{number}: {own_folder} ({own}) includes {included} ({target})")
        if own_folder != folder:
            key = (own, own_folder, target, folder)
            table.setdefault(key, set()).add(path)

    if not args.check:
        order = {layer: index for index, (layer, _, _) in enumerate(LAYERS)}
        print("layers, bottom to top:")
        for layer, folders, below in LAYERS:
            print(f"  {layer:9} {' '.join(folders):45} uses {', '.join(below) or '-'}")
        print("\nincludes between folders (files):")
        for (own, own_folder, target, folder), files in sorted(
                table.items(), key=lambda item: (order[item[0][0]], item[0][1], order[item[0][2]], item[0][3])):
            direction = "same layer" if own == target else ("down" if target in allowed[own] else "UP")
            print(f"  {own_folder:10} -> {folder:10} {len(files):4}  {own} -> {target}: {direction}")
    for line in wrong:
        print(line)
    if wrong:
        print(f"{len(wrong)} include(s) go up a layer", file=sys.stderr)
        return 1
    if not args.check:
        print("\nnone goes up a layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
