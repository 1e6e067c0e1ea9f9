# Sourced by run.sh and test.sh: installs what a fresh Debian 12 machine lacks.
LODRA_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-wayland libuemf-dev
  libgtest-dev libbenchmark-dev
  fonts-liberation2 fonts-ipafont-gothic
  libx11-dev xvfb xdotool xclip imagemagick emf2svg librsvg2-bin
  weston xwayland
  libreoffice-draw python3-uno
  desktop-file-utils dpkg-dev libglib2.0-bin openbox x11-utils
  clang libclang-rt-14-dev
)

lodra_missing_packages() {
  local p
  for p in "${LODRA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

lodra_install_deps() {
  local missing
  missing=$(lodra_missing_packages | tr '\n' ' ')
  [ -z "${missing// /}" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Lodra needs these Debian packages: $missing" >&2
    echo "Install them as root, then run this command again:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  # shellcheck disable=SC2086
  apt-get install -y -q $missing >/dev/null
}

# Parallel jobs for builds and tests; LODRA_JOBS limits them on a shared machine.
lodra_jobs() {
  echo "${LODRA_JOBS:-$(nproc)}"
}

lodra_build() {
  local dir=$1
  shift
  local gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S "$LODRA_ROOT" -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$(lodra_jobs)"
}
