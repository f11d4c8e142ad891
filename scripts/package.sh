#!/usr/bin/env bash
# Builds the Debian package vesk_<version>-1_<arch>.deb with CPack.
# Usage: scripts/package.sh [build-dir]   (default build-package)
# A fresh build-package/ is configured with Debian's hardening flags
# (dpkg-buildflags) and without tests or benchmarks; another folder (CI's
# build/, say) is packaged with the flags it was configured with, so that
# nothing is compiled twice. Prints the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-package}
"$root/scripts/install-deps.sh" package

configure=()
# bindnow and PIE besides the default fortify, stack protector and relro.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
if [ "$dir" = build-package ]; then
  configure=(-DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)")
fi
"$root/scripts/build.sh" "$dir" ${configure[@]+"${configure[@]}"} --target vesk vesk-sim vesk_compressed_docs
# Only the install rules' files go in, whatever else the folder has built.
(cd "$root/$dir" && cpack -G DEB -B "$root/$dir/package" >/dev/null)
deb=$(ls -t "$root/$dir"/package/vesk_*.deb | head -1)
echo "$deb"
