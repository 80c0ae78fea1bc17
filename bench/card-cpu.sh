#!/usr/bin/env bash
# What the moving writer card costs: for each motion style, runs Quorvane on a private Xvfb,
# signed in against the stand-in service, with the writer's own author page (and so the live
# card) on screen, and reads the app's CPU time (utime + stime) from /proc over a window (30 s
# unless given) after a settling pause. The app runs pinned to one core (5 unless given).
#
# Everything runs in a network namespace of its own: the stand-in listens at the address the
# app was built for without meeting any service another program runs on this machine.
#
# No figure is given for a page that is not the card's: before and after each window the
# script checks that the card is what moves on screen, and stops with an error otherwise.
#
# With CARD_CPU_SHOTS set to a folder, the screen is saved there as <style>.png before each
# window, to see what was measured.
#
#   bench/card-cpu.sh [build/dev/quorvane] [seconds] [core]
set -euo pipefail

binary=$(realpath "${1:-build/dev/quorvane}")
seconds=${2:-30}
core=${3:-5}
build=$(dirname "$binary")
service=${QUORVANE_SERVICE:-$build/service/quorvane-service}

if [[ -z "${CARD_CPU_NAMESPACE:-}" ]]; then
    exec unshare --net env CARD_CPU_NAMESPACE=1 bash "$0" "$binary" "$seconds" "$core"
fi
ip link set lo up

address=$(sed -n 's/^QUORVANE_API_BASE_URL:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
address=${address:-http://127.0.0.1:8787}
address=${address%/}
if [[ ! "$address" =~ ^http://127\.0\.0\.1:([0-9]+)$ ]]; then
    echo "card-cpu: the app was built for $address; only a 127.0.0.1 stand-in can serve it" >&2
    exit 2
fi
port=${BASH_REMATCH[1]}

home=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$home"
}
trap cleanup EXIT INT TERM

export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

exec 3<>"$home/display"
# -noreset: the server resets whenever its last client leaves, as it does between two starts of
# the app, and a client that connects during the reset can fail or hang.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=("$!")
# Xvfb writes its display number once it listens; one that died never will.
for _ in $(seq 100); do
    [[ -s "$home/display" ]] && break
    sleep 0.1
done
if [[ ! -s "$home/display" ]]; then
    echo "card-cpu: Xvfb did not start" >&2
    exit 1
fi
display=$(head -n 1 "$home/display")
export DISPLAY=":$display"

dbus-daemon --session --fork --print-address=4 --print-pid=5 4>"$home/bus" 5>"$home/bus-pid"
DBUS_SESSION_BUS_ADDRESS=$(cat "$home/bus")
export DBUS_SESSION_BUS_ADDRESS
pids+=("$(cat "$home/bus-pid")")

# The Secret Service holds the sign-in, unlocked with a password on standard input.
printf 'card-cpu' | gnome-keyring-daemon --foreground --components=secrets --unlock \
    >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
        grep -q 'boolean true'; then
        break
    fi
    sleep 0.1
done

"$service" --listen "127.0.0.1:$port" --db "$home/service.sqlite" >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 100); do
    curl -s -o /dev/null "$address/device" && break
    sleep 0.1
done

# A writer signed in through the device flow, with a username, so the own page has a name.
json() { curl -sf -H 'Content-Type: application/json' "$@"; }
start=$(json -X POST -d '{"client_name":"card-cpu"}' "$address/v1/auth/device/start")
device=$(jq -r .device_code <<<"$start")
code=$(jq -r .user_code <<<"$start")
curl -sf -o /dev/null --data-urlencode "user_code=$code" --data-urlencode "email=card@example.com" \
    --data-urlencode "decision=approve" "$address/device"
token=$(json -X POST -d "{\"device_code\":\"$device\"}" "$address/v1/auth/device/token" |
    jq -r .token)
username=cardbench
json -o /dev/null -X POST -H "Authorization: Bearer $token" -d "{\"username\":\"$username\"}" \
    "$address/v1/me/username"
account=$(curl -sf -H "Authorization: Bearer $token" "$address/v1/me" | jq -r .user.id)

# The token where the app looks for it at start: the Secret Service item of its schema, with
# its service and account attributes. Read back, so a keyring that did not keep it is told here.
printf '%s' "$token" | secret-tool store --label="com.quorvane.app api-token" \
    xdg:schema com.quorvane.app service com.quorvane.app account api-token
if [[ "$(secret-tool lookup service com.quorvane.app account api-token)" != "$token" ]]; then
    echo "card-cpu: the keyring did not keep the token" >&2
    exit 1
fi

# Asks the app to quit, and ends it when it has not after ten seconds (a modal window of the
# first start may hold its event loop).
stop() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# utime + stime of the app, in clock ticks.
ticks() { cut -d' ' -f14,15 "/proc/$1/stat" | awk '{print $1 + $2}'; }

# Waits up to `seconds` for `condition` (a command) to hold.
await() {
    local deadline=$((SECONDS + $1))
    shift
    while ((SECONDS < deadline)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# The hub list's Profile row inside the dashboard window, as the sidebar lays it out under the
# window's menu bar (21 pixels in Qt's style here): the brand header of 56 (the 32-pixel mark
# with 12 above and below), then group titles of 28 and hub rows of 30 in the navigation's order
# (Writing, its five hubs, Social, Profile). Measured from the window, the click follows it
# wherever the desktop puts it.
menu_bar=21
hub_rows=$((menu_bar + 56))
profile_x=60
profile_y=$((hub_rows + 2 * 28 + 5 * 30 + 30 / 2))
# Below the last row (three group titles, nine hubs) the list is empty: a pointer there shows no
# tooltip and does not touch the card, whose emblem answers the pointer.
aside_y=$((hub_rows + 3 * 28 + 9 * 30 + 40))

# The card in the window: the detail column (820 at most, 24 inside each side) right of the
# sidebar (220 and the splitter's handle), centred in the detail pane; 440 high and the footer's
# 64, through which the motion shows. Nothing else on the own page moves.
sidebar=221
geometry() {
    local key value
    window_x='' window_y='' window_width='' window_height=''
    while IFS='=' read -r key value; do
        case $key in
            X) window_x=$value ;;
            Y) window_y=$value ;;
            WIDTH) window_width=$value ;;
            HEIGHT) window_height=$value ;;
        esac
    done < <(timeout 5 xdotool getwindowgeometry --shell "$window")
    [[ -n "$window_x" && -n "$window_y" && -n "$window_width" && -n "$window_height" ]]
}

# Whether the card is what the window shows: two pictures of it a second apart differ in a box
# of the card's size, at its place, and nowhere outside it. Every motion moves (the still one
# flickers its embers in place), and another page stands still or moves elsewhere. `moved` keeps
# what changed, for the message.
card_on_screen() {
    local column card_width card_left before="$home/before.png" after="$home/after.png"
    moved=nothing
    import -window "$window" "$before" 2>/dev/null || return 1
    sleep 1
    import -window "$window" "$after" 2>/dev/null || return 1
    # The box of the pixels that differ; an unchanged picture has none (0x0).
    moved=$(convert "$before" "$after" -compose difference -composite -colorspace gray \
        -threshold 0 -format '%@' info: 2>/dev/null) || return 1
    [[ "$moved" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    local width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]} left=${BASH_REMATCH[3]}
    if ((width == 0)); then
        moved=nothing
        return 1
    fi
    column=$((window_width - sidebar < 820 ? window_width - sidebar : 820))
    card_width=$((column - 48))
    card_left=$((sidebar + (window_width - sidebar - card_width) / 2))
    # Some leeway: a scroll bar moves the column a little, and a quiet moment of the still
    # motion may leave a strip of the card unchanged.
    ((width >= card_width * 2 / 3 && height >= 440 * 2 / 3 && height <= 440 + 64)) &&
        ((left >= card_left - 12 && left + width <= card_left + card_width + 12))
}

# The first start restores the sign-in and so makes the account's own store (its folder is
# named after the account's id); a signed-out start would make only the local one.
database="$XDG_DATA_HOME/Quorvane/Accounts/$account/Quorvane.sqlite"
has_settings_table() {
    [[ -s "$database" ]] && sqlite3 "$database" \
        "SELECT 1 FROM sqlite_master WHERE name = 'user_settings';" 2>/dev/null | grep -q 1
}
taskset -c "$core" "$binary" >"$home/first.log" 2>&1 &
app=$!
if ! await 30 has_settings_table; then
    stop "$app"
    echo "card-cpu: the app did not restore the sign-in (no store for the account):" >&2
    cat "$home/first.log" >&2
    exit 1
fi
sleep 2
stop "$app"

# The settings as the app keeps them: one JSON record, written on the first change a writer
# makes (the onboarding's end, a motion picked in the card's footer). Until then there is no
# row, so it is made with the defaults; either way only these two keys change.
defaults='{"appearance":"system","automaticProjectMatching":true,"defaultSessionType":"drafting",
"diagnosticsEnabled":false,"inactivityTimeout":300,"launchAtLogin":false,
"menuBarShowsWordCount":true,"notificationsEnabled":false,"notifyOnGoals":true,
"notifyOnMilestones":true,"notifyOnStreaks":true,"onboardingCompleted":false,
"publishStatsEnabled":false,"schemaVersion":1,"selectedApplicationIDs":[],
"showSampleCommunity":false,"startTrackingAtLaunch":true,"streakCustomWords":250,
"streakThresholdKind":"anyWriting","trackingMode":"automaticFiltered","weekStart":"sunday",
"writingSchedule":[]}'
settle() {
    sqlite3 "$database" "INSERT INTO user_settings (id, json, updated_at)
        VALUES (1, json_set(json('$defaults'), '$.onboardingCompleted', json('true'),
                            '$.cardAnimation', '$1'), unixepoch())
        ON CONFLICT(id) DO UPDATE SET json = json_set(user_settings.json,
            '$.onboardingCompleted', json('true'), '$.cardAnimation', '$1'),
            updated_at = unixepoch();"
}

hz=$(getconf CLK_TCK)
printf '%-10s %8s %8s   %s\n' style "CPU s" "CPU %" "load (1 min) at the end"
for style in embers heatDraft heatHaze smoke aurora none; do
    settle "$style"
    log="$home/$style.log"
    taskset -c "$core" "$binary" >"$log" 2>&1 &
    app=$!
    if ! await 30 timeout 5 xdotool search --onlyvisible --name '^Quorvane$' >/dev/null 2>&1; then
        stop "$app"
        echo "card-cpu: $style: no window came up:" >&2
        cat "$log" >&2
        exit 1
    fi
    if grep -q "Stored settings could not be read" "$log"; then
        stop "$app"
        echo "card-cpu: $style: the app could not read the settings written here:" >&2
        cat "$log" >&2
        exit 1
    fi
    # The writer's own page (with the live card) is the sidebar's Profile section; an author
    # page opened by address shows the name as anybody sees it, without the card.
    sleep 3
    window=$(timeout 5 xdotool search --onlyvisible --name '^Quorvane$' | head -n 1) || true
    if [[ -z "$window" ]] || ! geometry; then
        stop "$app"
        echo "card-cpu: $style: the window's place could not be read" >&2
        exit 1
    fi
    if ! timeout 5 xdotool mousemove $((window_x + profile_x)) $((window_y + profile_y)) \
        click 1 mousemove $((window_x + profile_x)) $((window_y + aside_y)); then
        stop "$app"
        echo "card-cpu: $style: the display did not take the click on Profile" >&2
        exit 1
    fi
    # The profile's reply and the first frames.
    sleep 6
    if [[ -n "${CARD_CPU_SHOTS:-}" ]]; then
        mkdir -p "$CARD_CPU_SHOTS"
        import -window root "$CARD_CPU_SHOTS/$style.png" 2>/dev/null || true
    fi
    if ! card_on_screen; then
        stop "$app"
        echo "card-cpu: $style: the card is not on screen after the click on Profile" \
            "(${window_width}x${window_height} window at $window_x,$window_y; what moved" \
            "over a second: $moved), so nothing is measured; the app said:" >&2
        cat "$log" >&2
        exit 1
    fi
    before=$(ticks "$app")
    sleep "$seconds"
    after=$(ticks "$app")
    # A page that replaced the card during the window (an alert, the profile gone) would make
    # the figure another page's.
    if ! card_on_screen; then
        stop "$app"
        echo "card-cpu: $style: the card left the screen during the window (what moved over" \
            "a second: $moved), so its figure is not given; the app said:" >&2
        cat "$log" >&2
        exit 1
    fi
    stop "$app"
    awk -v a="$before" -v b="$after" -v hz="$hz" -v s="$seconds" -v style="$style" \
        -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
        cpu = (b - a) / hz
        printf "%-10s %8.2f %7.1f%%   %s\n", style, cpu, 100 * cpu / s, load
    }'
done
