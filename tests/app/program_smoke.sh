#!/bin/sh
# Starts a real program in a scratch copy of its folder with a settings file of
# its own, closes it with SIGTERM once it runs, and checks that it ended
# normally and wrote its settings back with the values it started with.
# The port named is one that does not exist, and the signal comes well before
# the 2 s watchdog could start the search that opens every port of the machine:
# it is sent as soon as the program catches it, and a request that comes during
# the start-up closes the window as soon as it is shown.
# Usage: program_smoke.sh <program> <family text of its edition>
set -u
program=$1
family=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$(dirname "$program")"/. "$dir"
settings="$dir/torva-prog.ini"
# inc_enabled is always written back off; every other value is kept.
cat > "$dir/expected.ini" <<INI
[COMSET]
COM=ttyNOSUCHPORT9
[START]
chip_mode=$family
chip_type=12F675
filename=
prog_type=2
mute=0
n35=1
fast=1
chip_in_time=3
[INC]
inc_start_add=16
inc_end_add=32
inc_step=2
inc_enabled=0
inc_rom=0
inc_eeprom=1
inc_hiadd=1
inc_nohigh=1
inc_16bit=0
inc_save=1
INI
cp "$dir/expected.ini" "$settings"
touch -d '2001-01-01' "$settings"

# Under the sanitizer build the leak checker stays out of the whole program:
# its own thread has crashed at a program's exit on a loaded machine. Address
# and undefined-behaviour checks stay on, and the suite's own test programs
# keep the leak checker.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$dir/$(basename "$program")" &
pid=$!
# SIGTERM is bit 15 of the caught-signals mask.
tries=0
while [ -r "/proc/$pid/status" ] && [ "$tries" -lt 400 ]; do
    caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status")
    [ -n "$caught" ] && [ $((0x$caught & 0x4000)) -ne 0 ] && break
    sleep 0.05
    tries=$((tries + 1))
done
kill -TERM "$pid"
wait "$pid"
rc=$?
if [ "$rc" -ne 0 ]; then
    echo "the program ended with $rc, not 0"
    exit 1
fi
if [ -z "$(find "$settings" -newermt 2002-01-01)" ]; then
    echo "the settings file was not written"
    exit 1
fi
while IFS= read -r line; do
    if ! grep -qxF "$line" "$settings"; then
        echo "the settings file lost: $line"
        cat "$settings"
        exit 1
    fi
done < "$dir/expected.ini"
