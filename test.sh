#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; then runs the same
# tests again in the sanitizer build, and each fuzz target for a short while. Every
# stage runs even when an earlier one fails; the end names those that failed.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
# The sanitizer build compiles at the lowest priority beside the build and the tests: the
# tests mostly wait on media that plays in real time, so it takes the processors they
# leave idle. Should it fail, the sanitizer stage builds again and shows why.
mkdir -p build
nice -n 19 scripts/build-asan.sh >build/sanitizer-build.log 2>&1 &
sanitizer_build=$!
scripts/build.sh || { wait "$sanitizer_build" || true; exit 1; }

source scripts/test-env.sh
failed=()
(cd build && ctest --output-on-failure --no-tests=error -j"$(nproc)" --timeout 300) || failed+=("tests")
wait "$sanitizer_build" || true
scripts/sanitize.sh || failed+=("sanitizer tests")
# Every fuzz target at once: a short run is over in one round.
scripts/fuzz.sh -t 20 -j "$(ls fuzz/corpus | wc -l)" || failed+=("fuzz targets")

if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "All stages passed."
