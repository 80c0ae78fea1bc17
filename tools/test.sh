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
    elif ! ctest --preset "$preset" -j "$jobs" --output-log "build/$preset/ctest.log"; then
        # The leak checker itself can crash at exit while it stops the process's threads, after
        # every test passed. Only that signature, in the app executable alone, is run once more;
        # a failed test or a leak report always fails.
        log="build/$preset/ctest.log"
        failed=$(grep -cE '^[[:space:]]*[0-9]+ - .*\((Failed|Subprocess aborted|SEGFAULT|Timeout|Exception)' "$log" || true)
        if [[ "$preset" == "asan" && "$failed" == "1" ]] \
            && grep -qE '^[[:space:]]*[0-9]+ - app \(' "$log" \
            && grep -q 'LeakSanitizer has encountered a fatal error' "$log" \
            && grep -q '^\[  PASSED  \]' "$log" \
            && ! grep -q '^\[  FAILED  \]' "$log" \
            && ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$log"; then
            echo "The leak checker crashed at exit after every app test passed; running app once more."
            ctest --preset "$preset" -R '^app$'
        else
            exit 1
        fi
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
