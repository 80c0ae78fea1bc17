#!/usr/bin/env bash
# tools/run-service.sh as tools/run-app.sh uses it, on loopback ports of the test's own: with
# nothing there it starts the service, which answers and is gone once its owner has ended; with a
# service already there it uses that one and starts none.
#   RunServiceScriptTest.sh <run-service.sh> <quorvane-service>
set -euo pipefail
script=$1
executable=$2

work=$(mktemp -d)
export XDG_DATA_HOME="$work/data"
started=()
cleanup() {
    local pid
    for pid in "${started[@]}" $(processes_naming "$work"); do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Processes whose command line holds `text`, read by the shell itself: no helper's own line
# is counted, and a busy machine is not asked to start hundreds of programs.
processes_naming() {
    local file pid
    local -a arguments
    for file in /proc/[0-9]*/cmdline; do
        pid=${file#/proc/}
        pid=${pid%/cmdline}
        mapfile -d '' -t arguments 2>/dev/null <"$file" || continue
        [[ "${arguments[*]}" == *"$1"* ]] && echo "$pid"
    done
    return 0
}

# The service's answer to GET /v1/app/latest, status line included.
latest() {
    timeout 20 bash -c '
        exec 3<>"/dev/tcp/127.0.0.1/$1"
        printf "GET /v1/app/latest HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n" >&3
        cat <&3' latest "$1"
}

# Starts quorvane-service on 127.0.0.1:$1 with its database at $2, and reads its messages until
# it listens: sets `service` to the process and `port` to the port it announces, or to "" when
# it could not listen (it has then ended, its last words in `said`). `messages` stays open for
# the rest of its messages.
serve() {
    local line
    said=""
    rm -f "$work/messages"
    mkfifo "$work/messages"
    "$executable" --listen "127.0.0.1:$1" --db "$2" 2>"$work/messages" &
    service=$!
    started+=("$service")
    exec {messages}<"$work/messages"
    port=""
    while IFS= read -r -t 30 -u "$messages" line; do
        said=$line
        if [[ "$line" == *"listening on http://127.0.0.1:"* ]]; then
            port=${line##*:}
            return 0
        fi
    done
    return 0
}

# Sets `port` to a loopback port for an address that must be fixed before the service starts.
# The kernel hands the ports of its local port range to outgoing connections, and each one a
# client closed holds its port in TIME_WAIT for a minute, where no listener can bind: so the
# port comes from outside that range, and is tried by binding, by the service itself (its socket
# options decide), since a connection only tells that nothing answers.
fixed_port() {
    local low=32768 high=60999 first last above below pick
    if read -r first last 2>/dev/null </proc/sys/net/ipv4/ip_local_port_range &&
        [[ "$first" =~ ^[0-9]+$ && "$last" =~ ^[0-9]+$ ]] && ((first <= last)); then
        low=$first high=$last
    fi
    # Unprivileged ports only: 1025 to low - 1, then above to 65535.
    above=$((high < 1025 ? 1025 : high + 1))
    below=$((low > 1025 ? low - 1025 : 0))
    ((below + 65536 - above > 0)) || fail "the local port range $low-$high leaves no port to fix"
    for _ in {1..20}; do
        pick=$(((RANDOM << 15 | RANDOM) % (below + 65536 - above)))
        pick=$((pick < below ? 1025 + pick : above + pick - below))
        serve "$pick" "$work/probe.sqlite"
        # Bound: it goes at once. Not bound: it has ended already.
        kill -TERM "$service" 2>/dev/null || true
        wait "$service" || true
        exec {messages}<&-
        [[ -n "$port" ]] && return 0
    done
    fail "no port outside the local port range $low-$high could be bound: $said"
}

echo "-- nothing listens: the service is started, and ends with its owner"
fixed_port
sleep infinity &
owner=$!
started+=("$owner")
bash "$script" --address "http://127.0.0.1:$port" --owner "$owner" \
    --executable "$executable" 2>"$work/first.log" || fail "the script failed: $(cat "$work/first.log")"
cat "$work/first.log"
grep -q "started quorvane-service at http://127.0.0.1:$port" "$work/first.log" ||
    fail "no start reported"
reply=$(latest "$port") || fail "nothing answers on port $port"
[[ "$reply" == "HTTP/1.1 200"* && "$reply" == *'"version"'* ]] || fail "unexpected reply: $reply"
[[ -f "$XDG_DATA_HOME/quorvane-service/service.sqlite" ]] || fail "no database in the data folder"
mapfile -t running < <(processes_naming "$work")
((${#running[@]} > 0)) || fail "no process of the service found"

kill "$owner"
wait "$owner" 2>/dev/null || true
for pid in "${running[@]}"; do
    timeout 30 tail --pid="$pid" -f /dev/null || fail "process $pid outlived its owner"
done
left=$(processes_naming "$work")
[[ -z "$left" ]] || fail "processes left after the owner ended: $left"
if latest "$port" >/dev/null 2>&1; then
    fail "port $port still answers"
fi

echo "-- a service already listens: it is used, none is started"
serve 0 "$work/own.sqlite"
own=$service
[[ -n "$port" ]] || fail "the test's own service did not start: $said"
sleep infinity &
owner=$!
started+=("$owner")
bash "$script" --address "http://127.0.0.1:$port/" --owner "$owner" \
    --executable "$executable" 2>"$work/second.log" || fail "the script failed: $(cat "$work/second.log")"
cat "$work/second.log"
grep -q "using the service already answering at http://127.0.0.1:$port/" "$work/second.log" ||
    fail "the running service was not reported as used"
left=$(processes_naming "$work/data")
[[ -z "$left" ]] || fail "a second service was started: $left"
kill "$owner"
wait "$owner" 2>/dev/null || true
reply=$(latest "$port") || fail "the running service was stopped"
[[ "$reply" == "HTTP/1.1 200"* ]] || fail "unexpected reply: $reply"
kill -TERM "$own"
wait "$own" || fail "the test's own service did not stop cleanly"
echo "PASS"
