"""The benchmark runner's verdicts: a measure over its goal fails the run, a
missing one does not, a broken one does."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RUNNER = os.path.join(ROOT, "scripts", "bench")


class BenchRunnerTest(unittest.TestCase):
    def run_table(self, rows, script_body="echo a 3; echo b 2", extra=()):
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "measure")
            with open(script, "w") as f:
                f.write("#!/bin/sh\n" + script_body + "\n")
            os.chmod(script, 0o755)
            goals = os.path.join(tmp, "goals.txt")
            with open(goals, "w") as f:
                f.write("# a comment\n" + textwrap.dedent(rows).replace("SCRIPT", script))
            proc = subprocess.run([sys.executable, RUNNER, "--no-build", "--goals", goals, "--repetitions", "1",
                                   "--build-dir", tmp, *extra], capture_output=True, text=True)
            return proc.returncode, proc.stdout + proc.stderr

    def test_verdicts(self):
        cases = [
            # (row, exit status, verdict printed)
            ("value | x | script:SCRIPT:a | <= 3", 0, "ok"),
            ("value | x | script:SCRIPT:a | <= 2.5", 1, "OVER"),
            ("ratio | x | script:SCRIPT:a / script:SCRIPT:b | <= 1.5", 0, "ok"),
            ("ratio | x | script:SCRIPT:a / script:SCRIPT:b | <= 1.4", 1, "OVER"),
            ("difference | MiB | script:SCRIPT:a - script:SCRIPT:b | <= 0.9", 1, "OVER"),
            ("kept | x | script:SCRIPT:a | -", 0, "(no goal)"),
            ("missing key | x | script:SCRIPT:c | <= 1", 0, "not measured"),
            ("missing program | ms | bench:no_such_bench:BM_X | <= 1", 0, "not measured"),
        ]
        for row, status, verdict in cases:
            with self.subTest(row=row):
                code, out = self.run_table(row)
                self.assertEqual(code, status, out)
                self.assertIn(verdict, out.splitlines()[-1])

    def test_a_failing_measure_script_fails_the_run(self):
        code, out = self.run_table("value | x | script:SCRIPT:a | <= 10", "echo a 3; exit 2")
        self.assertEqual(code, 1, out)
        self.assertIn("exited with 2", out)

    def test_one_row_over_fails_the_whole_run(self):
        code, out = self.run_table("fine | x | script:SCRIPT:b | <= 5\nover | x | script:SCRIPT:a | <= 1\n")
        self.assertEqual(code, 1, out)

    def test_a_script_measures_the_build_and_core_it_was_given(self):
        # 0 when the script was told the runner's build folder and core.
        body = '[ "$BUILD_DIR" = "$(dirname "$0")" ] && echo dir 0 || echo dir 1\n' \
               'echo core $(( (${BENCH_CPU:-0} - 1) * (${BENCH_CPU:-0} - 1) ))'
        code, out = self.run_table("build folder | x | script:SCRIPT:dir | <= 0\n"
                                   "core | x | script:SCRIPT:core | <= 0\n", body, ["--cpu", "1"])
        self.assertEqual(code, 0, out)

    def test_malformed_row_is_named(self):
        code, out = self.run_table("no goal column | x | script:SCRIPT:a")
        self.assertNotEqual(code, 0)
        self.assertIn("goals.txt:2", out)


if __name__ == "__main__":
    unittest.main()
