#!/usr/bin/env python3
"""Checks every quoted #include of the product folders against the layer table of
CONTRIBUTING.md: a layer includes itself and the layers below it, never one
beside or above it. Inside driver/ the same holds for its folders, as the
table of the driver's folders there says. Exits 1 and names each include
that crosses a boundary.

    tools/check-layers.py [repository folder]

Angle-bracket includes (Qt, the C++ library, the OS) are not checked. A quoted
include is found beside the including file first, then from the repository
root, then in driver/include (vorlix.h), as the compilers find them.
"""
import os
import re
import sys

# Layer folder -> the folders its files may include (besides their own).
ALLOWED = {
    "platform": [],
    "app": ["platform", "driver/include"],
    "resources": [],
    "ui/shell": ["app", "platform", "resources", "cardfiles", "cardfacts", "driver/include"],
    "ui/panels": ["ui/shell", "app", "platform", "resources", "cardfiles", "cardfacts", "driver/include"],
    "ui/settings": ["ui/shell", "app", "platform", "resources", "cardfacts", "driver/include"],
    "ui/main": ["ui/panels", "ui/settings", "ui/shell", "app", "platform", "resources", "cardfiles", "cardfacts",
                "driver/include"],
    "m1sample": ["driver/include"],
    "cardfacts": [],
    "cardfiles": ["cardfacts"],
    "driver": ["cardfiles", "cardfacts"],
}

# The driver's folders -> the driver's folders their files may include (besides
# their own); "driver/src/cards/*" is the folder of a card family (or of what
# families share), "driver/src/cards" the files directly in cards/. A name of
# a file stands for that file alone.
DRIVER_PARTS = {
    "driver/include": [],
    "driver/src/common": [],
    "driver/src/air": ["driver/src/common", "driver/src/cards"],
    "driver/src/cards/*": ["driver/src/common", "driver/src/air", "driver/src/cards"],
    "driver/src/cards": ["driver/src/common", "driver/src/air", "driver/src/cards/*", "driver/src/bench/Bench.h"],
    "driver/src/bench": ["driver/src/common", "driver/src/cards"],
    "driver/src/reader": ["driver/src/common", "driver/src/air", "driver/src/cards", "driver/src/cards/*",
                          "driver/src/bench", "driver/include"],
    "driver/tool": ["driver/src/common", "driver/src/cards", "driver/src/bench"],
    "driver/lib": ["driver/src/common", "driver/src/bench", "driver/src/reader", "driver/include"],
}

# The most specific layer first, so that ui/shell is not taken for ui.
LAYERS = sorted(list(ALLOWED) + ["driver/include"], key=len, reverse=True)

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".c", ".cc", ".cpp", ".h", ".hpp")


def layer_of(path):
    for layer in LAYERS:
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def resolve(root, including, name):
    for base in (os.path.dirname(including), "", "driver/include"):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def allowed(source_layer, target_layer):
    if target_layer is None or target_layer == source_layer:
        return True
    if source_layer == "driver" and target_layer == "driver/include":
        return True
    return target_layer in ALLOWED[source_layer]


def driver_part(path):
    """The driver folder of a path of driver/, or None for the driver's own files."""
    for part in DRIVER_PARTS:
        if not part.startswith("driver/src/cards") and path.startswith(part + "/"):
            return part
    cards = "driver/src/cards/"
    if path.startswith(cards):
        return "driver/src/cards/*" if "/" in path[len(cards):] else "driver/src/cards"
    return None


def driver_allowed(source, target):
    source_part, target_part = driver_part(source), driver_part(target)
    if source_part is None or target_part is None or source_part == target_part:
        return True
    return target_part in DRIVER_PARTS[source_part] or target in DRIVER_PARTS[source_part]


def crossings(root):
    for layer in ALLOWED:
        top = os.path.join(root, layer)
        for folder, _, files in os.walk(top):
            for file in sorted(files):
                if not file.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(folder, file), root)
                source_layer = layer_of(path)
                if source_layer != layer and not (layer == "driver" and source_layer == "driver/include"):
                    continue  # a sub-layer is walked on its own
                if source_layer == "driver/include":
                    source_layer = "driver"
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = resolve(root, path, match.group(1))
                        if target is None:
                            yield f"{path}:{number}: \"{match.group(1)}\" is not in the tree"
                        elif not allowed(source_layer, layer_of(target)):
                            yield (f"{path}:{number}: {source_layer}/ may not include {target} "
                                   f"({layer_of(target)}/)")
                        elif source_layer == "driver" and not driver_allowed(path, target):
                            yield (f"{path}:{number}: {driver_part(path)}/ may not include {target} "
                                   f"({driver_part(target)}/)")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(crossings(os.path.abspath(root)))
    for problem in found:
        print(problem, file=sys.stderr)
    if found:
        print(f"layers: {len(found)} include(s) across a boundary; see the table in CONTRIBUTING.md",
              file=sys.stderr)
        return 1
    print("layers: every include stays within its layer table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
