#!/usr/bin/env bash
# ./run's installing and building speak on standard error: standard output is the program's
# alone, so a WAV streamed there begins with its header. Arguments: the source and build folders.
set -eu
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
NIGHTFERRY_BUILD=$2 "$1/run" --headless --until 0 --audio - >"$out" 2>/dev/null || status=$?
[ "$status" -eq 124 ] || { echo "./run ended with $status, not the time limit's 124"; exit 1; }
begins=$(head -c 4 "$out")
[ "$begins" = RIFF ] || { echo "standard output begins with: $(head -c 60 "$out")"; exit 1; }
