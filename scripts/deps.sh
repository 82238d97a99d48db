#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
#   scripts/deps.sh [--server]   --server: also the PostgreSQL server the tests start a cluster of
set -euo pipefail
PKGS=(cmake g++ ninja-build pkg-config ccache qt6-base-dev libqt6sql6-sqlite libsqlite3-dev
      qt6-charts-dev libxlsxwriter-dev libarchive-dev fonts-noto-core fonts-dejavu-core
      libgtest-dev libgmock-dev libbenchmark-dev poppler-utils fontconfig qt6-translations-l10n
      libpq-dev)
# Only the tests run a database server; the program needs just the client library.
[ "${1:-}" = "--server" ] && PKGS+=(postgresql postgresql-contrib)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
# Persian text renders as boxes without a font that covers it.
if [ -z "$(fc-list :lang=fa 2>/dev/null)" ]; then
  echo "no Persian font installed (fc-list :lang=fa is empty)" >&2
  exit 1
fi
