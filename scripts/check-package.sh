#!/usr/bin/env bash
# Checks a built package as a distribution would, then installs it into a
# scratch root and runs the installed programs from there. Fails at the
# first problem.
# Usage: scripts/check-package.sh build/package/vesk_<version>-1_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "$1")
max_exposure=25 # systemd-analyze's threshold in tenths: 2.5
"$root/scripts/install-deps.sh" package

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
step() { echo "check-package: $*"; }

step "lintian (no errors; warnings listed)"
lintian --fail-on error "$deb" 2> >(grep -v "running with root privileges" >&2)

dpkg -x "$deb" "$scratch/root"
usr=$scratch/root/usr
step "appstreamcli validate --pedantic"
appstreamcli validate --pedantic --no-net "$usr"/share/metainfo/*.metainfo.xml
step "desktop-file-validate (hints too: two main categories are one)"
said=$(desktop-file-validate "$usr/share/applications/vesk.desktop" 2>&1) || { echo "$said" >&2; exit 1; }
[ -z "$said" ] || { echo "$said" >&2; exit 1; }
step "mandoc -T lint"
for page in "$usr"/share/man/man1/*.1.gz; do
  mandoc -T lint -W warning "$page"
done

step "the documents the manual names are installed"
for doc in $(zcat "$usr/share/man/man1/vesk.1.gz" | grep -o '/usr/share/doc/vesk/[A-Za-z0-9._-]*' | sort -u); do
  [ -f "$scratch/root$doc" ] || { echo "check-package: the manual names $doc, which is not installed" >&2; exit 1; }
  echo "$doc"
done

# Documentation=man:vesk(1) is looked up with man: the installed pages.
export MANPATH=$usr/share/man
export XDG_RUNTIME_DIR=$scratch/runtime # a user manager's folder, for --user
mkdir -p "$XDG_RUNTIME_DIR"
for kind in system user; do
  unit=$usr/lib/systemd/$kind/vesk-logger.service
  flag=(); [ "$kind" = user ] && flag=(--user)
  step "systemd-analyze verify, security at most 2.5: $kind unit"
  systemd-analyze "${flag[@]}" verify "$unit"
  systemd-analyze security --offline=true --threshold=$max_exposure "$unit" | tail -1
  # The pipe hides the status: ask again for it alone.
  systemd-analyze security --offline=true --threshold=$max_exposure "$unit" >/dev/null
done

# The postinst, run as dpkg runs it into another root, makes the system
# unit's user and group and its log folder; the folder must be what the unit
# asks for and the group's to read, the logs in it group-readable.
system_unit=$usr/lib/systemd/system/vesk-logger.service
unit_setting() { sed -n "s/^$1=//p" "$system_unit"; }
logs=$scratch/root/var/lib/$(unit_setting StateDirectory)
step "postinst: user, group and log folder of the system unit"
[ "$(unit_setting User)" = vesk ] && [ "$(unit_setting Group)" = vesk ] ||
  { echo "check-package: the system unit does not run as vesk:vesk" >&2; exit 1; }
dpkg-deb -e "$deb" "$scratch/control"
mkdir -p "$scratch/root/etc"
if [ "$(id -u)" -eq 0 ]; then
  DPKG_ROOT=$scratch/root "$scratch/control/postinst" configure
  uid=$(awk -F: '$1 == "vesk" { print $3 }' "$scratch/root/etc/passwd")
  gid=$(awk -F: '$1 == "vesk" { print $3 }' "$scratch/root/etc/group")
  [ -n "$uid" ] && [ -n "$gid" ] ||
    { echo "check-package: the postinst made no user or group vesk" >&2; exit 1; }
  want=$(unit_setting StateDirectoryMode | sed 's/^0//'):$uid:$gid
  have=$(stat -c %a:%u:%g "$logs")
  [ "$have" = "$want" ] && [ "$want" = 750:$uid:$gid ] ||
    { echo "check-package: $logs is $have (mode:uid:gid), want 750:$uid:$gid" >&2; exit 1; }
  echo "/var/lib/vesk: mode 0750, user and group vesk ($uid:$gid)"
else
  echo "check-package: not root, the postinst is not run (it must chown)"
  mkdir -p "$logs"
fi

step "the installed programs, from the scratch root"
version=$("$usr/bin/vesk" --version)
[ "$version" = "vesk $(dpkg-deb -f "$deb" Version | cut -d- -f1)" ] ||
  { echo "check-package: vesk --version says '$version'" >&2; exit 1; }
echo "$version"
"$usr/bin/vesk-sim" --help >/dev/null
# vesk finds vesk-sim next to itself. Stopped after a few samples, as
# systemctl stop would: status 0 once a sample is in the log. It writes to
# the system unit's folder with the unit's umask.
log=$logs/run.txt
status=0
(cd "$scratch" && umask "$(unit_setting UMask)" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u NOTIFY_SOCKET \
  XDG_CONFIG_HOME="$scratch/config" timeout --preserve-status -s TERM 3 \
  "$usr/bin/vesk" --no-window --simulate --output "$log" --interval 1 --time 10 >"$scratch/out") || status=$?
lines=$(wc -l <"$log")
if [ "$status" -ne 0 ] || [ "$lines" -lt 1 ] || ! cmp -s <(tr -d '\r' <"$log") "$scratch/out" || [ ! -s "$log.json" ]; then
  echo "check-package: the installed run failed: status $status, $lines log lines" >&2
  exit 1
fi
echo "vesk --no-window --simulate: $lines samples in the log, run record written"
modes=$(stat -c %a "$log" "$log.json" | tr '\n' ' ')
[ "$modes" = "640 640 " ] ||
  { echo "check-package: the log and its record have modes $modes, want 640 (group-readable)" >&2; exit 1; }
echo "the log and its record: mode 0640"
# The picture of that log, as over SSH: no display.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/vesk" --plot "$log" --png "$scratch/run.png" --size 400x300
[ "$(head -c 8 "$scratch/run.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  { echo "check-package: vesk --plot wrote no PNG" >&2; exit 1; }
echo "vesk --plot: $(stat -c %s "$scratch/run.png") bytes of PNG"
step "all passed"
