#!/usr/bin/env bash
# Runs a libFuzzer target over a fixed number of inputs, starting from the
# committed seeds. New inputs and any crash file go to a scratch directory that
# is removed afterwards, so the source tree stays as it was.
set -euo pipefail
fuzzer=$1 seeds=$2 runs=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/corpus"
"$fuzzer" -runs="$runs" -seed=1 -artifact_prefix="$scratch/" "$@" "$scratch/corpus" "$seeds"
