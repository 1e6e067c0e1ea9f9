# shellcheck shell=bash
# Sourced by run.sh and test.sh: the Debian 12 packages each needs and their installation.

# Building and running the program.
LODRA_RUN_PACKAGES=(
  cmake ninja-build g++
  qt6-base-dev qt6-svg-dev qt6-wayland qt6-l10n-tools libuemf-dev
  fonts-liberation2 fonts-ipafont-gothic
  # Debian's hardening flags (dpkg-buildflags) and the bitmap icons (rsvg-convert).
  dpkg-dev librsvg2-bin
)
# The tests, benchmarks, sanitizer and fuzzer builds and the package checks on top.
# shellcheck disable=SC2034  # used by the scripts that source this file
LODRA_TEST_PACKAGES=(
  "${LODRA_RUN_PACKAGES[@]}"
  libgtest-dev libbenchmark-dev libgmp-dev
  libx11-dev libxdamage-dev xvfb xdotool xclip imagemagick emf2svg poppler-utils python3
  at-spi2-core python3-pyatspi dbus-daemon qt6-translations-l10n
  weston xwayland
  libreoffice-draw python3-uno
  desktop-file-utils libglib2.0-bin openbox x11-utils
  lintian appstream devscripts
  clang libclang-rt-14-dev
  g++-aarch64-linux-gnu qemu-user
)

lodra_missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# Installs the given packages where missing. As another user than root it prints the line
# that installs them and stops.
lodra_install_deps() {
  local missing
  missing=$(lodra_missing_packages "$@" | tr '\n' ' ')
  missing=${missing% }
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Lodra needs these Debian packages: $missing" >&2
    echo "Install them as root, then run this command again:" >&2
    if command -v sudo >/dev/null; then
      echo "  sudo apt-get install -y $missing" >&2
    else
      echo "  su -c 'apt-get install -y $missing'" >&2
    fi
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  # shellcheck disable=SC2086
  apt-get install -y -q $missing >/dev/null
}

# Run as root (with sudo or su) on a checkout that belongs to someone else, the script
# starts again as that owner once the packages are installed, so that nothing it builds
# belongs to root.
lodra_as_owner() {
  local owner
  owner=$(stat -c %U "$LODRA_ROOT")
  if [ "$(id -u)" -eq 0 ] && [ "$owner" != root ]; then
    echo "Building as $owner, who owns $LODRA_ROOT"
    exec runuser -u "$owner" -- "$@"
  fi
}

# Parallel jobs for builds and tests; LODRA_JOBS limits them on a shared machine.
lodra_jobs() {
  echo "${LODRA_JOBS:-$(nproc)}"
}

lodra_build() {
  local dir=$1
  shift
  if [ -e "$dir" ] && [ ! -w "$dir" ]; then
    echo "$dir belongs to $(stat -c %U "$dir"), not to $(id -un): remove it first" >&2
    exit 1
  fi
  local gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S "$LODRA_ROOT" -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$(lodra_jobs)"
}
