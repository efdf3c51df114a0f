#!/usr/bin/env python3
"""Fails when a source folder includes a header of a folder it may not use.

The folders are layers; each may include its own headers and those of the folders below it
in the table, never one above it or beside it. A row may also name a single header
("maplink/aqmapi.h") where a folder needs that one and nothing else of its neighbour. The
stand-in moving map is a program outside the product's layers: it has a row of its own, and
no product folder may include it. Tests, benchmarks and fuzz targets are not layers and may
include anything.
"""
import pathlib
import re
import sys

# folder: the folders (or single headers) it may include besides itself.
ALLOWED = {
    "res": set(),
    "platform": set(),
    "forms": {"platform"},
    "track": {"platform"},
    "sky": {"track", "platform"},
    "nmea": {"sky", "track", "platform"},
    "ais": {"nmea", "track", "platform"},
    "ubx": {"nmea", "sky", "track", "platform"},
    "trackfile": {"track", "platform"},
    "formats": {"track", "platform", "nmea", "sky"},
    "run": {"ais", "nmea", "sky", "track", "platform"},
    "assembly": {"ais", "ubx", "run", "formats", "trackfile", "nmea", "sky", "track", "platform"},
    "feeds": {"platform"},
    "outputs": {"ais", "ubx", "run", "feeds", "nmea", "sky", "track", "platform"},
    "maplink": {"outputs/MovingMapApi.h", "platform"},
    "traffic": {"ais", "run", "assembly", "formats", "trackfile", "nmea", "sky", "track",
                "platform"},
    "web": {"ais", "ubx", "feeds", "assembly", "run", "formats", "trackfile", "nmea", "sky",
            "track", "platform"},
    "gpsdserver": {"feeds", "run", "nmea", "sky", "track", "platform"},
    "controller": {"traffic", "ais", "ubx", "outputs", "assembly", "run", "formats", "trackfile",
                   "nmea", "sky", "track", "platform"},
    "winroll": {"forms", "platform"},
    "ui": {"traffic", "ais", "ubx", "res", "winroll", "forms", "maplink", "controller", "outputs",
           "feeds", "web", "gpsdserver", "assembly", "run", "formats", "trackfile", "nmea", "sky",
           "track", "platform"},
    "cli": {"traffic", "ais", "ubx", "res", "maplink", "controller", "outputs", "feeds", "web",
            "gpsdserver", "assembly", "run", "formats", "trackfile", "nmea", "sky", "track",
            "platform"},
    # Our stand-in moving map: the API it implements, the reading of sentences every reader shares
    # and the platform; nothing else of the product.
    "standin": {"maplink/aqmapi.h", "nmea/NmeaScan.h", "platform"},
}
# System headers a folder may not include, by their first path segment: Asio is the feeds' own
# (feeds/AsioHeaders.h), so platform, below them, holds only what the system itself offers.
BARRED_SYSTEM = {
    "platform": {"asio"},
}
# Programs beside the product: they have a row, but appear in no product folder's row.
OUTSIDE = {"standin"}
# Folders of sources that are no layer.
NOT_LAYERS = {"tests", "bench", "fuzz", "build", "dist"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>', re.MULTILINE)


def may_include(folder: str, header: str) -> bool:
    """Whether `folder` may include `header`, a path below the source root ("nmea/X.h")."""
    used = header.split("/", 1)[0]
    if used == folder:
        return True
    allowed = ALLOWED[folder]
    return used in allowed or header in allowed


def check(root: pathlib.Path) -> list[str]:
    wrong = []
    for folder, allowed in ALLOWED.items():
        for outside in sorted(OUTSIDE & {a.split("/", 1)[0] for a in allowed}):
            if folder not in OUTSIDE:
                wrong.append(f"tools/check-layers.py: {folder} may not use {outside}/, "
                             "a program outside the product")
    folders = {d.name for d in root.iterdir() if d.is_dir()}
    for folder in ALLOWED:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in {".h", ".cpp", ".rc"}:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                header = match.group(1)
                # A header beside the file ("Local.h") is the folder's own.
                if "/" not in header or header.split("/", 1)[0] not in folders | set(ALLOWED):
                    continue
                if not may_include(folder, header):
                    line = text.count("\n", 0, match.start()) + 1
                    wrong.append(f"{path.relative_to(root)}:{line}: {folder} may not include "
                                 f"{header}")
            for match in SYSTEM_INCLUDE.finditer(text):
                header = match.group(1)
                first = header.split("/", 1)[0].removesuffix(".hpp").removesuffix(".h")
                if first in BARRED_SYSTEM.get(folder, set()):
                    line = text.count("\n", 0, match.start()) + 1
                    wrong.append(f"{path.relative_to(root)}:{line}: {folder} may not include "
                                 f"<{header}>")
    unknown = sorted(d for d in folders
                     if d not in ALLOWED and d not in NOT_LAYERS and not d.startswith(".")
                     and any((root / d).rglob("*.cpp")))
    for name in unknown:
        wrong.append(f"{name}/: a source folder with no row in tools/check-layers.py")
    return wrong


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    wrong = check(root)
    for line in wrong:
        print(line)
    if not wrong:
        print(f"layers: {len(ALLOWED)} folders, every include points down")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
