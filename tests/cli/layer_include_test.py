#!/usr/bin/env python3
"""An include going up a layer fails: a copy of a lower layer's file with one upward include added does not
compile with that layer's own compile command (from the build's compile_commands.json), while the unchanged copy
does; and tools/layers.py --check reports an upward include in a header that no file of its layer compiles.

  layer_include_test.py BUILD_DIR SOURCE_DIR
"""
import json
import pathlib
import shlex
import subprocess
import sys
import tempfile

# A file of a lower layer, and a header of a layer above it.
CASES = [
    ("src/platform/device/vibrator.cpp", "world/world_manager.h"),
    ("src/world/house.cpp", "village/player.h"),
    ("src/resources/inventory.cpp", "world/world_manager.h"),
]


def compile_copy(entry, source, scratch, extra_include):
    copy = scratch / source.name
    text = source.read_text(encoding="utf-8")
    if extra_include:
        text = f'#include "{extra_include}"\n' + text
    copy.write_text(text, encoding="utf-8")
    arguments = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    if "-o" in arguments:
        at = arguments.index("-o")
        del arguments[at:at + 2]
    arguments = [str(copy) if argument == entry["file"] else argument for argument in arguments]
    arguments.append("-fsyntax-only")
    return subprocess.run(arguments, cwd=entry["directory"], capture_output=True, text=True)


def check_compiles(build, root, failures):
    commands = {entry["file"]: entry for entry in json.loads((build / "compile_commands.json").read_text())}
    with tempfile.TemporaryDirectory() as scratch_name:
        scratch = pathlib.Path(scratch_name)
        for relative, upward in CASES:
            source = root / relative
            entry = commands.get(str(source))
            if entry is None:
                failures.append(f"{relative}: not in {build}/compile_commands.json")
                continue
            plain = compile_copy(entry, source, scratch, None)
            if plain.returncode != 0:
                failures.append(f"{relative}: the unchanged copy does not compile:\n{plain.stderr}")
                continue
            upward_run = compile_copy(entry, source, scratch, upward)
            if upward_run.returncode == 0:
                failures.append(f"{relative}: compiles with #include \"{upward}\" added")
            elif upward not in upward_run.stderr:
                failures.append(f"{relative} with {upward}: failed for another reason:\n{upward_run.stderr}")


def check_script(root, failures):
    """The checker on a small tree: a platform header including the world, included by nothing."""
    with tempfile.TemporaryDirectory() as scratch_name:
        src = pathlib.Path(scratch_name) / "src"
        for folder in ("platform", "world"):
            (src / folder).mkdir(parents=True)
        (src / "world" / "stage.h").write_text('#include "platform/core/math.h"\n')
        (src / "platform" / "math.h").write_text("#pragma once\n")
        script = [sys.executable, str(root / "tools" / "layers.py"), "--check", "--src", str(src)]
        clean = subprocess.run(script, capture_output=True, text=True)
        if clean.returncode != 0:
            failures.append(f"layers.py --check fails on a tree going only down:\n{clean.stdout}{clean.stderr}")
        (src / "platform" / "math.h").write_text('#pragma once\n#include "world/stage.h"\n')
        upward = subprocess.run(script, capture_output=True, text=True)
        if upward.returncode == 0 or "platform/math.h:2" not in upward.stdout:
            failures.append(f"layers.py --check missed a platform header including the world:\n{upward.stdout}")


def main():
    build, root = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    failures = []
    check_compiles(build, root, failures)
    check_script(root, failures)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
