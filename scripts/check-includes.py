#!/usr/bin/env python3
"""Checks the include lines of the engine, the game and the crash reporter against the layers.

  python3 scripts/check-includes.py [--measure] [root]

Rules:
  - the engine (Ferun/) never includes the game (Brennix/, FaultCourier/);
  - the world (Brennix/World and the program-wide constants compiled into it) includes only the
    engine core (Ferun/Core) and itself;
  - a library includes only headers of the libraries it links, directly or through others;
  - a folder of the world includes a folder of a higher layer only along the back edges listed
    below, in no more include lines than listed, and the world's folders form no other cycle.
Exits 1 and names every offending include when a rule is broken. --measure also prints figures
of the world: files per folder, the longest file, the folders' strongly connected components, the
back edges between its layers and the include levels of its 70 largest units.
"""

import collections
import os
import re
import sys

# Libraries by the folder (or file, without extension) their sources live in; the longest match
# wins. Brennix/Constants is compiled into the world library.
LIBRARIES = {
    "Ferun/Core": "ferun_core",
    "Ferun/Network": "ferun_network",
    "Ferun/Distribution": "ferun_distribution",
    "Ferun/Input": "ferun_input",
    "Ferun/Video": "ferun_video",
    "Ferun/Audio": "ferun_audio",
    "Ferun/Cinematics": "ferun_cinematics",
    "Ferun/Scene": "ferun_scene",
    "Ferun/GUI": "ferun_gui",
    "Brennix/World": "brennix_world",
    "Brennix/Constants": "brennix_world",
    "Brennix/Network": "brennix_network",
    "Brennix/Scene": "brennix_scene",
    "Brennix": "brennix",
    "FaultCourier": "fault_courier",
}

# What each library links (as its CMakeLists.txt says); what those link counts too.
LINKS = {
    "ferun_core": [],
    "ferun_network": ["ferun_core"],
    "ferun_distribution": ["ferun_core"],
    "ferun_input": ["ferun_core"],
    "ferun_video": ["ferun_input"],
    "ferun_audio": ["ferun_core"],
    "ferun_cinematics": ["ferun_core"],
    "ferun_scene": ["ferun_video", "ferun_audio"],
    "ferun_gui": ["ferun_video", "ferun_input", "ferun_audio", "ferun_network", "ferun_distribution",
                  "ferun_cinematics"],
    "brennix_world": ["ferun_core"],
    "brennix_network": ["brennix_world", "ferun_network", "ferun_distribution"],
    "brennix_scene": ["brennix_world", "ferun_scene", "ferun_video"],
    "brennix": ["brennix_world", "brennix_network", "brennix_scene", "ferun_distribution", "ferun_input",
                "ferun_video", "ferun_audio", "ferun_cinematics", "ferun_gui"],
    "fault_courier": ["ferun_core", "ferun_network"],
}

WORLD = "Brennix/World"
# The world's folders from the bottom layer up: the entities (their base, managers, update marks,
# pointer lists and messages), the models, the parameters (which read their world through an
# interface of their own and include only the models), the types (with the attribute effects and
# the effects' and actions' bases, and the classes the types hold or the map's sources read whose
# rules the folders above define: traits, conditions, modifiers, areas, weapons, targets, and the
# readings of actions, tiles and units), the map, units, cities, conditions, the actions, the effects (which the types
# and actions hold through lists the types declare), notifications and messages, then the world
# object with its players, turns and saves, and above it the quests, the map generator and the
# computer players, which read the whole world. A folder includes the folders below it; an include
# of a folder above it is a back edge.
WORLD_LAYERS = tuple(WORLD + folder for folder in ("/Entity", "/Model", "/Parameter", "/Type", "/Map", "/Unit",
                                                   "/City", "/Condition", "/Action", "/Effect", "/Notification",
                                                   "/Message", "", "/Quest", "/Generator", "/AI"))
# Back edges allowed for a while: (from, to) folders and how many include lines make them. More
# lines or a pair not listed fail; a pair whose includes are all gone fails until it leaves the
# list, and fewer lines are reported so the count can follow. A folder without a layer (one the
# list above does not name) is checked for cycles only. The world has none: the map's tiles and
# searches read the units, cities and buildings through the readings the types declare.
EXPECTED_BACK_EDGES = {}

SOURCE_FOLDERS = ("Ferun", "Brennix", "FaultCourier")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def library_of(path):
    stem = os.path.splitext(path)[0]
    best = None
    for prefix, library in LIBRARIES.items():
        if (stem == prefix or path.startswith(prefix + "/")) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, library)
    return best[1] if best else None


def linked(library):
    seen = set()
    todo = [library]
    while todo:
        current = todo.pop()
        if current not in seen:
            seen.add(current)
            todo.extend(LINKS[current])
    return seen


def is_world(path):
    return path.startswith(WORLD + "/") or os.path.splitext(path)[0] == "Brennix/Constants"


def read_sources(root):
    """{path: (line count, [(line number, included path)])} of every .h/.cpp/.inc file."""
    sources = {}
    for top in SOURCE_FOLDERS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                full = os.path.join(folder, name)
                path = os.path.relpath(full, root).replace(os.sep, "/")
                includes = []
                with open(full, encoding="utf-8", errors="replace") as stream:
                    lines = stream.read().split("\n")
                for number, line in enumerate(lines, 1):
                    match = INCLUDE.match(line)
                    if match:
                        included = match.group(1)
                        # Includes are written from the source root; one beside the file is resolved.
                        if not included.startswith(SOURCE_FOLDERS):
                            beside = os.path.normpath(os.path.join(os.path.dirname(path), included))
                            included = beside.replace(os.sep, "/")
                        includes.append((number, included))
                count = len(lines) - 1 if lines and lines[-1] == "" else len(lines)
                sources[path] = (count, includes)
    return sources


def check(sources):
    problems = []
    for path, (_, includes) in sorted(sources.items()):
        library = library_of(path)
        allowed = linked(library) if library else set()
        for number, included in includes:
            where = "%s:%d: includes \"%s\"" % (path, number, included)
            target = library_of(included)
            if path.startswith("Ferun/") and included.startswith(("Brennix/", "FaultCourier/")):
                problems.append(where + ": the engine never includes the game")
            elif is_world(path) and not (is_world(included) or included.startswith("Ferun/Core/")):
                problems.append(where + ": the world includes only the engine core and itself")
            elif library and target and target not in allowed:
                problems.append(where + ": %s does not link %s" % (library, target))
    return problems


def world_folder(path):
    """The world's folder a file belongs to: the top folder or a folder directly below it, which
    holds its own sub-folders (Quest/Objective is part of Quest)."""
    parts = os.path.dirname(path)[len(WORLD):].strip("/").split("/")
    return WORLD + ("/" + parts[0] if parts[0] else "")


def world_folder_graph(sources):
    graph = collections.defaultdict(set)
    for path, (_, includes) in sources.items():
        if not path.startswith(WORLD + "/"):
            continue
        folder = world_folder(path)
        graph[folder]
        for _, included in includes:
            if included.startswith(WORLD + "/") and world_folder(included) != folder:
                graph[folder].add(world_folder(included))
    return graph


def strongly_connected(graph):
    """Tarjan's components, each sorted, in a stable order."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    components = []
    counter = [0]

    def visit(node):
        # Iterative, so a long chain does not reach Python's recursion limit.
        work = [(node, iter(sorted(graph.get(node, ()))))]
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        while work:
            current, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[current] = min(low[current], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[current])
            if low[current] == index[current]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == current:
                        break
                components.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return components


def world_folder_includes(sources):
    """{(folder, included folder): [(path, line number, included path)]} of the world's includes
    across its folders, in path order."""
    edges = collections.defaultdict(list)
    for path, (_, includes) in sorted(sources.items()):
        if not path.startswith(WORLD + "/"):
            continue
        folder = world_folder(path)
        for number, included in includes:
            if included.startswith(WORLD + "/") and world_folder(included) != folder:
                edges[(folder, world_folder(included))].append((path, number, included))
    return edges


def back_edges(sources):
    """The includes from a folder of the layers to one above it, by pair of folders."""
    layer = {folder: index for index, folder in enumerate(WORLD_LAYERS)}
    return {pair: lines for pair, lines in world_folder_includes(sources).items()
            if pair[0] in layer and pair[1] in layer and layer[pair[1]] > layer[pair[0]]}


def short(folder):
    return folder[len(WORLD):].strip("/") or "(top)"


def check_world_layers(sources):
    problems = []
    notes = []
    found = back_edges(sources)
    for pair, lines in sorted(found.items()):
        allowed = EXPECTED_BACK_EDGES.get((short(pair[0]), short(pair[1])))
        if allowed is None or len(lines) > allowed:
            why = ("%s includes %s, a folder above it" % (short(pair[0]), short(pair[1])) if allowed is None else
                   "%s includes %s in %d lines, more than the %d listed" % (short(pair[0]), short(pair[1]), len(lines),
                                                                            allowed))
            problems.extend("%s:%d: includes \"%s\": %s" % (path, number, included, why)
                            for path, number, included in lines)
        elif len(lines) < allowed:
            notes.append("%s includes %s in %d lines now; the list allows %d" %
                         (short(pair[0]), short(pair[1]), len(lines), allowed))
    named = {(short(pair[0]), short(pair[1])) for pair in found}
    present = {short(world_folder(path)) for path in sources if path.startswith(WORLD + "/")}
    for pair in sorted(set(EXPECTED_BACK_EDGES) - named):
        if not set(pair) <= present:
            continue  # a tree without the folders (the check's own fault tree)
        problems.append("%s no longer includes %s: the pair leaves the list of back edges" % pair)
    # Any other cycle: the folders' graph without the listed back edges has none.
    graph = collections.defaultdict(set)
    for (folder, other) in world_folder_includes(sources):
        graph[other]
        if (short(folder), short(other)) not in EXPECTED_BACK_EDGES:
            graph[folder].add(other)
    for component in strongly_connected(graph):
        if len(component) > 1:
            problems.append("the world's folders include each other in a cycle: " + ", ".join(component))
    return problems, notes


def world_units(sources):
    """The world's units: each sub-folder as one, and each class (header and source) of the top folder."""
    units = {}
    for path in sources:
        if not path.startswith(WORLD + "/"):
            continue
        folder = os.path.dirname(path)
        units[path] = folder + "/" if folder != WORLD else os.path.splitext(path)[0]
    return units


def measure(sources):
    world = {path: value for path, value in sources.items() if path.startswith(WORLD + "/")}
    print("Files per world folder:")
    counts = collections.Counter(os.path.dirname(path) for path in world)
    lines = collections.Counter()
    for path, (count, _) in world.items():
        lines[os.path.dirname(path)] += count
    for folder in sorted(counts):
        print("  %-40s %4d files %7d lines" % (folder, counts[folder], lines[folder]))
    longest = max(sources.items(), key=lambda item: item[1][0])
    longest_world = max(world.items(), key=lambda item: item[1][0])
    print("Longest file: %s (%d lines); in the world: %s (%d lines)" %
          (longest[0], longest[1][0], longest_world[0], longest_world[1][0]))

    print("Strongly connected components of the world's folder graph:")
    graph = world_folder_graph(sources)
    cycles = [component for component in strongly_connected(graph) if len(component) > 1]
    for component in cycles:
        print("  " + ", ".join(component))
    print("  (every other folder stands alone)" if cycles else "  (every folder stands alone)")
    found = back_edges(sources)
    print("Back edges between the world's layers: %d pairs of folders, %d include lines" %
          (len(found), sum(len(lines) for lines in found.values())))

    # The 70 largest units, an arrow for each unit another includes (one per pair of units).
    # Levels: with the arrows that close a cycle in a depth-first walk set aside, a unit stands
    # one level above the highest unit it includes; an arrow pointing back is one from a unit to
    # a unit at its own level or above.
    units = world_units(sources)
    size = collections.Counter()
    for path, unit in units.items():
        size[unit] += world[path][0]
    largest = set(sorted(size, key=lambda unit: (-size[unit], unit))[:70])
    arrows = collections.defaultdict(set)
    for path, unit in units.items():
        if unit not in largest:
            continue
        for _, included in world[path][1]:
            other = units.get(included)
            if other in largest and other != unit:
                arrows[unit].add(other)
    kept = collections.defaultdict(set)
    state = {}
    for start in sorted(largest):
        if start in state:
            continue
        state[start] = 1
        work = [(start, iter(sorted(arrows[start])))]
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if state.get(child) == 1:
                    continue  # closes a cycle
                kept[node].add(child)
                if child not in state:
                    state[child] = 1
                    work.append((child, iter(sorted(arrows[child]))))
                    advanced = True
                    break
            if not advanced:
                state[node] = 2
                work.pop()
    level = {}

    def level_of(unit):
        if unit not in level:
            todo = [unit]
            while todo:
                current = todo[-1]
                waiting = [child for child in kept[current] if child not in level]
                if waiting:
                    todo.extend(waiting)
                    continue
                todo.pop()
                level[current] = 1 + max((level[child] for child in kept[current]), default=0)
        return level[unit]

    for unit in largest:
        level_of(unit)
    total = sum(len(targets) for targets in arrows.values())
    back = sum(1 for unit, targets in arrows.items() for other in targets if level[other] >= level[unit])
    print("The world's 70 largest units (sub-folders, and classes of the top folder): %d levels, "
          "%d include arrows, %d pointing back" % (max(level.values(), default=0), total, back))


def main(arguments):
    measuring = "--measure" in arguments
    rest = [argument for argument in arguments if argument != "--measure"]
    root = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    sources = read_sources(root)
    layer_problems, notes = check_world_layers(sources)
    problems = check(sources) + layer_problems
    if measuring:
        measure(sources)
    for note in notes:
        print(note)
    for problem in problems:
        print(problem)
    print("%d files checked, %d problems" % (len(sources), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
