#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Under CI (CI=true) the build uses AddressSanitizer and UndefinedBehaviorSanitizer, and the
# concurrency tests run again under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

jobs=$(nproc)
if [[ "${CI:-}" == "true" ]]; then
    presets=(asan tsan)
else
    presets=(dev)
fi

for preset in "${presets[@]}"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    if [[ "$preset" == "tsan" ]]; then
        ctest --preset "$preset" -j "$jobs" -L concurrency
    else
        ctest --preset "$preset" -j "$jobs"
    fi
    if [[ "$preset" == "asan" ]]; then
        # Every benchmark once over a fortnight's history, so they never rot; no timing checked.
        # With the asan test preset's workarounds for the sanitizer runtime (tools/lsan.supp).
        runtime_workarounds="intercept_strndup=0:intercept_tls_get_addr=0"
        ASAN_OPTIONS="$runtime_workarounds" \
            "build/$preset/bench/lexmoor_bench" --smoke --benchmark_min_time=0
        ASAN_OPTIONS="$runtime_workarounds" LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" \
            "build/$preset/bench/app/quorvane_app_bench" --smoke --benchmark_min_time=0
    fi
done

# The pictures the screen tests grabbed, to be looked at.
for preset in "${presets[@]}"; do
    if [[ -d "build/$preset/test-artifacts/app" ]]; then
        echo "Screen pictures: $PWD/build/$preset/test-artifacts/app"
    fi
done
