#!/usr/bin/env bash
# scripts/run.sh and scripts/test.sh run by a user other than root on a machine that lacks
# packages: each names the exact line that installs what it needs (with sudo where sudo
# exists, su -c otherwise) and stops before building. dpkg-query and id are stand-ins.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0

run_pkgs="cmake ninja-build g++ qt6-base-dev qt6-svg-dev qt6-wayland qt6-l10n-tools libuemf-dev fonts-liberation2 fonts-ipafont-gothic dpkg-dev librsvg2-bin"

# bin_dir NAME SUDO INSTALLED: a PATH with the tools the scripts use before they build, a
# dpkg-query that knows only the INSTALLED packages, an id of user 1000, and sudo if SUDO.
bin_dir() {
  local dir=$tmp/$1 t
  mkdir -p "$dir"
  for t in dirname grep tr cat stat; do ln -sf "$(command -v "$t")" "$dir/$t"; done
  printf '#!%s\ncase "$1" in -u) echo 1000 ;; -un) echo lodratest ;; *) exit 1 ;; esac\n' \
    "$(command -v bash)" >"$dir/id"
  printf '#!%s\nfor p in %s; do [ "${@: -1}" = "$p" ] && { echo -n "install ok installed"; exit 0; }; done\nexit 1\n' \
    "$(command -v bash)" "$3" >"$dir/dpkg-query"
  [ "$2" = yes ] && printf '#!%s\nexit 1\n' "$(command -v bash)" >"$dir/sudo"
  chmod +x "$dir"/*
  echo "$dir"
}

# script | sudo | installed | the line it must print
cases=(
  "run.sh|yes||  sudo apt-get install -y $run_pkgs"
  "run.sh|no||  su -c 'apt-get install -y $run_pkgs'"
  "run.sh|yes|cmake ninja-build g++ qt6-base-dev qt6-svg-dev qt6-l10n-tools libuemf-dev fonts-liberation2 fonts-ipafont-gothic dpkg-dev librsvg2-bin|  sudo apt-get install -y qt6-wayland"
  "run.sh|yes|cmake ninja-build g++ qt6-base-dev qt6-svg-dev qt6-wayland qt6-l10n-tools libuemf-dev fonts-liberation2 fonts-ipafont-gothic|  sudo apt-get install -y dpkg-dev librsvg2-bin"
  "test.sh|yes|$run_pkgs|  sudo apt-get install -y libgtest-dev libbenchmark-dev libgmp-dev libx11-dev libxdamage-dev xvfb xdotool xclip imagemagick emf2svg poppler-utils python3 at-spi2-core python3-pyatspi dbus-daemon qt6-translations-l10n weston xwayland libreoffice-draw python3-uno desktop-file-utils libglib2.0-bin openbox x11-utils lintian appstream devscripts clang libclang-rt-14-dev g++-aarch64-linux-gnu qemu-user"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r script sudo installed want <<<"$c"
  n=$((n + 1))
  bin=$(bin_dir "case$n" "$sudo" "$installed")
  rc=0
  out=$(env -i PATH="$bin" HOME="$tmp" "$(command -v bash)" "$root/scripts/$script" 2>&1 >/dev/null) || rc=$?
  line=$(grep '^  ' <<<"$out" || true)
  if [ "$rc" -ne 0 ] && [ "$line" = "$want" ]; then
    echo "ok: $script (sudo: $sudo, ${installed:-nothing} installed) prints: $line"
  else
    echo "FAIL: $script (sudo: $sudo, ${installed:-nothing} installed) exit $rc, printed:"
    echo "$out"
    echo "wanted: $want"
    fails=$((fails + 1))
  fi
done
if [ "$fails" -ne 0 ]; then echo "$fails checks failed"; exit 1; fi
echo "all checks passed"
