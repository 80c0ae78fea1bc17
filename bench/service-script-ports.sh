#!/usr/bin/env bash
# Whether the stand-in script test (tests/service/RunServiceScriptTest.sh) finds a port of its
# own while the machine's own connections hold thousands. A full test run leaves about as many
# closed client connections on 127.0.0.1 in TIME_WAIT, each holding a port of the kernel's local
# port range for a minute, where no listener can bind. Before each run of the test this tops
# them up to the given number; at the end it says how many runs failed, and how many held ports
# fell in the local port range and in 20000-59999, where the test once picked its port by chance.
#
# Everything runs in a network namespace of its own: the ports held here hold up no other
# program, and no other program's connections change the figures.
#
# SERVICE_SCRIPT_TEST names another version of the test to compare, such as an earlier one:
#   git show <commit>:tests/service/RunServiceScriptTest.sh >/tmp/earlier-test.sh
#
#   bench/service-script-ports.sh [build/dev/service/quorvane-service] [runs] [held ports]
set -euo pipefail

service=$(realpath "${1:-build/dev/service/quorvane-service}")
runs=${2:-40}
held=${3:-4000}
if [[ ! "$runs" =~ ^[1-9][0-9]*$ || ! "$held" =~ ^[0-9]+$ ]]; then
    echo "service-script-ports: runs and held ports are counts, at least one run" >&2
    exit 2
fi
test_script=$(realpath "${SERVICE_SCRIPT_TEST:-tests/service/RunServiceScriptTest.sh}")
cd "$(dirname "$0")/.."

if [[ -z "${SERVICE_SCRIPT_PORTS_NAMESPACE:-}" ]]; then
    exec unshare --net env SERVICE_SCRIPT_PORTS_NAMESPACE=1 SERVICE_SCRIPT_TEST="$test_script" \
        bash bench/service-script-ports.sh "$service" "$runs" "$held"
fi
ip link set lo up

work=$(mktemp -d)
sink=""
cleanup() {
    if [[ -n "$sink" ]]; then
        kill -TERM "$sink" 2>/dev/null || true
        wait "$sink" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# What the closed connections connect to: a service at a port the kernel picks.
mkfifo "$work/sink"
"$service" --listen 127.0.0.1:0 --db "$work/sink.sqlite" 2>"$work/sink" &
sink=$!
exec {messages}<"$work/sink"
port=""
while IFS= read -r -t 30 -u "$messages" line; do
    if [[ "$line" == *"listening on http://127.0.0.1:"* ]]; then
        port=${line##*:}
        break
    fi
done
if [[ -z "$port" ]]; then
    echo "service-script-ports: the service did not start" >&2
    exit 1
fi

# Local ports of the connections in TIME_WAIT, one a line.
held_ports() { ss -Htan state time-wait | awk '{ n = split($3, a, ":"); print a[n] }'; }

# Tops the held ports up to `held`. Each connection asks the service for the headers of one
# page and closes once they have come: the service keeps it open for a next request, so the
# client closes first, and its side, on a port the kernel took from its local port range, is the
# one that waits in TIME_WAIT. Waiting for the answer keeps to the service's short accept queue,
# whose overflow would cost a second per connection.
fill() {
    local missing connection line
    # Again until they are all there: older ones expire meanwhile.
    while missing=$((held - $(held_ports | wc -l))) && ((missing > 0)); do
        while ((missing-- > 0)); do
            exec {connection}<>"/dev/tcp/127.0.0.1/$port"
            printf 'HEAD /v1/app/latest HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n' >&"$connection"
            while IFS= read -r line <&"$connection" && [[ "$line" != $'\r' ]]; do :; done
            exec {connection}>&-
        done
    done
}

read -r low high </proc/sys/net/ipv4/ip_local_port_range
failures=0 fewest=-1 in_range=0 in_old=0 total=0
for ((run = 1; run <= runs; run++)); do
    fill
    held_ports >"$work/held"
    count=$(wc -l <"$work/held")
    ((fewest < 0 || count < fewest)) && fewest=$count
    total=$((total + count))
    in_range=$((in_range + $(awk -v l="$low" -v h="$high" '$1 >= l && $1 <= h' "$work/held" | wc -l)))
    in_old=$((in_old + $(awk '$1 >= 20000 && $1 <= 59999' "$work/held" | wc -l)))
    if bash "$test_script" tools/run-service.sh "$service" >"$work/run.log" 2>&1; then
        echo "run $run: passed, $count ports in TIME_WAIT"
    else
        failures=$((failures + 1))
        echo "run $run: FAILED, $count ports in TIME_WAIT:"
        grep -E 'FAIL|quorvane-service: Cannot' "$work/run.log" | sed 's/^/    /' || true
    fi
done

echo "runs: $runs, failures: $failures"
echo "ports in TIME_WAIT before a run: at least $fewest, $((total / runs)) on average;" \
    "in the local port range $low-$high: $((in_range / runs)) on average," \
    "in 20000-59999: $((in_old / runs)) on average"
((failures == 0))
