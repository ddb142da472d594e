#!/usr/bin/env python3
"""scripts/check-layers on small source trees: each case a tree of a few
files, the exit status the script must give and, for a fault, the file and
line it must name. The trees are written below $ZEVAZ_TEST_TMP.

    check_layers_test.py <path of scripts/check-layers>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

# name, files (path: text), exit status, what the output must name (a fault's "file:line")
CASES = [
    ("a layer using the layers under it",
     {"core/Routine.cpp": '#include "core/Routine.h"\n#include "platform/text/Text.h"\n#include <QString>\n'},
     0, None),
    ("tests, benchmarks and the fixture's tool may use any layer",
     {"tests/core/RoutineTest.cpp": '#include "shell/Composition.h"\n',
      "bench/windows.cpp": '#include <shell/Composition.h>\n',
      "fixtures/tool/main.cpp": '#include "tests/support/TestDatabase.h"\n'},
     0, None),
    ("a relative include within the layer",
     {"registers/engine/Form.cpp": '#include "../pick/PickWindow.h"\n#include "./Form.h"\n'},
     0, None),
    ("a quoted include of a layer above",
     {"core/Routine.cpp": '#include "core/Routine.h"\n#include "registers/engine/Form.h"\n'},
     1, "core/Routine.cpp:2"),
    ("an include in angle brackets",
     {"generator/Driver.cpp": '#include <layouts/BankLayouts.h>\n'},
     1, "generator/Driver.cpp:1"),
    ("a relative include of a layer above",
     {"core/sub/Routine.cpp": '// what it needs\n#include "../../registers/engine/Form.h"\n'},
     1, "core/sub/Routine.cpp:2"),
    ("a relative include out of the source tree",
     {"core/Routine.cpp": '#include "../../elsewhere/Thing.h"\n'},
     1, "core/Routine.cpp:1"),
    ("a test-support header included from a layer",
     {"layouts/BankLayouts.cpp": '#include "generator/LayoutDescription.h"\n#include "tests/support/TestDatabase.h"\n'},
     1, "layouts/BankLayouts.cpp:2"),
    ("a benchmark header included from a layer",
     {"platform/db/Query.cpp": '#include <bench/Timing.h>\n'},
     1, "platform/db/Query.cpp:1"),
    ("a new top-level folder with sources",
     {"reports/Report.cpp": '#include "core/Routine.h"\n'},
     1, "reports/Report.cpp"),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


class CheckLayers(unittest.TestCase):
    def setUp(self):
        base = os.environ.get("ZEVAZ_TEST_TMP") or os.path.join(tempfile.gettempdir(), "zevaz-tests")
        os.makedirs(base, exist_ok=True)
        self.base = tempfile.mkdtemp(prefix="check-layers-", dir=base)

    def tearDown(self):
        shutil.rmtree(self.base, ignore_errors=True)

    def test_cases(self):
        for number, (name, files, status, names) in enumerate(CASES):
            with self.subTest(name):
                root = os.path.join(self.base, str(number))
                write_tree(root, files)
                run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                if names:
                    self.assertIn(names, run.stdout)


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
