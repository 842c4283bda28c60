#!/usr/bin/env bash
# Runs one desktop test under a virtual X server (a 1024 x 768 desktop of 24-bit colour). Without
# xvfb-run (scripts/deps.sh installs it) the test is skipped with exit code 77, which ctest reports
# as skipped. xvfb-run -a races when two servers start at once, also from two build trees, so the
# desktop tests of this machine take the server one at a time through a lock file.
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: desktop test $1 skipped (scripts/deps.sh installs it)"
  exit 77
fi
lock="${TMPDIR:-/tmp}/tumblix-xvfb-$(id -u).lock"
# -noreset: the server would otherwise reset whenever its last client leaves, and a program that
# connects during the reset (the next one a test starts) finds no display.
exec flock "$lock" xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$@"
