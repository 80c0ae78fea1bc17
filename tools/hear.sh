#!/usr/bin/env bash
# Hears the dashboard window as Orca speaks it. Runs the signed-in window (the interface tests'
# generated history) in a private desktop of its own: Xvfb at 1366x768 with openbox, a private
# session bus, the AT-SPI bus with accessibility on, speech-dispatcher with no sound card and
# Orca. Then presses the keys given, one by one, and prints what Orca said after each.
#
#   bash tools/hear.sh [--section NAME | --sheet NAME | --onboarding | --welcome | --signed-in |
#                      --no-browser] [--keep] KEY...
#
#   --section NAME  the sidebar section shown first (settings, statistics, sessions, projects,
#                   ...; its identifier); the first one by default
#   --sheet NAME    a sheet open over its section, its first field focused: manual-entry,
#                   session-detail (the first session's) or new-goal
#   --onboarding    a fresh account's window with the onboarding over it, on its first step
#   --welcome       the signed-out window (the welcome screen); Sign in gets the code BCDF-GHJK
#   --signed-in     a signed-in account's window on its account page, to sign out from
#   --no-browser    the welcome screen on a desktop whose browser does not start: Sign in
#                   shows the code with the address to open by hand
#   --keep          keeps the session's folder (Orca's whole log, the window's output)
#   KEY             an xdotool key name: Tab, shift+Tab, Down, Return, space, Escape, ...
#
# Prints "[start] ..." for what Orca says as the window comes up, then "[KEY] ..." for each
# utterance a key caused, in order. Needs the dev build's app_tests.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tests=${QUORVANE_APP_TESTS:-$root/build/dev/tests/app_tests}
section=""
sheet=""
window_test='AccessibilityBusWindow.DISABLED_*'
keep=0
keys=()
while (($#)); do
    case "$1" in
        --section) section=${2:?--section needs a name}; shift 2 ;;
        --section=*) section=${1#--section=}; shift ;;
        --onboarding) window_test='OnboardingBusWindow.DISABLED_*'; shift ;;
        --welcome) window_test='WelcomeBusWindow.DISABLED_*'; section=signed-out; shift ;;
        --signed-in) window_test='WelcomeBusWindow.DISABLED_*'; section=signed-in; shift ;;
        --no-browser) window_test='WelcomeBusWindow.DISABLED_*'; section=no-browser; shift ;;
        --sheet) sheet=${2:?--sheet needs a name}; shift 2 ;;
        --sheet=*) sheet=${1#--sheet=}; shift ;;
        --keep) keep=1; shift ;;
        -h|--help) sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) keys+=("$1"); shift ;;
    esac
done

case "$sheet" in
    "") ;;
    manual-entry|session-detail) section=${section:-sessions} ;;
    new-goal) section=${section:-goals} ;;
    *) echo "hear.sh: unknown sheet $sheet" >&2; exit 2 ;;
esac

if [[ ! -x "$tests" ]]; then
    echo "hear.sh: $tests is missing; build it first (cmake --build --preset dev --target app_tests)" >&2
    exit 2
fi

# --- What it needs, installed when missing ---
packages=(orca speech-dispatcher at-spi2-core python3-pyatspi xdotool xvfb openbox dbus-daemon
    x11-utils)
declare -A installed=()
while IFS=' ' read -r name status; do
    [[ "$status" == "install ok installed" ]] && installed["${name%%:*}"]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
    [[ -n "${installed[$package]:-}" ]] || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "hear.sh: installing ${missing[*]}" >&2
    sudo=()
    ((EUID == 0)) || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# --- The private session ---
session=$(mktemp -d /tmp/quorvane-hear.XXXXXX)
pids=()
window=""
finish() {
    touch "$session/done"
    # The window ends by itself once told (and removes its fixture's files); the rest, newest
    # first, by their ids.
    for _ in $(seq 100); do
        [[ -n "$window" ]] && kill -0 "$window" 2>/dev/null || break
        sleep 0.05
    done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -TERM "${pids[i]}" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL "$pid" 2>/dev/null || true
    done
    if ((keep)); then
        echo "hear.sh: session kept in $session" >&2
    else
        rm -rf "$session"
    fi
}
trap finish EXIT
trap 'exit 130' INT TERM

# Waits until `condition` (a command) holds, checking every 50 ms; fails after `limit` seconds.
wait_for() {
    local limit=$1 what=$2
    shift 2
    local tries=$((limit * 20))
    while ! "$@"; do
        if ((--tries <= 0)); then
            echo "hear.sh: $what did not happen within ${limit}s (see --keep)" >&2
            exit 1
        fi
        sleep 0.05
    done
}

mkdir -p "$session"/{home,config,data,cache,run,orca}
chmod 700 "$session/run"
export HOME=$session/home XDG_CONFIG_HOME=$session/config XDG_DATA_HOME=$session/data
export XDG_CACHE_HOME=$session/cache XDG_RUNTIME_DIR=$session/run
export LANG=C.UTF-8 LANGUAGE=en
unset SESSION_MANAGER XDG_SESSION_TYPE WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS

exec 5>"$session/display"
Xvfb -displayfd 5 -nolisten tcp -noreset -screen 0 1366x768x24 >"$session/xvfb.log" 2>&1 &
pids+=($!)
exec 5>&-
wait_for 10 "Xvfb's start" test -s "$session/display"
export DISPLAY=:$(head -n1 "$session/display")

openbox --sm-disable >"$session/openbox.log" 2>&1 &
pids+=($!)
wait_for 10 "openbox's start" \
    sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'

dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$session/bus"
pids+=("$(sed -n 2p "$session/bus")")
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "$session/bus")

# The AT-SPI bus, with accessibility on as a running screen reader turns it on.
/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 --screen-reader=1 \
    >"$session/at-spi.log" 2>&1 &
pids+=($!)
a11y_address() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | grep -q unix
}
wait_for 10 "the AT-SPI bus's start" a11y_address
for property in IsEnabled ScreenReaderEnabled; do
    dbus-send --session --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status "string:$property" \
        variant:boolean:true
done

# Speech without a sound card: libao's null driver, and a module that writes each utterance to
# a file instead of a voice (Orca's log is what is read; the file is a second record).
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_RUNTIME_DIR/speech-dispatcher"
echo "default_driver=null" >"$HOME/.libao"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
LogLevel 2
LogDir "$session"
AudioOutputMethod "libao"
AddModule "said" "sd_generic" "said.conf"
DefaultModule said
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/said.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $session/said.txt"
AddVoice "en" "male1" "plain"
GenericLanguage "en" "en" "utf-8"
EOF
export SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
speech-dispatcher -s -t 0 -C "$XDG_CONFIG_HOME/speech-dispatcher" \
    -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" >"$session/speechd.out" 2>&1 &
pids+=($!)
wait_for 10 "speech-dispatcher's start" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"

# Orca as /usr/bin/orca starts it, but with its debug file line-buffered (it is read while
# written; Orca's own file fills its buffer only every few kilobytes) and without the check
# that refuses a second Orca of the same user: other sessions of this script may run beside.
log=$session/orca.log
/usr/bin/python3 - "$log" "$session/orca" >"$session/orca.out" 2>&1 <<'EOF' &
import sys
sys.prefix = "/usr"
import pyatspi  # noqa: F401 (loaded first, as /usr/bin/orca does)
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
from orca import orca
manager = orca.getSettingsManager()
manager.activate(sys.argv[2], {"enableBraille": False, "enableBrailleMonitor": False})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
EOF
orca=$!
pids+=("$orca")
# Whether `file` says `pattern` yet; ends the script with `output` when process `pid`, named
# `what`, ended before it did.
says_or_gone() {
    local pid=$1 file=$2 pattern=$3 output=$4 what=$5
    grep -qs "$pattern" "$file" && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
        cat "$output" >&2
        echo "hear.sh: $what ended before it started" >&2
        exit 1
    fi
    return 1
}
wait_for 30 "Orca's start" \
    says_or_gone "$orca" "$log" "SPEECH OUTPUT: 'Screen reader on" "$session/orca.out" Orca

# --- The window ---
seen=$(wc -l <"$log")
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QUORVANE_BUS_SECTION=$section \
    QUORVANE_BUS_SHEET=$sheet \
    QUORVANE_BUS_UNTIL=$session/done ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} \
    "$tests" --gtest_also_run_disabled_tests \
    --gtest_filter="$window_test" >"$session/window.out" 2>&1 &
window=$!
pids+=("$window")
wait_for 120 "the window's start" says_or_gone "$window" "$session/window.out" "window shown" \
    "$session/window.out" "the window"

# Orca has the app once it speaks of its window; the start has been said once the log then
# stays still for a moment.
wait_for 20 "Orca's hearing the window" \
    sh -c "tail -n +$((seen + 1)) '$log' | grep -q \"SPEECH OUTPUT\""

# Waits until Orca's log stays still for 0.6 s (at most 5 s), then prints the utterances
# written since line `from`, each after `label`.
heard_since() {
    local from=$1 label=$2 size=-1 still=0
    for _ in $(seq 100); do
        local now
        now=$(stat -c %s "$log")
        if ((now == size)); then
            ((++still >= 12)) && break
        else
            still=0
            size=$now
        fi
        sleep 0.05
    done
    # "... - SPEECH OUTPUT: 'words' voice=uppercase{'family': ...}": the words, whatever quotes
    # they hold, end at the quote before the voice.
    tail -n +$((from + 1)) "$log" |
        LABEL=$label perl -ne \
            'print "[$ENV{LABEL}] $1\n" if /SPEECH OUTPUT: \x27(.*?)\x27(?: voice=\S*?)?(?:\{.*\}|\S*)\s*$/ && $1 ne ""'
}

heard_since "$seen" start
for key in "${keys[@]}"; do
    from=$(wc -l <"$log")
    xdotool key --clearmodifiers "$key"
    heard_since "$from" "$key"
done
