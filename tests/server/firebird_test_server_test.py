#!/usr/bin/env python3
"""tests/server/firebird-test-server as ctest runs use it: each "run" here is
a shell that starts the server as ctest does (the shell is the command's
parent), then stops it when told, or is killed. The servers' folders are made
below $ZEVAZ_TEST_TMP.

    firebird_test_server_test.py <path of firebird-test-server>

Where the server cannot be started here (no package, not root) the cases that
need one are skipped, saying why.
"""
import importlib.machinery
import os
import signal
import subprocess
import sys
import tempfile
import time
import types
import unittest

SCRIPT = None
server = None   # the script, loaded as a module


def load(path):
    loader = importlib.machinery.SourceFileLoader("firebird_test_server", path)
    module = types.ModuleType(loader.name)
    loader.exec_module(module)
    return module


class Run:
    """A ctest run in miniature: starts the server in folder, and stops it
    when told to, or is killed before."""

    def __init__(self, folder):
        environment = dict(os.environ)
        environment.pop("CI", None)
        self.process = subprocess.Popen(
            ["sh", "-c", '"$0" "$1" start "$2"; echo "start $?"; read next; "$0" "$1" stop "$2"; echo "stop $?"; '
                         'exec sleep 600', sys.executable, SCRIPT, folder],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=environment)
        self.said = []

    def wait_for(self, step):
        for line in self.process.stdout:
            self.said.append(line.rstrip("\n"))
            if line.startswith(step + " "):
                return int(line.split()[1])
        raise AssertionError("the run ended before its %s: %s" % (step, self.said))

    def stop(self):
        self.process.stdin.write("\n")
        self.process.stdin.flush()
        return self.wait_for("stop")

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stdout.close()
        self.process.stdin.close()


def left_of(folder):
    """The guardians, servers and watchers of folder that are still running."""
    guardians, servers = server.processes_of(folder)
    return guardians + servers + server.watchers_of(folder)


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not condition():
        time.sleep(0.2)
    return condition()


class FirebirdTestServer(unittest.TestCase):
    def setUp(self):
        base = os.environ.get("ZEVAZ_TEST_TMP") or tempfile.gettempdir()
        os.makedirs(base, exist_ok=True)
        parent = tempfile.mkdtemp(prefix="test-server-script-", dir=base)
        os.chmod(parent, 0o755)   # the server's user goes through it
        self.folder = os.path.join(parent, "server")
        self.runs = []
        self.addCleanup(self.clean_up)

    def clean_up(self):
        for run in self.runs:
            run.end()
        server.stop(self.folder)
        server.shutil.rmtree(os.path.dirname(self.folder), ignore_errors=True)

    def started_run(self):
        run = Run(self.folder)
        self.runs.append(run)
        self.assertEqual(run.wait_for("start"), 0, run.said)
        skip = os.path.join(self.folder, "skip")
        if os.path.exists(skip):
            with open(skip) as f:
                self.skipTest(f.read().strip())
        return run

    def test_ci_is_any_value_but_a_no(self):
        for value, ci in [("true", True), ("1", True), ("TRUE", True), ("yes", True), (" on ", True),
                          ("", False), ("false", False), ("0", False), ("no", False), ("off", False)]:
            with self.subTest(CI=value):
                os.environ["CI"] = value
                try:
                    self.assertEqual(server.under_ci(), ci)
                finally:
                    del os.environ["CI"]

    def test_a_second_run_leaves_the_first_runs_server_and_its_stop_ends_every_process(self):
        first = self.started_run()
        with open(os.path.join(self.folder, "port")) as f:
            port = f.read()
        running = left_of(self.folder)
        self.assertTrue(server.processes_of(self.folder)[1], "no server process")

        second = Run(self.folder)
        self.runs.append(second)
        self.assertEqual(second.wait_for("start"), 1)
        self.assertTrue(any("pertence a outra execução do ctest em andamento" in line for line in second.said),
                        second.said)
        self.assertEqual(second.stop(), 0)
        self.assertTrue(any("não foi parado" in line for line in second.said), second.said)
        with open(os.path.join(self.folder, "port")) as f:
            self.assertEqual(f.read(), port)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "skip")))
        self.assertEqual(sorted(left_of(self.folder)), sorted(running))

        self.assertEqual(first.stop(), 0, first.said)
        self.assertEqual(left_of(self.folder), [])
        self.assertFalse(os.path.exists(self.folder))

    def test_the_server_of_a_killed_run_is_stopped(self):
        run = self.started_run()
        self.assertTrue(server.watchers_of(self.folder))
        run.process.send_signal(signal.SIGKILL)
        run.process.wait()
        self.assertTrue(wait_until(lambda: not left_of(self.folder), 40), left_of(self.folder))
        self.assertFalse(os.path.exists(self.folder))

    def test_a_server_left_by_a_run_that_is_gone_is_replaced(self):
        run = self.started_run()
        old = server.processes_of(self.folder)
        # The watcher gone too (a machine's restart of the tests' tools, say).
        for pid in server.watchers_of(self.folder):
            os.kill(pid, signal.SIGKILL)
        run.process.kill()
        run.process.wait()
        self.started_run()
        new = server.processes_of(self.folder)
        self.assertTrue(new[1])
        self.assertFalse(set(old[0] + old[1]) & set(new[0] + new[1]))
        self.assertFalse([p for p in old[0] + old[1] if server.pid_alive(p)])


if __name__ == "__main__":
    SCRIPT = os.path.abspath(sys.argv.pop(1))
    server = load(SCRIPT)
    unittest.main(verbosity=2)
