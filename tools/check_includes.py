#!/usr/bin/env python3
"""Include directions under src/: the seams that must not be crossed the wrong way.

  tools/check_includes.py [SRC_DIR]     check (default: src/ next to tools/)
  tools/check_includes.py --self-test   the checker's own cases on small made-up trees

A unit is a game script's file pair (GameRules.h + GameRules.cpp -> "GameRules"), an
engine folder ("platform/render") or a frontend's folder ("app/window", "app/screen",
"app/web"). Unit A includes unit B when any file of A has an
#include "..." that resolves to a file of B.

Rules:
  no circle   -- no chain of unit includes leads from one listed unit back to itself
                 through another listed one
  never reach -- no file of the first unit pulls in, directly or through the headers it
                 includes, a file of the others
  only        -- the first unit's own files include no unit but the ones listed (the
                 engine core, platform/core, always allowed)

A breach listed in KNOWN is reported but does not fail the check; a KNOWN entry that no
longer occurs fails it, so the list only shrinks.
"""
import contextlib
import io
import os
import re
import sys
import tempfile

FRONTENDS = ("app/window", "app/screen", "app/web")
NO_CIRCLE = [
    ("GameRules", "AdsManager/AdsManager", "MenuManager"),
    ("platform/vehicle", "platform/route"),
]
NEVER_REACH = [
    ("platform/render", ("platform/vehicle", "platform/store")),
    # The engine knows no frontend; the frame they share knows none of them either.
    ("platform/core", ("platform/frontend",)),
    ("platform/frontend", FRONTENDS),
    # What the window and the page share (the screen) needs neither of them; the page
    # builds without the window's own files.
    ("app/screen", ("app/window", "app/web")),
    ("app/web", ("app/window",)),
]
# The game rules use the store and the coins; whatever else calls them (ad outcomes: AdOutcomes.cpp).
ONLY = [
    ("GameRules", ("platform/store", "CoinsCanvas/CoinsManager", "CoinsCanvas/CurrentButton")),
]
# Breaches still to be mended, as the messages below name them.
KNOWN = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc")


def unit_of(rel):
    """The unit a file (path relative to src/) belongs to."""
    parts = rel.split("/")
    if len(parts) > 2 and (parts[0] == "platform" or "/".join(parts[:2]) in FRONTENDS):
        return "/".join(parts[:2])
    return os.path.splitext(rel)[0]


def read_tree(src):
    """{file relative to src/: [included files relative to src/]} for every source file."""
    files = {}
    for root, _, names in os.walk(src):
        for name in names:
            if name.endswith(SOURCE_EXT):
                path = os.path.join(root, name)
                files[os.path.relpath(path, src).replace(os.sep, "/")] = path
    graph = {}
    for rel, path in files.items():
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        targets = []
        for inc in INCLUDE.findall(text):
            # As the build resolves them: from the file's own folder, then from src/.
            beside = os.path.normpath(os.path.join(os.path.dirname(rel), inc)).replace(os.sep, "/")
            if beside in files:
                targets.append(beside)
            elif os.path.normpath(inc).replace(os.sep, "/") in files:
                targets.append(os.path.normpath(inc).replace(os.sep, "/"))
        graph[rel] = targets
    return graph


def unit_graph(graph):
    units = {}
    for rel, targets in graph.items():
        edges = units.setdefault(unit_of(rel), {})
        for t in targets:
            if unit_of(t) != unit_of(rel):
                edges.setdefault(unit_of(t), f"{rel} includes {t}")
    return units


def path_between(units, start, goal):
    """Unit include chain start -> ... -> goal as a list of the include lines, or None."""
    seen = {start}
    frontier = [(start, [])]
    while frontier:
        nxt = []
        for unit, chain in frontier:
            for to, why in sorted(units.get(unit, {}).items()):
                if to == goal:
                    return chain + [why]
                if to not in seen:
                    seen.add(to)
                    nxt.append((to, chain + [why]))
        frontier = nxt
    return None


def breaches(graph):
    """(key, message) for every rule broken."""
    units = unit_graph(graph)
    found = []
    for group in NO_CIRCLE:
        for i, a in enumerate(group):
            for b in group[i + 1:]:
                there, back = path_between(units, a, b), path_between(units, b, a)
                if there and back:
                    found.append((f"circle {a} <-> {b}",
                                  f"include circle between {a} and {b}: " + "; ".join(there + back)))
    for source, forbidden in NEVER_REACH:
        for rel in sorted(graph):
            if unit_of(rel) != source:
                continue
            # Every file this one pulls in, with the chain that pulls it.
            chains, stack = {}, [(rel, [])]
            while stack:
                f, chain = stack.pop()
                for t in graph.get(f, []):
                    if t not in chains:
                        chains[t] = chain + [f"{f} includes {t}"]
                        stack.append((t, chains[t]))
            for target in forbidden:
                hits = [t for t in chains if unit_of(t) == target]
                if hits:
                    nearest = min(hits, key=lambda t: (len(chains[t]), t))
                    found.append((f"{rel} -> {target}",
                                  f"{rel} reaches {target}: " + "; ".join(chains[nearest])))
    for source, allowed in ONLY:
        for to, why in sorted(units.get(source, {}).items()):
            if to != "platform/core" and to not in allowed:
                found.append((f"{source} includes {to}",
                              f"{source} may include only {', '.join(allowed)}: {why}"))
    return found


def check(src, known):
    found = breaches(read_tree(src))
    keys = {k for k, _ in found}
    failed = False
    for key, message in found:
        if key in known:
            print(f"known, to be mended: {message}")
        else:
            print(f"error: {message}")
            failed = True
    for key in sorted(known - keys):
        print(f"error: the known breach '{key}' no longer occurs: take it out of KNOWN in {__file__}")
        failed = True
    if not failed:
        print(f"include directions hold ({len(found)} known breaches left)")
    return 1 if failed else 0


def self_test():
    cases = [
        # (name, {file: text}, expected breach keys)
        ("clean", {"GameRules.h": "", "MenuManager.cpp": '#include "GameRules.h"'}, set()),
        ("circle through a third unit",
         {"MenuManager.cpp": '#include "AdsManager/AdsManager.h"',
          "AdsManager/AdsManager.cpp": '#include "Other.h"',
          "AdsManager/AdsManager.h": "", "Other.h": '#include "MenuManager.h"', "MenuManager.h": ""},
         {"circle AdsManager/AdsManager <-> MenuManager"}),
        ("folders in a circle",
         {"platform/vehicle/T.cpp": '#include "platform/route/R.h"', "platform/route/R.h": "",
          "platform/route/G.cpp": '#include "../vehicle/T.h"', "platform/vehicle/T.h": ""},
         {"circle platform/vehicle <-> platform/route"}),
        ("render reaches the store through a header",
         {"platform/render/D.cpp": '#include "platform/Engine.h"',
          "platform/Engine.h": '#include "platform/store/P.h"', "platform/store/P.h": ""},
         {"platform/render/D.cpp -> platform/store"}),
        ("the rules reach ads",
         {"GameRules.cpp": '#include "AdsManager/AdOutcomes.h"\n#include "platform/store/S.h"',
          "AdsManager/AdOutcomes.h": "", "platform/store/S.h": ""},
         {"GameRules includes AdsManager/AdOutcomes"}),
        ("the rules on the store, the coins and the core",
         {"GameRules.h": '#include "platform/core/E.h"', "GameRules.cpp": '#include "CoinsCanvas/CoinsManager.h"',
          "CoinsCanvas/CoinsManager.h": '#include "platform/audio/A.h"', "platform/core/E.h": "",
          "platform/audio/A.h": ""}, set()),
        ("the shared screen reaches the window's own files",
         {"app/screen/W.cpp": '#include "app/window/PlayBench.h"', "app/window/PlayBench.h": "",
          "app/window/Main.cpp": '#include "app/screen/W.h"', "app/screen/W.h": ""},
         {"app/screen/W.cpp -> app/window"}),
        ("the shared frame reaches a frontend through a header",
         {"platform/frontend/F.cpp": '#include "platform/frontend/F.h"', "platform/frontend/F.h": '#include "app/web/P.h"',
          "app/web/P.h": "", "app/web/Main.cpp": '#include "platform/frontend/F.h"'},
         {"platform/frontend/F.cpp -> app/web", "platform/frontend/F.h -> app/web"}),
        ("a commented-out or angle include counts for nothing",
         {"platform/render/D.cpp": '// see platform/store/P.h\n#include <platform/store/P.h>',
          "platform/store/P.h": ""}, set()),
    ]
    failures = 0
    for name, tree, expected in cases:
        with tempfile.TemporaryDirectory() as d:
            for rel, text in tree.items():
                os.makedirs(os.path.dirname(os.path.join(d, rel)), exist_ok=True)
                with open(os.path.join(d, rel), "w") as f:
                    f.write(text + "\n")
            got = {k for k, _ in breaches(read_tree(d))}
        if got != expected:
            failures += 1
            print(f"FAIL {name}: expected {sorted(expected)}, got {sorted(got)}")
    # A KNOWN entry that is gone fails the check.
    with tempfile.TemporaryDirectory() as d:
        with contextlib.redirect_stdout(io.StringIO()):
            stale = check(d, {"circle GameRules <-> MenuManager"})
        if stale != 1:
            failures += 1
            print("FAIL a stale known breach passes")
    print("self-test: " + ("ok" if not failures else f"{failures} failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    if not os.path.isdir(src):
        print(f"error: {src} is not a folder", file=sys.stderr)
        sys.exit(2)
    sys.exit(check(src, KNOWN))
