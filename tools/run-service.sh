#!/usr/bin/env bash
# Makes sure Quorvane's stand-in service answers at the address the app is built to use, for as
# long as the calling program runs.
#
#   bash tools/run-service.sh [--address URL] [--owner PID] [--executable PATH]
#
# --address     the service address; by default the one the dev build was configured with
#               (QUORVANE_API_BASE_URL in build/dev/CMakeCache.txt, else http://127.0.0.1:8787).
# --owner       the process whose end stops the service; by default the caller.
# --executable  a built quorvane-service; by default the dev build's, built here first.
#
# Only a loopback http address can be the stand-in's: any other is left alone. When something
# already answers there it is used as it is. Otherwise the service is started with its data in
# the user's data folder ($XDG_DATA_HOME/quorvane-service, so accounts survive restarts); once
# it answers, this script returns, and a watcher stops the service when the owner has ended.
set -euo pipefail
cd "$(dirname "$0")/.."
script="$PWD/tools/run-service.sh"

say() { echo "run-service: $*" >&2; }

# The watcher, in a session of its own so a Ctrl+C meant for the owner never reaches it or the
# service: the service stops when the owner has ended, not before. The first line it writes
# to standard output is the address the service answers at; it writes nothing when the
# service fails to start.
if [[ "${1:-}" == "--watch" ]]; then
    owner=$2 executable=$3 listen=$4 database=$5
    announce() {
        local line announced=false
        while IFS= read -r line; do
            printf '%s\n' "$line" >&2
            if ! $announced && [[ "$line" == *"listening on "* ]]; then
                printf '%s\n' "${line##*listening on }"
                exec >&2
                announced=true
            fi
        done
    }
    # The reader of its messages is made first, while standard output is still the caller's.
    "$executable" --listen "$listen" --db "$database" 2> >(announce) >&2 </dev/null &
    service=$!
    exec >&2
    tail --pid="$owner" --sleep-interval=0.2 -f /dev/null </dev/null >/dev/null 2>&1 &
    watcher=$!
    # Either the owner has ended, or the service has (a start that failed, or a signal).
    wait -n "$service" "$watcher" || true
    kill -TERM "$service" 2>/dev/null || true
    wait "$service" 2>/dev/null || true
    kill "$watcher" 2>/dev/null || true
    wait 2>/dev/null || true
    exit 0
fi

address="" owner=$PPID executable=""
while (($#)); do
    case "$1" in
    --address | --owner | --executable)
        if (($# < 2)); then
            say "$1 wants a value"
            exit 2
        fi
        case "$1" in
        --address) address=$2 ;;
        --owner) owner=$2 ;;
        --executable) executable=$2 ;;
        esac
        shift 2
        ;;
    *)
        say "unknown option $1"
        exit 2
        ;;
    esac
done

if [[ -z "$address" ]]; then
    cache=build/dev/CMakeCache.txt
    if [[ -f "$cache" ]]; then
        address=$(sed -n 's/^QUORVANE_API_BASE_URL:[A-Z]*=//p' "$cache")
    fi
    address=${address:-http://127.0.0.1:8787}
fi
if [[ ! "$owner" =~ ^[0-9]+$ ]] || ! kill -0 "$owner" 2>/dev/null; then
    say "no running owner process $owner"
    exit 2
fi

# The stand-in listens on this machine only; an address elsewhere is a real service.
if [[ ! "$address" =~ ^http://(127\.0\.0\.1|localhost|\[::1\])(:([0-9]{1,5}))?/?$ ]]; then
    say "the app uses the service at $address; the stand-in is not started"
    exit 0
fi
host=${BASH_REMATCH[1]}
port=$((10#${BASH_REMATCH[3]:-80}))
if ((port < 1 || port > 65535)); then
    say "no such port in $address"
    exit 2
fi
probe_host=${host#[}
probe_host=${probe_host%]}

# Anything that takes a connection there is taken for the service: a second one could not
# listen on the same port anyway.
if timeout 5 bash -c "exec 3<>/dev/tcp/$probe_host/$port" 2>/dev/null; then
    say "using the service already answering at $address"
    exit 0
fi

if [[ -z "$executable" ]]; then
    if [[ ! -f build/dev/build.ninja ]]; then
        cmake --preset dev >/dev/null
    fi
    cmake --build --preset dev --target quorvane-service
    executable="$PWD/build/dev/service/quorvane-service"
fi
if [[ ! -x "$executable" ]]; then
    say "no quorvane-service executable at $executable"
    exit 1
fi

# Where the service keeps its data by default, named here so a caller sees it.
data_home=${XDG_DATA_HOME:-}
[[ "$data_home" == /* ]] || data_home="$HOME/.local/share"
data="$data_home/quorvane-service"
mkdir -p "$data"
chmod 0700 "$data"

exec {started}< <(setsid bash "$script" --watch "$owner" "$executable" "$host:$port" \
    "$data/service.sqlite" </dev/null)
if ! IFS= read -r -t 60 -u "$started" answering; then
    say "quorvane-service did not start at $address (its messages are above)"
    exit 1
fi
exec {started}<&-
say "started quorvane-service at $answering, data in $data; it stops when process $owner ends"
