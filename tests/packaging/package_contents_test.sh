#!/bin/sh
# Builds the Debian package from a build folder, unpacks it into a temporary root with
# dpkg-deb -x and checks what it installs. Exits 77 (skipped) without cpack or dpkg-deb.
# Usage: package_contents_test.sh BUILD_DIR   (plenora and plenora-server built there)
set -eu
build_dir=$1
for tool in cpack dpkg-deb; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not build the package (are plenora and plenora-server built?)"
  exit 1
fi
set -- "$work"/out/*.deb
[ "$#" -eq 1 ] && [ -f "$1" ] || { echo "FAIL: expected one .deb, found: $*"; exit 1; }
deb=$1
root="$work/root"
dpkg-deb -x "$deb" "$root"

# Exactly these files, nothing else (no tests, benchmarks or libraries of the build).
expected="usr/bin/plenora
usr/bin/plenora-server
usr/lib/systemd/user/plenora-server.service
usr/share/applications/plenora.desktop
usr/share/doc/plenora/changelog.gz
usr/share/doc/plenora/copyright
usr/share/man/man1/plenora-server.1.gz
usr/share/man/man1/plenora.1.gz"
for size in 16 22 24 32 48 64 128 256 512; do
  expected="$expected
usr/share/icons/hicolor/${size}x${size}/apps/plenora.png"
done
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
expected=$(printf '%s\n' "$expected" | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "files differ from the expected list:
$(printf '%s\n' "$expected" >"$work/expected"; printf '%s\n' "$actual" | diff "$work/expected" - || true)"

for program in plenora plenora-server; do
  [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is not executable"
done
"$root/usr/bin/plenora-server" --help >/dev/null 2>&1 || fail "the packaged plenora-server --help fails"

desktop="$root/usr/share/applications/plenora.desktop"
if [ -f "$desktop" ]; then
  for line in "Type=Application" "Name=Plenora" "Exec=plenora" "Icon=plenora" "Terminal=false"; do
    grep -qx "$line" "$desktop" || fail "the desktop entry lacks $line"
  done
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
  fi
fi

# Each icon is a PNG of its folder's size (width and height are bytes 16 to 23).
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/plenora.png"
  [ -f "$icon" ] || continue
  header=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
  [ "$header" = "89504e470d0a1a0a" ] || fail "$icon is not a PNG"
  dimensions=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$dimensions" = "${size}x${size}" ] || fail "$icon is $dimensions"
done

unit="$root/usr/lib/systemd/user/plenora-server.service"
if [ -f "$unit" ]; then
  grep -q '^ExecStart=/usr/bin/plenora-server ' "$unit" || fail "the unit does not start /usr/bin/plenora-server"
  grep -qx 'WantedBy=default.target' "$unit" || fail "the unit is not wanted by the user session"
fi

[ "$(dpkg-deb -f "$deb" Package)" = plenora ] || fail "the package is not named plenora"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6quick6 libsodium23 libsqlite3-0 qml6-module-qtquick-controls; do
  printf '%s' "$depends" | grep -q "$dependency" || fail "Depends lacks $dependency: $depends"
done

# The licence, and manual pages that man can read.
copyright="$root/usr/share/doc/plenora/copyright"
[ -f "$copyright" ] && { grep -qx 'License: GPL-3.0-or-later' "$copyright" || fail "the copyright file does not name GPL-3.0-or-later"; }
for page in plenora plenora-server; do
  manual="$root/usr/share/man/man1/$page.1.gz"
  [ -f "$manual" ] || continue
  gzip -dc "$manual" | grep -q "^\.SH NAME" || fail "$page.1.gz is no manual page"
  if command -v man >/dev/null 2>&1; then
    warnings=$(gzip -dc "$manual" | MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "man warns about $page.1: $warnings"
  fi
done

# Debian's own checker: no error and no warning.
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$deb" >"$work/lintian.log" 2>&1 \
    || fail "lintian reports:
$(cat "$work/lintian.log")"
else
  echo "lintian is not installed: the package is not checked by it"
fi

[ "$failures" -eq 0 ] || exit 1
echo "package contents as expected: $(basename "$deb")"
