#!/usr/bin/env python3
"""tools/check-layers.py on small trees of its own: which includes it lets through and which it
reports, read by the include's first path segment (or the whole path where a row names one
header)."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check-layers.py"


def run_check(files: dict[str, str]) -> subprocess.CompletedProcess:
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True,
                              text=True, timeout=60)


class Includes(unittest.TestCase):
    def test_each_include_against_the_table(self):
        # (file, the header it includes, whether the check lets it through)
        cases = [
            ("ui/Unit1.cpp", "forms/Forms.h", True),
            ("ui/Unit1.cpp", "standin/MapState.h", False),
            ("cli/main.cpp", "standin/MapState.h", False),
            ("maplink/AqmapiLibrary.cpp", "standin/StandinProtocol.h", False),
            ("forms/Forms.cpp", "platform/win32/HandleOwner.h", True),
            ("forms/Forms.cpp", "ui/Unit1.h", False),
            ("forms/Forms.cpp", "winroll/WinRoll.h", False),
            ("forms/Forms.cpp", "res/Version.h", False),
            ("platform/Clock.cpp", "forms/Forms.h", False),
            ("winroll/WinRoll.cpp", "forms/Forms.h", True),
            ("cli/main.cpp", "forms/Forms.h", False),
            ("standin/AqmapiStandin.cpp", "maplink/aqmapi.h", True),
            ("standin/MapWindow.cpp", "platform/win32/HandleOwner.h", True),
            ("standin/MapWindow.cpp", "standin/MapState.h", True),
            ("standin/MapWindow.cpp", "maplink/AqmapiLibrary.h", False),
            ("standin/MapWindow.cpp", "outputs/MovingMapApi.h", False),
            ("standin/MapWindow.cpp", "forms/Forms.h", False),
            ("nmea/FieldTexts.cpp", "tests/support/Paths.h", False),
            ("nmea/FieldTexts.cpp", "Local.h", True),
            ("nmea/PointCycle.cpp", "sky/Sky.h", True),
            ("cli/main.cpp", "sky/Sky.h", True),
            ("sky/Sky.cpp", "track/TrackPoint.h", True),
            ("sky/Sky.cpp", "nmea/PointCycle.h", False),
            ("track/Motion.cpp", "sky/Sky.h", False),
        ]
        for source, header, passes in cases:
            with self.subTest(source=source, header=header):
                result = run_check({source: f'#include "{header}"\n',
                                    "tests/AnyTest.cpp": '#include "standin/MapState.h"\n'})
                self.assertEqual(result.returncode == 0, passes, result.stdout)
                if not passes:
                    self.assertIn(f"{source}:1: {source.split('/')[0]} may not include {header}",
                                  result.stdout)

    def test_system_headers_barred_from_a_folder(self):
        # (file, the system header it includes, whether the check lets it through)
        cases = [
            ("platform/posix/SerialQueuePosix.cpp", "asio.hpp", False),
            ("platform/Thing.cpp", "asio/serial_port.hpp", False),
            ("platform/Thing.cpp", "termios.h", True),
            ("feeds/TcpFeed.cpp", "asio.hpp", True),
        ]
        for source, header, passes in cases:
            with self.subTest(source=source, header=header):
                result = run_check({source: f"#include <{header}>\n"})
                self.assertEqual(result.returncode == 0, passes, result.stdout)
                if not passes:
                    self.assertIn(f"{source}:1: platform may not include <{header}>",
                                  result.stdout)

    def test_a_source_folder_without_a_row_is_reported(self):
        result = run_check({"newlayer/Thing.cpp": "int x;\n"})
        self.assertEqual(result.returncode, 1)
        self.assertIn("newlayer/: a source folder with no row", result.stdout)


if __name__ == "__main__":
    unittest.main()
