#!/usr/bin/env bash
# Installs the Debian packages Plenora needs to build, run and test.
# Only packages that are missing are installed; nothing is downloaded from elsewhere.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-declarative-dev qt6-tools-dev qt6-l10n-tools libgl1-mesa-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates
  qml6-module-qtquick-dialogs qml6-module-qtqml-workerscript qml6-module-qttest
  qml6-module-qt-labs-platform qml6-module-qtqml qml6-module-qtqml-models
  nlohmann-json3-dev libsqlite3-dev sqlite3 qtkeychain-qt6-dev libsodium-dev
  libcpp-httplib-dev libssl-dev zlib1g-dev libbenchmark-dev
  # plenora-server's HTTP layer (Boost.Beast and Boost.Asio, header-only)
  libboost1.81-dev
  # plenora-server's PostgreSQL store; the server tests run on a throwaway cluster too
  libpq-dev postgresql
  # load benchmark of plenora-server (bench/server_load.sh), two instances behind haproxy
  wrk curl haproxy
  # icon sizes of the package (packaging/CMakeLists.txt); the package test's checkers
  netpbm lintian man-db
  fonts-dejavu-core fonts-roboto
  # flags of the language choices
  fonts-noto-color-emoji
  xvfb xauth
  # Qt Quick's own file dialog; a private Secret Service for the credential-store test
  qml6-module-qt-labs-folderlistmodel dbus gnome-keyring
  # Qt's own texts (file chooser, standard dialogs) in the interface language
  qt6-translations-l10n
  # Qt Quick's item accessibility, which the masked text inputs extend
  qt6-declarative-private-dev
  # Qt's SVG renderer, for the test that compares the app's icons with it (the app does not link it)
  qt6-svg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
