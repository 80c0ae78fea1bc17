#!/bin/sh
# What Quorvane costs while idle in the tray: runs `quorvane --autostart` on a private Xvfb with
# trayer and a private session bus, no session open, and reads its CPU time and context switches
# from /proc over a window (60 s unless given), after a settling pause.
#
#   bench/idle-cpu.sh [build/dev/quorvane] [seconds]
set -eu

binary=${1:-build/dev/quorvane}
seconds=${2:-60}
home=$(mktemp -d)
app=; tray=; xvfb=; bus=
trap 'kill $app $tray $bus $xvfb 2>/dev/null || true; rm -rf "$home"' EXIT INT TERM

exec 3<>"$home/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
# Xvfb writes its display number once it listens; one that died never will.
tries=0
while [ ! -s "$home/display" ] && [ "$tries" -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
if [ ! -s "$home/display" ]; then
    echo "idle-cpu: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$home/display")"

export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
dbus-daemon --session --fork --print-address=4 --print-pid=5 4>"$home/bus" 5>"$home/bus-pid"
DBUS_SESSION_BUS_ADDRESS=$(cat "$home/bus")
export DBUS_SESSION_BUS_ADDRESS
bus=$(cat "$home/bus-pid")

trayer >/dev/null 2>&1 &
tray=$!
"$binary" --autostart >/dev/null 2>&1 &
app=$!
sleep 5

# utime + stime (fields 14 and 15 of stat, in clock ticks) and the switch counts of status.
sample() {
    cut -d' ' -f14,15 "/proc/$app/stat"
    grep -E '^(voluntary|nonvoluntary)_ctxt_switches' "/proc/$app/status" | awk '{print $2}'
}
before=$(sample | tr '\n' ' ')
sleep "$seconds"
after=$(sample | tr '\n' ' ')
ticks=$(getconf CLK_TCK)
echo "$before $after" | awk -v ticks="$ticks" -v seconds="$seconds" '{
    cpu = (($5 + $6) - ($1 + $2)) / ticks
    printf "over %d s idle: CPU %.2f s (%.2f%%), context switches %d voluntary, %d not\n",
        seconds, cpu, 100 * cpu / seconds, $7 - $3, $8 - $4
}'
