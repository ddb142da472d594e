#!/usr/bin/env python3
"""scripts/check-layers on small source trees: each case a tree of a few
files, the exit status the script must give and, for a fault, the file and
line it must name. The trees are written below $ZEVAZ_TEST_TMP.

    check_layers_test.py <path of scripts/check-layers> <C++ compiler> [<ninja>]

Each tree gets a build folder inside it, as the program's has: a
compile_commands.json that compiles every .cpp of the tree (generated ones in
the build folder too), and for some trees the dependency records of a build:
Ninja's deps log or .d files beside the objects (without records the script
runs the preprocessor). The "build" only preprocesses, which is all the records
need.
A file whose path starts with "../" is written beside the tree: "../lib" is a
system include folder of every compilation, "../firebird" a library's include
folder. A precompiled header among the files is forced into every compilation,
as CMake does.
"""
import concurrent.futures
import importlib.machinery
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import types
import unittest

SCRIPT = CXX = NINJA = CHECKER = None

EMPTY = ""
FORM = {"registers/engine/Form.h": EMPTY}

# name, files (path: text), exit status, what the output must name (a fault's "file:line")
CASES = [
    ("a layer using the layers under it, the system's and a library's headers",
     {"core/Routine.cpp": '#include "core/Routine.h"\n#include "platform/text/Text.h"\n#include <QString>\n'
                          '#include <vector>\n#include <ibase.h>\n',
      "core/Routine.h": '#include "Tools.h"\n', "core/Tools.h": EMPTY, "platform/text/Text.h": EMPTY,
      "../lib/QString": EMPTY, "../firebird/ibase.h": EMPTY},
     0, None),
    ("tests, benchmarks and the fixture's tool may use any layer",
     {"tests/core/RoutineTest.cpp": '#include "shell/Composition.h"\n',
      "bench/windows.cpp": '#include <shell/Composition.h>\n',
      "fixtures/tool/main.cpp": '#include "tests/support/TestDatabase.h"\n',
      "shell/Composition.h": EMPTY, "tests/support/TestDatabase.h": EMPTY},
     0, None),
    ("a relative include within the layer",
     {"registers/engine/Form.cpp": '#include "../pick/PickWindow.h"\n#include "./Form.h"\n',
      "registers/pick/PickWindow.h": EMPTY, **FORM},
     0, None),
    ("a quoted include of a layer above",
     {"core/Routine.cpp": '#include "core/Routine.h"\n#include "registers/engine/Form.h"\n',
      "core/Routine.h": EMPTY, **FORM},
     1, "core/Routine.cpp:2"),
    ("an include in angle brackets",
     {"generator/Driver.cpp": '#include <layouts/BankLayouts.h>\n', "layouts/BankLayouts.h": EMPTY},
     1, "generator/Driver.cpp:1"),
    ("a relative include of a layer above",
     {"core/sub/Routine.cpp": '// what it needs\n#include "../../registers/engine/Form.h"\n', **FORM},
     1, "core/sub/Routine.cpp:2"),
    ("a relative include out of the source tree",
     {"core/Routine.cpp": '#include "../../elsewhere/Thing.h"\n', "../elsewhere/Thing.h": EMPTY},
     1, "core/Routine.cpp:1"),
    ("a test-support header included from a layer",
     {"layouts/BankLayouts.cpp": '#include "generator/LayoutDescription.h"\n#include "tests/support/TestDatabase.h"\n',
      "generator/LayoutDescription.h": EMPTY, "tests/support/TestDatabase.h": EMPTY},
     1, "layouts/BankLayouts.cpp:2"),
    ("a benchmark header included from a layer",
     {"platform/db/Query.cpp": '#include <bench/Timing.h>\n', "bench/Timing.h": EMPTY},
     1, "platform/db/Query.cpp:1"),
    ("a new top-level folder with sources",
     {"reports/Report.cpp": '#include "core/Routine.h"\n', "core/Routine.h": EMPTY},
     1, "reports/Report.cpp"),
    ("a path relative to the file's own folder",
     {"generator/Driver.cpp": '#include "generator/Driver.h"\n#include "ui/GenerationWindow.h"\n',
      "generator/Driver.h": EMPTY, "generator/ui/GenerationWindow.h": EMPTY},
     1, "generator/Driver.cpp:2"),
    ("a macro include",
     {"core/Routine.cpp": '#define H "registers/x.h"\n#include H\n', "registers/x.h": EMPTY},
     1, "core/Routine.cpp:2"),
    ("a comment between #include and its file",
     {"core/Routine.cpp": '#include/**/"registers/engine/Form.h"\n', **FORM},
     1, "core/Routine.cpp:1"),
    ("a byte-order mark before #include",
     {"core/Routine.cpp": '\ufeff#include "registers/engine/Form.h"\n', **FORM},
     1, "core/Routine.cpp:1"),
    ("an include continued on the next line",
     {"core/Routine.cpp": '// what it needs\n#include \\\n  "registers/engine/Form.h"\n', **FORM},
     1, "core/Routine.cpp:2"),
    ("a header that includes a layer above, reached through a file of its layer",
     {"core/Routine.cpp": '#include "core/Routine.h"\n', "core/Routine.h": '\n#include "registers/x.h"\n',
      "registers/x.h": EMPTY},
     1, "core/Routine.h:2"),
    ("a header that includes a layer above, reached only from that layer",
     {"generator/Run.h": '#include "ui/GenerationWindow.h"\n', "generator/ui/GenerationWindow.h": EMPTY,
      "generator/ui/GenerationWindow.cpp": '#include "generator/Run.h"\n'},
     1, "generator/Run.h:1"),
    ("a header the compiler does not find",
     {"core/Routine.cpp": '#include "core/Missing.h"\n'},
     1, "core/Routine.cpp"),
    ("a layer above whose own includes are not found (the build fails there too)",
     {"generator/Driver.cpp": '#include "ui/GenerationWindow.h"\n',
      "generator/ui/GenerationWindow.h": '#include <QWidget>\n'},
     1, "generator/Driver.cpp"),
    ("generated files of a layer include what their layer may",
     {"generator/ui/GenerationWindow.cpp": '#include "generator/ui/GenerationWindow.h"\n',
      "generator/ui/GenerationWindow.h": '#include "platform/ui/Window.h"\n', "platform/ui/Window.h": EMPTY,
      "build/generator/ui/generator_ui_autogen/mocs_compilation.cpp": '#include "X/moc_GenerationWindow.cpp"\n',
      "build/generator/ui/generator_ui_autogen/X/moc_GenerationWindow.cpp":
          '#include "../../../../../generator/ui/GenerationWindow.h"\n'},
     0, None),
    ("a generated file of a layer that includes a layer above",
     {"core/Routine.cpp": '#include "core/Routine.h"\n', "core/Routine.h": EMPTY, **FORM,
      "build/core/core_autogen/mocs_compilation.cpp": '#include "../../../registers/engine/Form.h"\n'},
     1, "build/core/core_autogen/mocs_compilation.cpp:1"),
    ("generated files belong to their target: the fixture's tool",
     {"fixtures/tool/main.cpp": '#include "tests/support/TestDatabase.h"\n', "tests/support/TestDatabase.h": EMPTY,
      "build/fixtures/fixtures_tool_autogen/mocs_compilation.cpp": '#include "../../../tests/support/TestDatabase.h"\n'},
     0, None),
    ("a precompiled header of the window kit forced into an engine layer",
     {"core/Routine.cpp": '#include <QString>\n', "../lib/QString": EMPTY,
      "build/platform/ui/CMakeFiles/zevaz_window_kit.dir/cmake_pch.hxx": '#include <QString>\n'},
     0, None),
]

# The cases tried on the records of a build as well (Ninja's deps log, or .d
# files without Ninja; the others only with the preprocessor): what the
# compiler opens differently there (system headers, precompiled headers) and
# how a fault found in the records is named.
RECORDED = {CASES[0][0], "a path relative to the file's own folder", "a macro include",
            "a header that includes a layer above, reached through a file of its layer",
            "a generated file of a layer that includes a layer above",
            "generated files belong to their target: the fixture's tool",
            "a precompiled header of the window kit forced into an engine layer"}


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.normpath(os.path.join(root, path))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8", newline="") as out:
            out.write(text)


def compilations(root):
    """(source, object) of each .cpp of the tree, the object where CMake puts
    it: <folder>/CMakeFiles/<target>.dir/ in the build folder. A source's
    target is named for its folder, a generated file's for its _autogen folder
    (made in the folder of its target's CMakeLists)."""
    build = os.path.join(root, "build")
    found = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(folder, name)
            parts = os.path.relpath(path, root).replace(os.sep, "/").split("/")
            autogen = [index for index, part in enumerate(parts) if part.endswith("_autogen")]
            if autogen:
                home, target = parts[1:autogen[0]], parts[autogen[0]][:-len("_autogen")]
                inner = parts[autogen[0]:]
            else:
                home, target, inner = parts[:-1], "_".join(parts[:-1]) or "top", parts[-1:]
            found.append((path, os.path.join(build, *home, "CMakeFiles", target + ".dir", *inner) + ".o"))
    return found


def command(root, source, output, compiler):
    args = [compiler, "-std=c++20", "-I" + root, "-isystem", os.path.join(root, "..", "lib"),
            "-I", os.path.join(root, "..", "firebird")]
    for folder, _, files in os.walk(os.path.join(root, "build")):
        args += ["-include", os.path.join(folder, "cmake_pch.hxx")] if "cmake_pch.hxx" in files else []
    return args + ["-o", output, "-c", source]


def configure(root, compiler=None):
    """Writes the tree's compile_commands.json; returns its compilations."""
    units = compilations(root)
    os.makedirs(os.path.join(root, "build"), exist_ok=True)
    entries = [{"directory": os.path.join(root, "build"), "file": source, "output": output,
                "command": shlex.join(command(root, source, output, compiler or CXX))} for source, output in units]
    with open(os.path.join(root, "build", "compile_commands.json"), "w", encoding="utf-8") as out:
        json.dump(entries, out)
    return units


def preprocessing(root, source, output):
    """The command that "builds" an object: the preprocessor, with its .d file."""
    args = command(root, source, output, CXX)
    return args[:-4] + ["-MD", "-MF", output + ".d", "-E", "-o", output, source]


def build(root, mode):
    """Makes the records of a build in the given mode (missing files fail
    their compilation and leave no record, as in a real build)."""
    units = configure(root)
    if mode == "depfiles":
        for source, output in units:
            os.makedirs(os.path.dirname(output), exist_ok=True)
            subprocess.run(preprocessing(root, source, output), cwd=os.path.join(root, "build"), capture_output=True)
    elif mode == "ninja":
        lines = ["rule cxx\n  command = $cmd\n  deps = gcc\n  depfile = $out.d\n"]
        for source, output in units:
            lines.append(f"build {output.replace(':', '$:')}: cxx {source.replace(':', '$:')}\n"
                         f"  cmd = {shlex.join(preprocessing(root, source, output))}\n")
        with open(os.path.join(root, "build", "build.ninja"), "w", encoding="utf-8") as out:
            out.write("".join(lines))
        subprocess.run([NINJA, "-C", os.path.join(root, "build"), "-k", "0"], capture_output=True)


def check_layers(root):
    """The script's check of a tree, run in this process (it is quicker)."""
    status, lines = CHECKER(root, os.path.join(root, "build")).check()
    return subprocess.CompletedProcess(SCRIPT, status, "\n".join(lines) + "\n", "")


def run_script(root):
    return subprocess.run([sys.executable, SCRIPT, root, os.path.join(root, "build")], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def setUp(self):
        base = os.environ.get("ZEVAZ_TEST_TMP") or os.path.join(tempfile.gettempdir(), "zevaz-tests")
        os.makedirs(base, exist_ok=True)
        self.base = tempfile.mkdtemp(prefix="check-layers-", dir=base)
        # The records of a build, Ninja's when there is Ninja.
        self.recording = ["depfiles"] + (["ninja"] if NINJA else [])

    def tearDown(self):
        shutil.rmtree(self.base, ignore_errors=True)

    def tree(self, name, files):
        root = os.path.join(self.base, name, "src")
        write_tree(root, files)
        return root

    def check(self, root, status, names, run=None):
        run = run or check_layers(root)
        self.assertEqual(run.returncode, status, run.stdout + run.stderr)
        if names:
            self.assertIn(names + ":", run.stdout)
        return run.stdout

    def test_cases(self):
        self.assertLessEqual(RECORDED, {name for name, _, _, _ in CASES})
        trees = [("preprocessor", number, case) for number, case in enumerate(CASES)]
        trees += [(self.recording[-1], number, case) for number, case in enumerate(CASES) if case[0] in RECORDED]

        def built_and_checked(tree):
            mode, number, (_, files, _, _) = tree
            root = self.tree(f"{mode}-{number}", files)
            build(root, mode)
            return check_layers(root)

        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            runs = list(pool.map(built_and_checked, trees))
        for (mode, _, (name, _, status, names)), run in zip(trees, runs):
            with self.subTest(name, mode=mode):
                self.check(None, status, names, run)

    def test_records_of_the_build_are_read(self):
        # With the compiler gone after the build, only the records can tell.
        for mode in self.recording:
            for number, (files, status, names) in enumerate([
                    ({"core/Routine.cpp": '#include "core/Routine.h"\n', "core/Routine.h": EMPTY,
                      "registers/engine/Form.cpp": '#include "Form.h"\n#include "core/Routine.h"\n', **FORM}, 0, None),
                    ({"core/Routine.cpp": '#define H "registers/x.h"\n#include H\n', "registers/x.h": EMPTY},
                     1, "core/Routine.cpp")]):
                with self.subTest(mode=mode, tree=number):
                    root = self.tree(f"records-{mode}-{number}", files)
                    build(root, mode)
                    configure(root, compiler=os.path.join(self.base, "no-compiler"))
                    self.check(root, status, names)

    def test_files_changed_since_the_build(self):
        for mode in self.recording:
            with self.subTest(mode=mode):
                root = self.tree(mode, {"core/Routine.cpp": '#include "core/Routine.h"\n', "core/Routine.h": EMPTY,
                                        "registers/x.h": EMPTY})
                build(root, mode)
                self.check(root, 0, None)
                later = time.time() + 10
                write_tree(root, {"core/Routine.h": '#include "registers/x.h"\n',
                                  "core/Added.cpp": '\n#include "registers/x.h"\n'})
                os.utime(os.path.join(root, "core/Routine.h"), (later, later))
                output = self.check(root, 1, "core/Routine.h:1", run_script(root))
                self.assertIn("core/Added.cpp:2:", output)

    def test_without_compile_commands(self):
        root = self.tree("unbuilt", {"core/Routine.cpp": EMPTY})
        self.check(root, 2, None, run_script(root))


if __name__ == "__main__":
    SCRIPT, CXX = sys.argv.pop(1), sys.argv.pop(1)
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        NINJA = sys.argv.pop(1)
    sys.dont_write_bytecode = True  # nothing beside the script
    loader = importlib.machinery.SourceFileLoader("check_layers", SCRIPT)
    script = types.ModuleType(loader.name)
    loader.exec_module(script)
    CHECKER = script.Checker
    unittest.main()
