#!/usr/bin/env python3
"""Prints which folders of src/ include which, and the include cycles between them.

    tools/include_graph/include_graph.py [SRC_DIR] [--files]

A folder is a module: `flight`, `missions/tutorials` counts as `missions`, and the engine
layer is split one level deeper (`platform/render`, `platform/app`, ...), since its
sub-folders are its layers. `--files` also lists, for each edge inside a cycle, the
include lines that make it, so a maintainer sees what to move to break it.

Exit status: 0 always; the cycles are information, not a failure. Known cycles are
explained in docs/include_cycles.md.
"""

import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def module_of(path):
    """`platform/render/mesh.h` -> `platform/render`; `missions/tutorials/x.h` -> `missions`."""
    parts = path.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "platform":
        return "/".join(parts[:2]) if len(parts) > 2 else "platform"
    return parts[0]


def read_edges(src):
    edges = defaultdict(list)  # (from, to) -> ["file: include", ...]
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src)
            here = module_of(rel)
            if here is None:
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    there = module_of(m.group(1))
                    if there and there != here and os.path.exists(os.path.join(src, m.group(1))):
                        edges[(here, there)].append(f"{rel}: {m.group(1)}")
    return edges


def strongly_connected(nodes, succ):
    """Tarjan's algorithm, iterative so a deep graph cannot overflow the stack."""
    index, low, on_stack, stack, out = {}, {}, set(), [], []
    counter = [0]
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(succ[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, it = work[-1]
            advanced = False
            for nxt in it:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(succ[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    comp.append(top)
                    if top == node:
                        break
                if len(comp) > 1:
                    out.append(sorted(comp))
    return out


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    show_files = "--files" in argv
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    edges = read_edges(src)
    nodes = {m for edge in edges for m in edge}
    succ = defaultdict(set)
    for a, b in edges:
        succ[a].add(b)

    print("# includes between folders of src/ (from -> to: number of include lines)")
    for (a, b), lines in sorted(edges.items()):
        print(f"{a} -> {b}: {len(lines)}")

    cycles = strongly_connected(nodes, succ)
    print()
    if not cycles:
        print("# no include cycles")
        return 0
    print(f"# {len(cycles)} include cycle(s): folders that reach each other")
    for comp in cycles:
        print(" <-> ".join(comp))
        if show_files:
            members = set(comp)
            for (a, b), lines in sorted(edges.items()):
                if a in members and b in members:
                    print(f"  {a} -> {b}")
                    for line in lines:
                        print(f"    {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
