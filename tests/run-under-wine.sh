#!/usr/bin/env bash
# Runs the end-to-end tests against the 32-bit Windows executable under Wine.
# usage: tests/run-under-wine.sh LOADER TEST_EXECUTABLE WINDOWS_EXE [UNPACKED_ZIP NATIVE_TOOL STARTER]
#   LOADER: "wine" where the kernel runs 32-bit x86 programs; elsewhere the
#   loader that tests/wine-in-qemu.sh prints, which runs Wine under QEMU.
#   With the folder of the unpacked Windows zip, the native executable and
#   the 64-bit Windows build's start-command-line.exe, the zip's launchers
#   are tested too (tests/launchers-under-wine.sh), and so is the zip's
#   executable in a console window of its own, as a double-click in Explorer
#   starts it, if own-console.exe is beside STARTER
#   (tests/own-console-under-wine.sh).
set -euo pipefail
loader=$1
# The tests run the loader from a folder of their own.
case "$loader" in */*) loader=$(realpath "$loader") ;; esac
tests=$(realpath "$2")
exe=$(realpath "$3")

# A 32-bit prefix of its own beside the executable. The suite starts only
# once wineboot has returned and a first run has finished, so that a slow
# start never shows up as a failed case.
# shellcheck source=tests/wine-session.sh
source "$(dirname "$0")/wine-session.sh"
wine_session "$loader" "$(dirname "$exe")/wineprefix" win32 "$(dirname "$exe")/wineboot.log"
trap '"$WINESERVER" -k || true' EXIT

# The warm-up run. Output goes to files, never pipes: Wine's helper
# processes inherit a pipe and hold it open until the wineserver ends.
warm=$(mktemp -d)
(cd "$warm" && "$loader" "$exe" > stdout 2> stderr) || true
rm -rf "$warm"

# The Windows build's helper that holds an image open, where it was built.
holder="$(dirname "$exe")/hold-open.exe"
[ -f "$holder" ] && export QUORVEL_HOLD_OPEN="$holder"

# The library's calls to Windows, one by one, in a folder of their own.
calls="$(dirname "$exe")/system-calls.exe"
if [ -f "$calls" ]; then
  echo "The library's calls to the system under $loader"
  work=$(mktemp -d)
  (cd "$work" && "$loader" "$calls" > out 2> err) || { cat "$work/out" "$work/err"; rm -rf "$work"; exit 1; }
  cat "$work/out"
  rm -rf "$work"
fi

echo "End-to-end tests against $exe under $loader"
QUORVEL_V2GEN="$exe" QUORVEL_V2GEN_EMULATOR="$loader" bash "$(dirname "$0")/run-shards.sh" 2 "$tests" \
  --gtest_filter='Cases/V2GenTest.*:Cases/TerminalTest.*:InterruptedRunTest.*:HeldOpenTest.*'

if [ $# -ge 6 ]; then
  # As on 64-bit Windows, where nearly every user runs them: Explorer's
  # command line (the 64-bit starter), cmd and Windows' own programs 64-bit,
  # the zip's executable 32-bit beside them (WoW64). The 64-bit loader is the
  # one beside LOADER (tests/wine-in-qemu.sh sets one up that runs natively
  # and hands only the 32-bit programs to QEMU), else Debian's.
  wine64=$(dirname "$(command -v "$loader")")/wine64
  [ -x "$wine64" ] || wine64=/usr/lib/wine/wine64
  [ -x "$wine64" ] || { echo "the launchers' test needs Wine's 64-bit loader: apt-get install wine64" >&2; exit 1; }
  echo "The launchers of the Windows zip under $wine64, the executable under $loader"
  "$WINESERVER" -k || true
  "$WINESERVER" -w || true
  # Two at once, a language each, each in a Wine session and a prefix of its
  # own, for one session has one language at a time.
  logs=$(mktemp -d)
  zip_folder=$4 native=$5 start=$6
  launchers() {
    local prefix=$1
    shift
    wine_session "$wine64" "$prefix" win64 "$logs/wineboot-$1.log" || return 1
    trap '"$WINESERVER" -k || true' EXIT
    bash "$(dirname "$0")/launchers-under-wine.sh" "$wine64" "$zip_folder" "$native" "$start" "$@"
  }
  (launchers "$WINEPREFIX-64" en en-utf8) > "$logs/en" 2>&1 &
  english=$!
  (launchers "$WINEPREFIX-64-ja" ja ja-utf8) > "$logs/ja" 2>&1 &
  japanese=$!
  failed=""
  wait "$english" || failed="$failed English"
  wait "$japanese" || failed="$failed Japanese"
  cat "$logs/en" "$logs/ja"
  rm -rf "$logs"
  [ -z "$failed" ] || { echo "the launchers failed under Wine in:$failed" >&2; exit 1; }

  own_console="$(dirname "$start")/own-console.exe"
  if [ -f "$own_console" ]; then
    echo "The zip's executable in a console window of its own: own-console.exe under $wine64, the executable under $loader"
    # In a session of its own, started on an X display (the launchers' have
    # ended), in the English launchers' prefix, as on 64-bit Windows.
    WINEPREFIX="$WINEPREFIX-64" "$(wine_server "$wine64")" -w || true
    bash "$(dirname "$0")/own-console-under-wine.sh" "$wine64" "$zip_folder/quorvel-v2gen.exe" "$native" "$own_console" \
      "$WINEPREFIX-64"
  fi
fi
