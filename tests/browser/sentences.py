"""The fixes of a replay read back from the sentences the program wrote on standard output: one
per cycle, its position, UTC time (standard form), and the sky of its GSV and GSA when sent."""
import re

def _degrees(value, hemisphere, width):
    if not value:
        return None
    degrees = int(value[:width]) + float(value[width:]) / 60
    return -degrees if hemisphere in ("S", "W") else degrees


def _fields(line):
    line = line.strip()
    if not re.fullmatch(r"\$[A-Z]{5},.*\*[0-9A-F]{2}", line):
        return None
    return line[1:line.index("*")].split(",")


class Fix:
    def __init__(self):
        self.lat = self.lon = None
        self.time = None
        self.date = None
        self.valid = None
        self.sats = {}      # prn -> (elevation, azimuth)
        self.used = set()

    def iso_time(self):
        """The time as "hh:mm:ss" (what the panel must show), None in the moving map's form."""
        if not self.time or self.time.startswith("000000"):
            return None
        return f"{self.time[0:2]}:{self.time[2:4]}:{self.time[4:6]}"


class FixReader:
    """Reads the fixes, in order: a cycle is the sentences from the GGA or RMC that starts it
    to the next one."""

    def __init__(self):
        self.fixes = []
        self.current = None

    def add(self, line):
        fields = _fields(line)
        if fields is None:
            return
        kind = fields[0][2:]
        current = self.current
        if kind in ("GGA", "RMC") and (current is None or kind in current.kinds):
            current = self.current = Fix()
            current.kinds = set()
            self.fixes.append(current)
        if current is None:
            return
        current.kinds.add(kind)
        if kind == "GGA":
            current.time = fields[1]
            current.lat = _degrees(fields[2], fields[3], 2)
            current.lon = _degrees(fields[4], fields[5], 3)
        elif kind == "RMC":
            current.time = fields[1]
            current.valid = fields[2] == "A"
            current.lat = _degrees(fields[3], fields[4], 2)
            current.lon = _degrees(fields[5], fields[6], 3)
            current.date = fields[9]
        elif kind == "GSV":
            for i in range(4, len(fields) - 3, 4):
                if fields[i]:
                    el = int(fields[i + 1]) if fields[i + 1] else None
                    az = int(fields[i + 2]) if fields[i + 2] else None
                    current.sats[int(fields[i])] = (el, az)
        elif kind == "GSA":
            current.used |= {int(f) for f in fields[3:15] if f}


def read_fixes(lines):
    reader = FixReader()
    for line in lines:
        reader.add(line)
    return reader.fixes
