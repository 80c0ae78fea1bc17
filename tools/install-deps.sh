#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Quorvane need.
# Idempotent: packages already present are not touched, so a second run is quick and quiet.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache lld
    libsqlite3-dev libicu-dev nlohmann-json3-dev libsystemd-dev libssl-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libasio-dev
    libxcb1-dev libxcb-screensaver0-dev libxcb-xtest0-dev libxcb-xkb-dev libxcb-keysyms1-dev
    libxkbcommon-dev
    xvfb x11-xkb-utils xkb-data dbus-daemon
    libcurl4-openssl-dev libsecret-1-dev libsecret-tools gnome-keyring openssl
    libcpp-httplib-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
    qt6-image-formats-plugins
    trayer openbox xdotool x11-utils imagemagick xdg-utils xcompmgr jq sqlite3
    fonts-dejavu-core fonts-materialdesignicons-webfont
    locales tzdata
    at-spi2-core
)

# One dpkg query for every package: one per package cost about 1.8 s of each start. A package
# dpkg has never heard of prints no line, so it counts as missing as well.
declare -A installed=()
while IFS=' ' read -r name status; do
    [[ "$status" == "install ok installed" ]] && installed["${name%%:*}"]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
    [[ -n "${installed[$package]:-}" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The tests check that numbers never follow the process locale, under a comma-decimal one.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
fi
