#!/usr/bin/env bash
# Runs one desktop test under a virtual X server (a 1024 x 768 desktop of 24-bit colour). Without
# xvfb-run (scripts/deps.sh installs it) the test is skipped with exit code 77, which ctest reports
# as skipped.
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: desktop test $1 skipped (scripts/deps.sh installs it)"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
