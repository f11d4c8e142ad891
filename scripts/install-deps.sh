#!/usr/bin/env bash
# Installs the Debian packages that a task of Vesk needs, when missing.
# Usage: scripts/install-deps.sh [run|test|screenshot|fuzz|package|bench]...   (default: run)
#   run         build and run the program and the simulated instrument
#   test        run, plus the test and benchmark libraries and the locales
#               that the tests switch to (de_DE, fr_FR)
#   screenshot  run, plus a virtual display and the tools that picture it
#   fuzz        run, plus clang and its libFuzzer runtime
#   package     run, plus what builds the Debian package (dpkg-shlibdeps) and
#               the checkers a distribution runs on it: lintian, appstreamcli,
#               desktop-file-validate, mandoc, systemd-analyze
#   bench       test, plus gnuplot and matplotlib to draw beside --plot, and
#               pandas to compute beside --stats and --export
# Names are real package names, so that dpkg reports them as installed and a
# complete machine asks for nothing (no apt-get update, no password).
set -euo pipefail

run=(build-essential cmake pkg-config qt6-base-dev qt6-serialport-dev libx11-dev fonts-liberation fonts-dejavu-core)
test=(libgtest-dev libgmock-dev libbenchmark-dev locales-all)
screenshot=(xvfb xauth x11-apps x11-utils xdotool imagemagick openbox) # openbox: title bars
fuzz=(clang libclang-rt-dev) # libFuzzer: its runtime is only recommended by clang
package=(dpkg-dev file lintian appstream desktop-file-utils mandoc systemd)
bench=(gnuplot-nox python3-matplotlib python3-pandas) # pandas: beside --stats and --export

packages=("${run[@]}")
for task in "${@:-run}"; do
  case $task in
    run) ;;
    test) packages+=("${test[@]}") ;;
    screenshot) packages+=("${screenshot[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    package) packages+=("${package[@]}") ;;
    bench) packages+=("${test[@]}" "${bench[@]}") ;;
    *) echo "install-deps.sh: unknown task '$task' (run, test, screenshot, fuzz, package or bench)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
