#!/usr/bin/env bash
# Runs one libFuzzer binary for a bounded time: new inputs go to a work folder in the build tree,
# the checked-in seeds are read only. Usage: run-fuzzer.sh BINARY WORKDIR SEEDDIR SECONDS
set -euo pipefail
bin=$1 work=$2 seeds=$3 seconds=$4
mkdir -p "$work/corpus" "$work/artifacts"
exec "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds"
