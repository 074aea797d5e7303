#!/usr/bin/env python3
"""Checks every quoted #include of the product folders against the layer table of
CONTRIBUTING.md: a layer includes itself and the layers below it, never one
beside or above it. Exits 1 and names each include that crosses a boundary.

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
