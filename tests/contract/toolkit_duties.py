#!/usr/bin/env python3
"""What a toolkit must define is exactly what common/Toolkit.h declares.

Lists the symbols that the program's own code leaves undefined with no
toolkit linked (the layer's common part, the plotter, the main window and the
entry routine), and compares them with the functions Toolkit.h declares
without a body. Also checks that the core (numbers and geometry) needs
nothing of ours at all.

  toolkit_duties.py BUILD_DIR TOOLKIT_H
"""
import re
import subprocess
import sys
from pathlib import Path

PROGRAM = ["lemniskata_platform_common", "lemniskata_plot", "lemniskata_app", "lemniskata_entry", "lemniskata_core"]


def objects(build, targets):
    found = []
    for target in targets:
        found += sorted((Path(build) / "src" / "CMakeFiles" / (target + ".dir")).rglob("*.o"))
    if not found:
        sys.exit(f"no objects of {targets} under {build}")
    return [str(p) for p in found]


def symbols(files, which):
    out = subprocess.run(["nm", "-C", which] + files, check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(None, 2) if which == "--defined-only" else line.split(None, 1)
        if which == "--defined-only" and len(parts) == 3:
            names.add(parts[2])
        elif which == "--undefined-only" and len(parts) == 2 and parts[0] == "U":
            names.add(parts[1])
    return names


def ours(name):
    """A C++ function of this program's, not of the C or C++ libraries."""
    if "(" not in name:
        return False
    return not name.startswith(("std::", "__gnu_cxx::", "__cxxabiv1::", "operator ", "typeinfo", "vtable", "VTT"))


def bare(name):
    """`Toolkit::SetText(TControl&, ...)` -> `Toolkit::SetText`."""
    depth, cut = 0, len(name)
    for i in range(len(name) - 1, -1, -1):
        if name[i] == ")":
            depth += 1
        elif name[i] == "(":
            depth -= 1
            if depth == 0:
                cut = i
                break
    return name[:cut].replace("[abi:cxx11]", "")


def declared(header):
    text = Path(header).read_text(encoding="utf-8")
    text = re.sub(r"//[^\n]*", "", text)
    struct = re.search(r"\bstruct Toolkit \{(.*?)\n\};", text, re.S).group(1)
    duties = {"Toolkit::" + m.group(1)
              for m in re.finditer(r"\bstatic\s+[^;{}()]*?\b(\w+)\s*\([^;{}]*\)\s*(?:noexcept\s*)?;", struct)}
    tail = text[text.index("\n};", text.index("struct Toolkit {")):]
    free = {m.group(1) for m in re.finditer(r"^[\w:<>,\s\*&]+?\b(\w+)\s*\([^;{}]*\)\s*(?:noexcept\s*)?;", tail, re.M)}
    return duties, free


def main():
    build, header = sys.argv[1], sys.argv[2]
    program = objects(build, PROGRAM)
    missing = {s for s in symbols(program, "--undefined-only") - symbols(program, "--defined-only") if ours(s)}
    owed = {bare(s) for s in missing}
    duties, free = declared(header)
    # The free functions that common/ itself defines are declared there too.
    given = {bare(s) for s in symbols(program, "--defined-only") if ours(s)}
    declared_owed = duties | {f for f in free if f not in given}

    print(f"undefined with no toolkit linked: {len(owed)} functions")
    for name in sorted(owed):
        print("  " + name)
    failed = False
    if owed - declared_owed:
        failed = True
        print("left to a toolkit but not declared in Toolkit.h:", *sorted(owed - declared_owed), sep="\n  ")
    if declared_owed - owed:
        failed = True
        print("declared in Toolkit.h but not left to a toolkit:", *sorted(declared_owed - owed), sep="\n  ")

    core = objects(build, ["lemniskata_core"])
    needs = {s for s in symbols(core, "--undefined-only") - symbols(core, "--defined-only") if ours(s)}
    if needs:
        failed = True
        print("the core needs more than the standard library:", *sorted(needs), sep="\n  ")
    else:
        print("the core needs nothing but the standard library")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
