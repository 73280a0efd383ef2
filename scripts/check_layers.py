#!/usr/bin/env python3
"""Fails on an #include that runs against the layers of the code.

Every C++ file belongs to the layer of its folder; a layer may include its own headers and those
of the layers it names, and only the outside libraries it names. A class declared ahead
(`namespace Character { class GameManager; }`) counts as an include of the layer that defines it,
so a crossing cannot hide behind a declaration and a pointer. Each folder also defines its
classes in its own namespaces (NAMESPACES), so that no namespace spans two folders. Known crossings that are still to
be removed are listed in scripts/layer_exceptions.txt, one file pair a line with its reason (the
header, or the declared class with its namespaces); an entry that no longer matches an include or
a declaration (or is no longer a crossing) fails too, so the list only shrinks. Each fault is
printed as FILE:LINE: what and which rule, and the exit status is 1.
"""

import argparse
import os
import re
import sys
from dataclasses import dataclass, field


@dataclass
class Layer:
    name: str
    folders: list  # folders relative to the root; a folder ending in "/" also holds its subfolders
    uses: list = field(default_factory=list)  # layers it may include besides its own
    libraries: list = field(default_factory=list)  # outside libraries it may include


GAME = ["core", "game services", "board", "characters", "screens"]
BACKENDS = ["headless", "sdl", "web"]

# Dependencies point down only. The game is one library; inside it, the rules model is at the
# bottom, then the sound, notification and analytics services, the board, the characters that
# stand on it, and at the top the screens (the mine is one) that show what happened below.
LAYERS = [
    # The engine with its UI toolkit, its service interfaces and its desktop pieces (the SQLite
    # stores among them).
    Layer("engine", ["platform/engine/"], libraries=["SQLite"]),
    # The backends: each runs the engine on one kind of machine.
    Layer("headless", ["platform/backends/headless"], ["engine"]),
    Layer("sdl", ["platform/backends/sdl"], ["engine"], ["SDL2"]),
    Layer("web", ["platform/backends/web/"], ["engine"], ["emscripten"]),
    # The outside services: the stand-ins that run on this machine and the fakes of the tests.
    Layer("local", ["platform/outside/local/"], ["engine"], ["SQLite"]),
    Layer("fakes", ["platform/outside/fakes"], ["engine"]),
    Layer("core", ["core"], ["engine"]),
    Layer("game services", ["feedback", "services"], ["engine", "core"]),
    Layer("board", ["board"], ["engine", "core", "game services"]),
    Layer("characters", ["characters"], ["engine", "core", "game services", "board"]),
    Layer("screens", ["screens", "mine"], ["engine", "core", "game services", "board", "characters"]),
    # Content gives the game and the local stand-ins their look and texts.
    Layer("content", ["content"], ["engine", "local"] + GAME),
    Layer("tools", ["tools"], ["engine"] + GAME),
    # The program opens the window module by path and never includes the SDL backend.
    Layer("app", ["app"], ["engine", "headless", "web", "local", "fakes", "content", "tools"] + GAME),
    # The page's entry point and its session platform: the app as the browser build has it.
    Layer("page", ["app/web"], ["app", "engine", "web", "local", "content"] + GAME, ["emscripten"]),
    Layer("tests", ["tests/", "bench/", "fuzz/"],
          ["engine", "local", "fakes", "content", "tools", "app"] + BACKENDS + GAME,
          ["SQLite", "SDL2", "emscripten", "GoogleTest", "Google Benchmark"]),
]

# The namespaces a folder defines its classes in (a folder ending in "/" also holds its
# subfolders); no namespace is another folder's. The tests, benchmarks and fuzz targets define
# their helpers where they like.
NAMESPACES = [
    ("platform/", ["Engine"]),
    ("core", ["Core", "Data", "Rules"]),
    ("feedback", ["Feedback"]),
    ("services", ["Services"]),
    ("board", ["Item"]),
    ("characters", ["Character"]),
    ("screens", ["Controller"]),
    ("mine", ["Mines"]),
    ("content", ["Content"]),
    ("tools", ["Tools"]),
    ("app/", ["App"]),
]

# Outside libraries by the headers they are included by; anything else (the standard library,
# POSIX, nlohmann-json) any layer may include.
LIBRARY_HEADERS = [
    ("SDL2", re.compile(r"SDL2?/|SDL[_A-Za-z0-9]*\.h$")),
    ("SQLite", re.compile(r"sqlite3(ext)?\.h$")),
    ("emscripten", re.compile(r"emscripten[/.]|GLES[23]?/|EGL/")),
    ("GoogleTest", re.compile(r"gtest/|gmock/")),
    ("Google Benchmark", re.compile(r"benchmark/")),
]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
SKIPPED_TOP = {".git", "Data", "docs", "scripts"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

EXCEPTIONS_FILE = os.path.join("scripts", "layer_exceptions.txt")

# What a scan of the declarations skips: comments, raw strings, strings and character literals
# (a brace in any of them is no scope), each kept as its newlines so line numbers still hold.
UNSCANNED = re.compile(r"""//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'""",
                       re.S)
# A namespace opening, a class or struct named and what follows its name (a declaration ahead
# ends there, a definition goes on with its bases or body), or a lone brace.
SCOPE = re.compile(r"\bnamespace\s+([\w:]+)\s*\{"
                   r"|(\b(?:enum|friend)\s+)?\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?([;:{])"
                   r"|[{}]")


def layer_of_folder(folder):
    for layer in LAYERS:
        for f in layer.folders:
            if folder == f.rstrip("/") or (f.endswith("/") and folder.startswith(f)):
                return layer
    return None


def namespaces_of_folder(folder):
    """(the folder as the table names it, its namespaces), or None for a folder left free."""
    for f, namespaces in NAMESPACES:
        if folder == f.rstrip("/") or (f.endswith("/") and folder.startswith(f)):
            return f.rstrip("/"), namespaces
    return None


def library_of(header):
    for name, pattern in LIBRARY_HEADERS:
        if pattern.search(header):
            return name
    return None


def resolve(root, folder, layer, header):
    """The include's path from the root as the compiler finds it (the including file's folder,
    then the root, then tests/ for the tests), or None for a header beside the including file."""
    candidates = [os.path.join(folder, header), header]
    if layer.name == "tests":
        candidates.append(os.path.join("tests", header))
    for candidate in candidates:
        if os.path.isfile(os.path.join(root, candidate)):
            found = os.path.normpath(candidate).replace(os.sep, "/")
            return None if os.path.dirname(found) == folder else found
    return header if "/" in header else None


def source_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        if rel == ".":
            dirnames[:] = [d for d in dirnames if d not in SKIPPED_TOP and not d.startswith("build")]
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(rel, name)).replace(os.sep, "/")


def describe(layer):
    return f"{layer.name} ({', '.join(f.rstrip('/') for f in layer.folders)})"


def rule_text(layer):
    allowed = ", ".join(layer.uses) if layer.uses else "nothing outside itself"
    return f"{describe(layer)} may include {allowed}"


def blank(match):
    return "\n" * match.group(0).count("\n")


def classes(text):
    """Yields (qualified name, line, defined) of each class or struct named at namespace scope:
    defined when it is the class itself, else a declaration ahead."""
    text = UNSCANNED.sub(blank, text)
    scopes = []  # a namespace's name, or None for any other braces
    for m in SCOPE.finditer(text):
        namespace, skipped, name, after = m.groups()
        if namespace:
            scopes.append(namespace)  # "A::B {" is one scope, closed by one brace
        elif m.group(0) == "{":
            scopes.append(None)
        elif m.group(0) == "}":
            if scopes:
                scopes.pop()
        else:
            if not skipped and None not in scopes:
                yield "::".join(scopes + [name]), text.count("\n", 0, m.start()) + 1, after != ";"
            if after == "{":
                scopes.append(None)


def read_exceptions(root, problems):
    """Returns {(file, header): line number} of the listed crossings."""
    listed = {}
    path = os.path.join(root, EXCEPTIONS_FILE)
    if not os.path.exists(path):
        return listed
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            m = re.fullmatch(r"(\S+)\s*->\s*(\S+)\s*:\s*(.*)", line)
            if not m or not m.group(3).strip():
                problems.append(f"{EXCEPTIONS_FILE}:{number}: expected 'FILE -> HEADER: reason', got '{line}'")
                continue
            pair = (m.group(1), m.group(2))
            if pair in listed:
                problems.append(f"{EXCEPTIONS_FILE}:{number}: {pair[0]} -> {pair[1]} is listed twice")
            listed[pair] = number
    return listed


def check(root):
    """Returns (problems, files checked, includes checked, known crossings still used)."""
    problems = []
    listed = read_exceptions(root, problems)
    used = set()
    files = includes = 0
    sources = []  # (file, its layer, its text)
    defined = {}  # a class's qualified name: the layers that define one of that name
    for rel in source_files(root):
        folder = os.path.dirname(rel)
        layer = layer_of_folder(folder)
        if layer is None:
            problems.append(f"{rel}:1: the folder {folder or '.'} is in no layer (add it to the table in "
                            f"scripts/check_layers.py)")
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            sources.append((rel, layer, f.read()))
        own = namespaces_of_folder(folder)
        for name, number, definition in classes(sources[-1][2]):
            if definition:
                defined.setdefault(name, set()).add(layer.name)
                namespace = name.rpartition("::")[0]
                if own and namespace.split("::")[0] not in own[1]:
                    where = f"namespace {namespace}" if namespace else "no namespace"
                    problems.append(f"{rel}:{number}: defines {name} in {where}: the classes of {own[0]} are in "
                                    f"{', '.join(own[1])}")
    for rel, layer, whole in sources:
        folder = os.path.dirname(rel)
        files += 1
        for name, number, definition in classes(whole):
            owners = defined.get(name, set())
            if definition or not owners or layer.name in owners or owners & set(layer.uses):
                continue  # its own, of a layer it may use, or from outside the tree
            pair = (rel, name)
            if pair in listed:
                used.add(pair)
                continue
            owner = next(l for l in LAYERS if l.name in owners)
            problems.append(f"{rel}:{number}: declares {name} of {describe(owner)}: {rule_text(layer)}")
        lines = whole.splitlines()
        for number, text in enumerate(lines, 1):
            m = INCLUDE.match(text)
            if not m:
                continue
            includes += 1
            kind, header = m.groups()
            where = f"{rel}:{number}"
            if kind == "<":
                library = library_of(header)
                if library and library not in layer.libraries:
                    allowed = ", ".join(layer.libraries) or "none"
                    problems.append(f"{where}: includes <{header}>: {describe(layer)} may not use {library} "
                                    f"(outside libraries it may use: {allowed})")
                continue
            found = resolve(root, folder, layer, header)
            if found is None:
                continue  # beside the including file, so in its own folder
            target = layer_of_folder(os.path.dirname(found))
            if target is None:
                problems.append(f"{where}: includes \"{header}\", whose folder is in no layer")
                continue
            if target is layer or target.name in layer.uses:
                continue
            pair = (rel, header)
            if pair in listed:
                used.add(pair)
                continue
            problems.append(f"{where}: includes \"{header}\" of {describe(target)}: {rule_text(layer)}")
    for pair, number in sorted(listed.items(), key=lambda item: item[1]):
        if pair not in used:
            problems.append(f"{EXCEPTIONS_FILE}:{number}: {pair[0]} -> {pair[1]} is no longer a crossing of the "
                            f"layers: remove it from the list")
    return problems, files, includes, len(used)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help="the source tree to check (default: this script's tree)")
    args = parser.parse_args()
    problems, files, includes, known = check(args.root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"layers: {len(problems)} fault(s) in {files} files", file=sys.stderr)
        return 1
    print(f"layers: {files} files, {includes} includes checked, {known} known crossings left")
    return 0


if __name__ == "__main__":
    sys.exit(main())
