#!/usr/bin/env python3
"""Fails when a source folder includes a header of a folder it may not use.

The folders are layers; each may include its own headers and those of the folders below it
in the table, never one above it or beside it. Tests, benchmarks and fuzz targets are not
layers and may include anything.
"""
import pathlib
import re
import sys

# folder: the folders it may include besides itself.
ALLOWED = {
    "res": set(),
    "platform": set(),
    "track": {"platform"},
    "nmea": {"track", "platform"},
    "trackfile": {"track", "platform"},
    "formats": {"track", "platform", "nmea"},
    "run": {"formats", "trackfile", "nmea", "track", "platform"},
    "maplink": {"run", "trackfile", "nmea", "track", "platform"},
    "feeds": {"platform"},
    "winroll": {"platform"},
    "ui": {"res", "winroll", "maplink", "feeds", "run", "trackfile", "nmea", "track", "platform"},
    "cli": {"res", "maplink", "feeds", "run", "trackfile", "nmea", "track", "platform"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/', re.MULTILINE)


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    wrong = []
    for folder, allowed in ALLOWED.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in {".h", ".cpp", ".rc"}:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                used = match.group(1)
                if used != folder and used in ALLOWED and used not in allowed:
                    line = text.count("\n", 0, match.start()) + 1
                    wrong.append(f"{path.relative_to(root)}:{line}: {folder} may not include {used}/")
    unknown = [d.name for d in root.iterdir()
               if d.is_dir() and d.name not in ALLOWED and any(d.rglob("*.cpp"))
               and d.name not in {"tests", "bench", "fuzz", "build", "dist"}]
    for name in unknown:
        wrong.append(f"{name}/: a source folder with no row in tools/check-layers.py")
    for line in wrong:
        print(line)
    if not wrong:
        print(f"layers: {len(ALLOWED)} folders, every include points down")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
