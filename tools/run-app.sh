#!/usr/bin/env bash
# Installs what is missing, builds Quorvane, registers its desktop entry and starts it, with the
# stand-in service beside it where the app is built to use that (tools/run-service.sh).
# Without a display it brings its own: Xvfb, a window manager (openbox) and a tray (trayer),
# and a session bus when there is none; all of them end with the application. What those
# helpers print goes to a log file, so the terminal shows what started, where the logs are and
# real errors. Ctrl+C ends the application cleanly. Arguments are passed on to it (for example
# --autostart).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

preset=dev
if [[ ! -f "build/$preset/build.ninja" ]]; then
    cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" --target quorvane quorvane-desktop-file
executable="$PWD/build/$preset/quorvane"
if [[ ! -x "$executable" ]]; then
    echo "run-app: the build made no quorvane executable" >&2
    exit 1
fi

# The desktop entry and its icon, so launchers, a second launch and "quorvane:" links find the
# application. The entry is written by the project's own writer, which quotes the path as an
# Exec line needs; written beside and renamed, so a launcher never reads half a file.
data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
applications="$data_home/applications"
icons="$data_home/icons/hicolor/scalable/apps"
mkdir -p "$applications" "$icons"
cp -f LexmoorApp/packaging/quorvane.svg "$icons/quorvane.svg"
entry=$(mktemp "$applications/.quorvane.desktop.XXXXXX")
if ! "$PWD/build/$preset/quorvane-desktop-file" "$executable" >"$entry"; then
    rm -f "$entry"
    exit 1
fi
chmod 0644 "$entry"
mv -f "$entry" "$applications/quorvane.desktop"
xdg-mime default quorvane.desktop x-scheme-handler/quorvane
if command -v update-desktop-database >/dev/null; then
    update-desktop-database "$applications" >/dev/null 2>&1 || true
fi

# The stand-in service, when the app is built for the one on this machine and none runs yet;
# it stops once this script has ended. Tracking needs no service, so the app starts anyway.
if ! bash tools/run-service.sh; then
    echo "run-app: the stand-in service did not start; signing in will not work" >&2
fi

# The helpers' own messages (the X server's, the window manager's, the tray's, the bus's and
# the services the bus starts, such as the keyring): kept, but out of the terminal.
helpers_log="$PWD/build/$preset/run-app-helpers.log"
: >"$helpers_log"

# Desktop sessions provide a private runtime folder; a bare one (a container, ssh) may not,
# and the application keeps its single-instance socket there. The same folder every run, so a
# second launch finds the first; used only while it is a folder of this user's alone.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    runtime="${TMPDIR:-/tmp}/quorvane-runtime-$(id -u)"
    if ! mkdir -m 0700 "$runtime" 2>/dev/null &&
        { [[ -L "$runtime" || ! -d "$runtime" || ! -O "$runtime" ]] ||
            [[ "$(stat -c %a "$runtime")" != 700 ]]; }; then
        echo "run-app: $runtime is not a private folder of yours; set XDG_RUNTIME_DIR to one" >&2
        exit 1
    fi
    export XDG_RUNTIME_DIR="$runtime"
fi

helpers=()
workspace=$(mktemp -d)
cleanup() {
    local pid
    for pid in "${helpers[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${helpers[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$workspace"
}
trap cleanup EXIT

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    # Xvfb picks a free display and writes its number to the descriptor it is given; the
    # screen holds the dashboard with its frame, menu and status bar.
    mkfifo "$workspace/display"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$workspace/display" \
        >>"$helpers_log" 2>&1 &
    helpers+=("$!")
    if ! read -r number <"$workspace/display"; then
        echo "run-app: Xvfb did not start; its messages are in $helpers_log" >&2
        exit 1
    fi
    export DISPLAY=":$number"
    openbox >>"$helpers_log" 2>&1 &
    helpers+=("$!")
    trayer --edge bottom --align right --widthtype request --height 24 >>"$helpers_log" 2>&1 &
    helpers+=("$!")
    echo "run-app: started a display of its own, $DISPLAY (Xvfb, openbox, trayer)"
fi

if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
    {
        read -r address
        read -r pid
    } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>>"$helpers_log")
    export DBUS_SESSION_BUS_ADDRESS="$address"
    helpers+=("$pid")
    echo "run-app: started a session bus of its own"
fi

echo "run-app: the helpers' messages go to $helpers_log"
if [[ -w /run/systemd/journal/socket ]]; then
    echo "run-app: Quorvane logs to the journal: journalctl -t quorvane -f"
else
    echo "run-app: Quorvane logs to this terminal (no journal here)"
fi
echo "run-app: starting Quorvane; Ctrl+C ends it"

# In the foreground, so Ctrl+C reaches the application (background jobs of a script ignore
# it); the helpers are ended once it has finished its shutdown.
status=0
"$executable" "$@" || status=$?
exit "$status"
