#!/usr/bin/env bash
# Runs quorvel-v2gen.exe under Wine as Explorer starts it when it is
# double-clicked: in a console window of its own, with standard input that
# window's keyboard. It must run as it always does, then say in the window
# where the images are (made) or how to run it in the dumps' folder (not
# made), and wait for a key: with a key it ends with the tool's status;
# without one it is still waiting when the test stops it. Started by cmd in
# that window, or with its streams redirected, it must not wait, and its
# standard output must be byte for byte the native tool's, with CR LF. The
# words never reach standard output or standard error. Every case runs under
# an English Wine and a Japanese one.
# usage: tests/own-console-under-wine.sh LOADER WINDOWS_EXE NATIVE_TOOL STARTER PREFIX
#   As on 64-bit Windows, whose Explorer is a 64-bit program: LOADER a 64-bit
#   Wine's, STARTER own-console.exe of the 64-bit Windows build, PREFIX a
#   64-bit Wine prefix, whose server must not be running: Wine gives a
#   console a window only where its session started on an X display, here
#   Xvfb's.
set -euo pipefail
loader=$1
case "$loader" in */*) loader=$(realpath "$loader") ;; esac
exe=$(realpath "$2")
native=$(realpath "$3")
starter=$(realpath "$4")
prefix=$(realpath -m "$5")
# Under QEMU a run takes seconds; a window that waits for a key that never
# comes is stopped here.
limit=300

if ! command -v Xvfb > /dev/null; then
  echo "skipped: the tool in a console window of its own (Xvfb is missing: Wine gives a console no window without an X display)"
  exit 0
fi
work=$(mktemp -d)
exec 4> "$work/display"
Xvfb -displayfd 4 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
trap '"${WINESERVER:-wineserver}" -k 2> /dev/null || true; kill "$xvfb" 2> /dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ ! -s "$work/display" ] || break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
# shellcheck source=tests/wine-session.sh
source "$(dirname "$0")/wine-session.sh"
wine_session "$loader" "$prefix" win64 "$work/wineboot.log"

mkdir "$work/dumps"
head -c 10240 /dev/urandom > "$work/dumps/SUBSYS_C.ROM"
head -c 4000 /dev/urandom > "$work/dumps/INITIATE.BIN"
head -c 512 /dev/urandom > "$work/dumps/BOOT_BAS.ROM"
head -c 512 /dev/urandom > "$work/dumps/BOOT_DOS.ROM"
# What the native tool leaves in a copy of the dumps, and says on standard
# output (the Windows tool says it with CR LF).
mkdir "$work/expected"
cp "$work/dumps"/* "$work/expected/"
(cd "$work/expected" && LC_ALL=C "$native" > "$work/expected.stdout" 2> /dev/null)
sed 's/$/\r/' "$work/expected.stdout" > "$work/expected-made.stdout"
mkdir "$work/empty"
(cd "$work/empty" && LC_ALL=C "$native" > "$work/expected.stdout" 2> /dev/null) || true
sed 's/$/\r/' "$work/expected.stdout" > "$work/expected-not-made.stdout"
rmdir "$work/empty"
printf 'x\r\n' > "$work/key"

windows() { printf 'Z:%s' "${1//\//\\}"; }
winexe=$(windows "$exe")

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# run NAME MODE FOLDER DUMPS SECONDS STATUS LINE: in FOLDER (made afresh, the
# dumps copied in if DUMPS is yes) starts LINE by the starter in MODE, which
# presses a key once the window says how to close it (SECONDS 0) or stops the
# tool SECONDS after that (status 124), and checks the status, and the
# images against the native tool's.
run() {
  local name=$1 mode=$2 folder=$3 dumps=$4 seconds=$5 status=$6 line=$7 got=0
  rm -rf "$folder"
  mkdir -p "$folder"
  [ "$dumps" = no ] || cp "$work/dumps"/* "$folder/"
  rm -f "$work/screen"
  (cd "$folder" && timeout "$limit" "$loader" "$starter" "$mode" "$(windows "$work/screen")" "$close" "$seconds" \
    "$line" < "$work/key" > "$work/out" 2> "$work/err") || got=$?
  touch "$work/screen"
  tr -d '\r' < "$work/screen" > "$work/shown"
  current=$name
  if [ "$got" = 124 ] && [ "$seconds" = 0 ]; then
    fail "$name: still running after $limit s"
  else
    [ "$got" = "$status" ] || fail "$name: status $got, expected $status"
  fi
  local want=$work/dumps
  [ "$dumps" = no ] || [ "$status" != 0 ] || want=$work/expected
  if [ "$dumps" = yes ]; then
    for file in "$want"/*; do
      cmp -s "$file" "$folder/$(basename "$file")" || fail "$name: $(basename "$file") differs"
    done
  fi
}

# shown LINE...: the window shows these lines, whole.
shown() {
  local line
  for line in "$@"; do
    [ -z "$line" ] || grep -qxF -- "$line" "$work/shown" || { fail "$current: the window does not show: $line"; return; }
  done
}
# silent: the window shows nothing of the words; neither do the streams.
silent() {
  ! grep -qF -- "$close" "$work/shown" || fail "$current: the words in the window"
  ! grep -qF -- "$close" "$work/out" || fail "$current: the words on standard output"
  ! grep -qF -- "$close" "$work/err" || fail "$current: the words on standard error"
}
report() {
  if [ "$failures" -gt "$1" ]; then
    { echo "-- the window:"; cat "$work/shown"; echo "-- standard output and error:"; cat "$work/out" "$work/err"; } >&2
  else
    echo "$current: as expected"
  fi
}

for language in en ja; do
  if [ "$language" = en ]; then
    export LC_ALL=C.UTF-8
    close="Press any key to close this window."
  else
    export LC_ALL=ja_JP.UTF-8
    close="何かキーを押すと、このウィンドウを閉じます。"
  fi
  echo "The tool in a console window of its own under $([ "$language" = en ] && echo "an English" || echo "a Japanese") Wine"
  # made FOLDER / not_made FOLDER: the words after each outcome.
  made() {
    if [ "$language" = en ]; then
      shown "The V2 images are in the folder \"$(windows "$1")\"." "$close"
    else
      shown "V2 のイメージはフォルダー \"$(windows "$1")\" にできました。" "$close"
    fi
  }
  not_made() {
    if [ "$language" = en ]; then
      shown "quorvel-v2gen.exe reads the V1 dumps and writes the V2 images in the folder" \
        "in which it runs, here \"$(windows "$1")\"." \
        "If your dumps are in another folder, drop that folder on make-v2-images.bat," \
        "or copy quorvel-v2gen.exe into it and double-click it there." "$close"
    else
      shown "quorvel-v2gen.exe は、実行したフォルダーにある V1 のダンプから、" \
        "同じフォルダーに V2 のイメージを作ります。" \
        "実行したフォルダーは \"$(windows "$1")\" です。" \
        "ダンプが別のフォルダーにあるときは、そのフォルダーを make-v2-images.bat に" \
        "ドロップするか、quorvel-v2gen.exe をそのフォルダーにコピーして" \
        "ダブルクリックしてください。" "$close"
    fi
  }

  before=$failures
  run "double-clicked in the folder of the dumps" window "$work/my dumps" yes 0 0 "\"$winexe\""
  made "$work/my dumps"
  grep -qxF "Succeed to generate V2 files!" "$work/shown" || fail "$current: no closing line in the window"
  report "$before"

  before=$failures
  run "double-clicked in a folder without the dumps" window "$work/ダンプ" no 0 1 "\"$winexe\""
  not_made "$work/ダンプ"
  grep -qxF "Error!" "$work/shown" || fail "$current: no Error! in the window"
  report "$before"

  # No key: the window is still there 5 s after it said how to close it.
  before=$failures
  run "double-clicked, no key pressed" window "$work/no key" no 5 124 "\"$winexe\""
  not_made "$work/no key"
  report "$before"

  # Standard input the window's keyboard, the output in files: the words go to
  # the window only, and standard output is the native tool's.
  before=$failures
  run "output to files, made" output "$work/output" yes 0 0 "\"$winexe\""
  made "$work/output"
  cmp -s "$work/out" "$work/expected-made.stdout" || fail "$current: standard output is not the native tool's"
  ! grep -qF "Succeed" "$work/shown" || fail "$current: standard output in the window"
  ! grep -qF -- "$close" "$work/out" "$work/err" || fail "$current: the words on standard output or error"
  report "$before"

  # From cmd in that window, as a script or a console runs it: no wait.
  before=$failures
  run "run by cmd /c in the window" window "$work/cmd" yes 0 0 "C:\\windows\\system32\\cmd.exe /c \"\"$winexe\"\""
  silent
  grep -qxF "Succeed to generate V2 files!" "$work/shown" || fail "$current: no closing line in the window"
  report "$before"

  # Every stream redirected, the console its own all the same: no wait, and
  # standard output is the native tool's, byte for byte.
  for outcome in made not-made; do
    before=$failures
    dumps=yes status=0
    [ "$outcome" = made ] || { dumps=no status=1; }
    run "streams redirected, $outcome" streams "$work/streams" "$dumps" 0 "$status" "\"$winexe\""
    silent
    cmp -s "$work/out" "$work/expected-$outcome.stdout" || fail "$current: standard output is not the native tool's"
    report "$before"
  done
done

if [ "$failures" -gt 0 ]; then
  echo "$failures checks of the tool's own console window failed" >&2
  exit 1
fi
echo "every check of the tool's own console window passed"
