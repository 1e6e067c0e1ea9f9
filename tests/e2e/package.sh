#!/usr/bin/env bash
# The Debian package made by cpack from the build directory: its control fields, that it
# declares the runtime packages (the fonts and plugins by name, and the package of every
# library the program links), its files, what lintian says of it, its AppStream metadata
# and the hardening of its program. Only in CI as root, and only when lodra is not
# installed already, it is installed with apt-get, started from its desktop entry on a
# real X server, and removed again, also when a check fails.
set -euo pipefail
dir=$(dirname "$0")
. "$dir/xsession.sh"
build=$1
xclose=$2
for tool in cpack dpkg-deb dpkg-shlibdeps objdump lintian appstreamcli hardening-check; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
# package DIR: the package as the build directory makes it, into DIR; its path is printed.
# Without a SOURCE_DATE_EPOCH of the caller's, as a user runs cpack.
package() {
  env -u SOURCE_DATE_EPOCH cpack -G DEB --config "$build/CPackConfig.cmake" -B "$1" \
    >"$LODRA_TMP/cpack.log" 2>&1 || { cat "$LODRA_TMP/cpack.log" >&2; exit 1; }
  local debs=("$1"/lodra_*.deb)
  echo "${debs[0]}"
}
deb=$(package "$LODRA_TMP/pkg")
echo "built $(basename "$deb")"
dpkg-deb -I "$deb" control

# Made again a little later, the package is the same file: its time stamps are those of the
# last commit, not of the moment it was made.
sleep 1.1
again=$(package "$LODRA_TMP/pkg-again")
check "cmp '$deb' '$again'" "a second package from the same build is the same bytes"
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:[A-Z]*=//p' "$build/CMakeCache.txt")
if commit=$(git -C "$src" log -1 --format=%ct 2>/dev/null); then
  stamp=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -t --full-time -v -f - ./usr/bin/lodra |
    awk '{ print $4 " " $5 }')
  stamped=$(date -u -d "$stamp UTC" +%s)
  check "[ '$stamped' = '$commit' ]" \
    "its program is stamped $stamp UTC, the time of the last commit ($(date -u -d "@$commit" '+%F %T'))"
else
  echo "not checking the time stamps against the last commit: $src is no git checkout"
fi

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
check "[ '$(field Package)' = lodra ] && [ '$(field Version)' = '$version' ]" \
  "package lodra, version $version of the project"
check "[ -n '$(field Maintainer)' ] && [ -n '$(field Section)' ] && [ -n '$(field Description)' ]" \
  "it has a maintainer, a section and a description"

# Depends as bare package names.
mapfile -t depends < <(field Depends | tr ',' '\n' | sed -E 's/^ *//; s/ .*//' | sort -u)
declared() { printf '%s\n' "${depends[@]}" | grep -qx "$1"; }
missing=
for p in qt6-wayland libqt6gui6 libqt6svg6 fonts-liberation2 fonts-ipafont-gothic; do
  declared "$p" || missing+=" $p"
done
check "[ -z '$missing' ]" \
  "it depends on the Wayland and X11 plugins, the SVG icon engine and both fonts$missing"

# Every library the packaged program needs comes from a declared package.
dpkg-deb -x "$deb" "$LODRA_TMP/root"
bin=$LODRA_TMP/root/usr/bin/lodra
missing=
while read -r lib path; do
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null || echo "?:")
  owner=${owner%%:*}
  echo "needs $lib from $owner"
  declared "$owner" || missing+=" $lib($owner)"
done < <(objdump -p "$bin" | awk '/NEEDED/ { print $2 }' | while read -r lib; do
  echo "$lib $(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64|x86_64|64bit/ { print $NF; exit }')"
done)
check "[ -z '$missing' ]" "the package of every linked library is declared$missing"

expected="./usr/bin/lodra
./usr/share/applications/io.github.lodra.lodra.desktop
./usr/share/doc/lodra/changelog.gz
./usr/share/doc/lodra/copyright
./usr/share/icons/hicolor/128x128/apps/lodra.png
./usr/share/icons/hicolor/16x16/apps/lodra.png
./usr/share/icons/hicolor/24x24/apps/lodra.png
./usr/share/icons/hicolor/256x256/apps/lodra.png
./usr/share/icons/hicolor/32x32/apps/lodra.png
./usr/share/icons/hicolor/48x48/apps/lodra.png
./usr/share/icons/hicolor/64x64/apps/lodra.png
./usr/share/icons/hicolor/scalable/apps/lodra.svg
./usr/share/man/ja/man1/lodra.1.gz
./usr/share/man/man1/lodra.1.gz
./usr/share/metainfo/io.github.lodra.lodra.metainfo.xml"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
check "[ \"\$files\" = \"\$expected\" ]" \
  "it holds the program, its desktop entry, metadata, manuals (English, Japanese), licence, changelog and icons"

# Every error and warning of lintian fails; its pedantic and informational tags are shown.
lintian --pedantic --display-info --tag-display-limit 0 "$deb" >"$LODRA_TMP/lintian.log" 2>&1 || true
cat "$LODRA_TMP/lintian.log"
check "! grep -qE '^[EW]: ' '$LODRA_TMP/lintian.log' && ! grep -q 'internal error' '$LODRA_TMP/lintian.log'" \
  "lintian reports no error and no warning"

check "zcat '$LODRA_TMP/root/usr/share/doc/lodra/changelog.gz' | head -n 1 | grep -qF 'lodra ($version)'" \
  "the changelog's latest entry is version $version"
metainfo=$LODRA_TMP/root/usr/share/metainfo/io.github.lodra.lodra.metainfo.xml
check "appstreamcli validate --no-net --pedantic '$metainfo'" "appstreamcli validates the metadata"
check "grep -q '<release version=\"$version\"' '$metainfo'" "the metadata's release is version $version"
check "grep -q '<launchable type=\"desktop-id\">io.github.lodra.lodra.desktop<' '$metainfo'" \
  "the metadata launches the packaged desktop entry"

# The same file that apt-get installs as /usr/bin/lodra, hardened in every optimised build
# but the sanitizer's. Debian 12's C start files carry no control-flow marks, so no program
# linked there has them. Where the compiler proved every copy safe or could not check it,
# no fortified call is left to find, so fortification is read from the compile commands of
# the build the package came from.
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
if [ "$(cache LODRA_SANITIZE)" = ON ] ||
  ! grep -qxE 'Release|RelWithDebInfo|MinSizeRel' <<<"$(cache CMAKE_BUILD_TYPE)"; then
  echo "not checking the hardening: a $(cache CMAKE_BUILD_TYPE) build, sanitizer $(cache LODRA_SANITIZE)"
else
  hardening-check "$bin" || true
  check "hardening-check --nocfprotection --nofortify '$bin' >/dev/null" \
    "the program is PIE, with a stack protector and read-only relocations bound at start-up"
  cmds=$(grep -E '"command": .* -o CMakeFiles/lodra(core)?\.dir/' "$build/compile_commands.json" || true)
  check "[ -n \"\$cmds\" ] && ! grep -v -- '-D_FORTIFY_SOURCE=2' <<<\"\$cmds\" >/dev/null &&
    ! grep -vE -- ' -O[1-3s] ' <<<\"\$cmds\" >/dev/null" \
    "every source of the program was compiled with -D_FORTIFY_SOURCE=2 and optimisation"
fi

if [ "${CI:-}" != true ] || [ "$(id -u)" -ne 0 ]; then
  echo "not installing the package: that runs only in CI (CI=true) as root"
  finish
fi
if dpkg-query -W -f='${Status}' lodra 2>/dev/null | grep -q 'install ok installed'; then
  echo "not installing the package: lodra is installed on this machine already"
  finish
fi
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=120 -y -q "$@"; }
LODRA_AT_EXIT+=("apt_get remove lodra >/dev/null 2>&1")
check "apt_get install '$deb' >'$LODRA_TMP/apt.log' 2>&1" "apt-get installs the package"
tail -n 3 "$LODRA_TMP/apt.log"
listed=$(dpkg -L lodra | sort)
check "grep -qx /usr/bin/lodra <<<'$listed' && grep -qx /usr/share/applications/io.github.lodra.lodra.desktop <<<'$listed'" \
  "dpkg -L lodra lists the program and its desktop entry"
start_xvfb 1920 1080
start_from_entry /usr/share/applications/io.github.lodra.lodra.desktop
exe=$(readlink "/proc/$LODRA_PID/exe" || true)
echo "window $WIN of process $LODRA_PID ($exe) at $X,$Y size ${W}x${H}"
check "[ '$exe' = /usr/bin/lodra ]" "the desktop entry started /usr/bin/lodra"
close_launched "$xclose"
check "apt_get remove lodra >'$LODRA_TMP/apt.log' 2>&1" "apt-get removes the package"
check "[ ! -e /usr/bin/lodra ]" "and /usr/bin/lodra is gone"
finish
