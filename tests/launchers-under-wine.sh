#!/usr/bin/env bash
# Runs the launchers of the Windows zip under Wine as a user does: started by
# Explorer for a folder or a file dropped on one, or for a double-click, and
# called from a script. Each run must leave exactly the images that the native
# tool makes for that folder and mode, end with the tool's status, wait for a
# key only when Explorer started it, and run no part of a folder's name as a
# command. Every case runs twice: under an English Wine, where the launchers'
# lines are English, and under a Japanese one (code page 932), where they are
# Japanese, compared byte for byte with their code page 932 text. A third
# round runs some of them as on a console in UTF-8 (code page 65001): Wine
# shows the launchers no console, so a chcp of the test's own says 65001 and
# records what the launcher sets; for a Japanese user the launcher must speak
# Japanese, putting the console in 932 for the run and back in 65001 after it,
# and for an English one leave it alone.
# A launcher with nothing dropped and no V1 dump beside it must run nothing
# and say what to do. After a run, its last lines must name the folder and,
# after a failure, which images are new or changed, as before, or not there;
# they are compared byte for byte, in the console's code page. Wine's own fc
# (8.0) finds any two files the same, so the launchers are run with a
# stand-in for Windows' fc on Wine's PATH, and once without it, where they
# must name only the folder.
# usage: tests/launchers-under-wine.sh LOADER UNPACKED_ZIP_FOLDER NATIVE_TOOL STARTER [ROUND...]
#   ROUND: en, ja, ja-utf8 or en-utf8 (the Wine's language, and whether its
#   console is in UTF-8); all four when none is given. Each run of this
#   script works in a folder of its own: two may share a Wine prefix at once.
#   LOADER: a 64-bit Wine's, for a 64-bit prefix, as on 64-bit Windows.
#   STARTER: start-command-line.exe of the 64-bit Windows build, which
#   starts a command line exactly as Explorer does; beside it,
#   compare-bytes.exe, the stand-in for fc. Run by tests/run-under-wine.sh,
#   whose Wine prefix and server it uses.
set -euo pipefail
loader=$1
unpacked=$(realpath "$2")
native=$(realpath "$3")
starter=$(realpath "$4")
rounds=("${@:5}")
[ ${#rounds[@]} -gt 0 ] || rounds=(en ja ja-utf8 en-utf8)
# The arguments read as UTF-8; the language is set for each round below.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT
# Under QEMU a run takes seconds; a launcher that waits for a key that never
# comes is stopped here.
limit=300

install="$work/quorvel v2gen"
mkdir "$install" "$work/dumps" "$work/fc"
cp "$unpacked"/quorvel-v2gen.exe "$unpacked"/*.bat "$install/"
cp "$(dirname "$starter")/compare-bytes.exe" "$work/fc/fc.exe"
head -c 10240 /dev/urandom > "$work/dumps/SUBSYS_C.ROM"
head -c 4000 /dev/urandom > "$work/dumps/INITIATE.BIN"
head -c 512 /dev/urandom > "$work/dumps/BOOT_BAS.ROM"
head -c 512 /dev/urandom > "$work/dumps/BOOT_DOS.ROM"
# expect FOLDER [SWITCH]: what the native tool leaves in a copy of the dumps.
expect() {
  mkdir "$1"
  cp "$work/dumps"/* "$1/"
  (cd "$1" && "$native" "${@:2}" > /dev/null 2>&1) || true
}
expect "$work/expected-normal"
expect "$work/expected-compatible" -compatiblerom
# An image of the user's own, which no run makes.
head -c 100 /dev/urandom > "$work/old-image"
# fill KIND FOLDER: puts in FOLDER what a case of the closing lines starts
# from: "whole", the four dumps; "no-initiate", the dumps but INITIATE.BIN,
# with an old SUBSYS_A.ROM of the user's and a SUBSYS_B.ROM of the bytes that
# a run makes; "no-subsys-c", the dumps but SUBSYS_C.ROM, with an old
# INITIATE.ROM.
fill() {
  mkdir -p "$2"
  cp "$work/dumps"/* "$2/"
  case $1 in
    no-initiate)
      rm "$2/INITIATE.BIN"
      cp "$work/old-image" "$2/SUBSYS_A.ROM"
      cp "$work/expected-normal/SUBSYS_B.ROM" "$2/"
      ;;
    no-subsys-c)
      rm "$2/SUBSYS_C.ROM"
      cp "$work/old-image" "$2/INITIATE.ROM"
      ;;
  esac
}
for kind in whole no-initiate no-subsys-c; do
  fill "$kind" "$work/start-$kind"
  for mode in normal compatible; do
    mkdir "$work/expected-$kind-$mode"
    cp "$work/start-$kind"/* "$work/expected-$kind-$mode/"
    switch=()
    [ "$mode" = normal ] || switch=(-compatiblerom)
    (cd "$work/expected-$kind-$mode" && "$native" "${switch[@]}" > /dev/null 2>&1) || true
  done
done
printf '\r\n' > "$work/key"
# Standard input that stays open and says nothing, as a script's may: a
# launcher that waits for a key there waits for ever.
mkfifo "$work/silent"
exec 3<> "$work/silent"
# Any part of a name that cmd ran as a command would find this first: "R&D"
# split at the "&" runs "D".
printf '@echo off\r\necho ran > "%%~dp0ran-D"\r\n' > "$work/D.bat"
cd "$work"

windows() { printf 'Z:%s' "${1//\//\\}"; }
# The command line with which Explorer starts LAUNCHER for the paths dropped
# on it (none for a double-click): each path quoted only when it has a space.
explorer() {
  local line path separator=""
  line="C:\\windows\\system32\\cmd.exe /c \"\"$(windows "$1")\" "
  shift
  for path in "$@"; do
    path=$(windows "$path")
    [[ $path != *" "* ]] || path="\"$path\""
    line+="$separator$path"
    separator=" "
  done
  printf '%s"' "$line"
}

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# holds NAME FOLDER WANT: FOLDER holds the files of the folder WANT, byte for
# byte, and no others but the launchers and the executable.
holds() {
  local file
  for file in "$2"/*; do
    case $(basename "$file") in *.bat | *.exe) continue ;; esac
    cmp -s "$file" "$3/$(basename "$file")" || fail "$1: $(basename "$file") differs"
  done
  for file in "$3"/*; do
    [ -e "$2/$(basename "$file")" ] || fail "$1: no $(basename "$file")"
  done
}

# launch NAME LINE INPUT WAITS STATUS FOLDER EXPECTED: copies the dumps to
# FOLDER (unless it is ""), starts the command LINE with standard input from
# INPUT, and checks that it waited for a key or not (WAITS: yes or no), its
# status, and FOLDER against the folder EXPECTED ("" for the dumps untouched).
launch() {
  local name=$1 line=$2 input=$3 waits=$4 status=$5 folder=$6 expected=$7 got=0 before=$failures
  [ -z "$folder" ] || { mkdir -p "$folder" && cp "$work/dumps"/* "$folder/"; }
  timeout "$limit" "$loader" "$starter" "$line" < "$input" > "$work/out" 2> "$work/err" || got=$?
  if [ "$got" = 124 ]; then
    fail "$name: still running after $limit s"
  else
    [ "$got" = "$status" ] || fail "$name: status $got, expected $status"
  fi
  if grep -qF "$pause" "$work/out"; then
    [ "$waits" = yes ] || fail "$name: the window waited for a key"
  else
    [ "$waits" = no ] || fail "$name: the window did not wait for a key"
  fi
  if [ -e "$work/ran-D" ] || grep -q "Can't recognize" "$work/out" "$work/err"; then
    fail "$name: part of a name ran as a command"
    rm -f "$work/ran-D"
  fi
  if [ -n "$folder" ]; then
    holds "$name" "$folder" "${expected:-$work/dumps}"
    rm -rf "$folder"
  fi
  if [ -n "$console" ]; then
    local codepages=""
    [ ! -e "$work/console/chcp.log" ] || codepages=$(tr -d '\r' < "$work/console/chcp.log" | tr '\n' ' ')
    [ "${codepages:-none}" = "$console" ] || fail "$name: the console's code page set to: ${codepages:-none}, expected: $console"
    rm -f "$work/console/chcp.log"
  fi
  if [ "$failures" -gt "$before" ]; then cat "$work/out" "$work/err" >&2; else echo "$name: as expected"; fi
}

# A console in UTF-8, for the launchers' chcp (found first on Wine's PATH):
# without an argument it says 65001, with one it records the code page set.
mkdir "$work/console"
printf '@echo off\r\nif "%%~1"=="" echo Active code page: 65001\r\nif not "%%~1"=="" >> "%s" echo %%~1\r\n' \
  "$(windows "$work/console/chcp.log")" > "$work/console/chcp.bat"
console=""

# The folder's line shows the name as it is: as cmd's own echo shows it, in
# the console's code page (a Japanese name comes out as "???" under an
# English Wine, as on an English Windows console; in code page 932 under a
# Japanese one).
shows() {
  local line
  if [ "$language" = ja ]; then
    line=$(cp932 "フォルダー：$(windows "$1")")
    grep -qF -- "$line" "$work/out" || fail "$2: the folder's line does not show $(windows "$1")"
    return
  fi
  line="Folder: $(windows "$1")"
  # Only a name that cmd can echo as it stands: Wine's helpers hold a pipe
  # open, so the output goes to a file.
  if [ -n "$(printf %s "$line" | LC_ALL=C tr -d '\000-\177')" ] && [[ $line != *['&|<>^%!()']* ]]; then
    timeout "$limit" "$loader" "$starter" "C:\\windows\\system32\\cmd.exe /c echo $line" > "$work/echo"
    line=$(tr -d '\r' < "$work/echo")
  fi
  grep -qF -- "$line" "$work/out" || fail "$2: the Folder line does not show $line"
}

# Text as a Japanese console shows it, from this file's UTF-8.
cp932() { printf %s "$1" | iconv -f UTF-8 -t CP932; }
# said LINE...: the output holds these lines, whole, in the round's language.
said() {
  local expected text
  text=$(tr -d '\r' < "$work/out")
  for expected in "$@"; do
    [ "$language" = en ] || expected=$(cp932 "$expected")
    grep -qxF -- "$expected" <<< "$text" || return 1
  done
}

# ends NAME LINE...: the output ends with a blank line and LINE..., byte for
# byte as the console shows them (CR LF, the round's code page), followed by
# nothing but the pause where the window waits, or the calling script's own
# line. The output's start counts as the end of a line.
ends() {
  local LC_ALL=C name=$1 text expected
  shift
  text=$(printf '\r\n'; cat "$work/out"; printf x)
  text=${text%x}
  text=${text%$'\r\n'"$pause"*}
  text=${text%"the script goes on"*}
  expected=$(printf '\r\n\r\n'; printf '%s\r\n' "$@"; printf x)
  expected=${expected%x}
  [ "$language" = en ] || expected=$(printf %s "$expected" | iconv -f UTF-8 -t CP932; printf x)
  expected=${expected%x}
  if [[ $text != *"$expected" ]]; then
    fail "$name: the last lines are not:"
    printf '%s\n' "$@" >&2
    cat "$work/out" >&2
  fi
}

# closing NAME STATUS FOLDER MADE KEPT ABSENT: the last lines of a run in
# FOLDER that ended with STATUS, in the round's language, where the images
# MADE are new or changed, KEPT as before and ABSENT not there (each a list,
# maybe empty); "-" for MADE: the lists cannot be known, only the folder is
# named.
closing() {
  local name=$1 folder made kept absent
  shift
  folder=$(windows "$2")
  if [ "$1" = 0 ]; then
    if [ "$language" = en ]; then
      ends "$name" "The images are in this folder: $folder" "If needed, copy them into your emulator's ROM folder."
    else
      ends "$name" "イメージはこのフォルダーにあります：$folder" "必要なら、エミュレーターの ROM フォルダーにコピーしてください。"
    fi
    return
  fi
  if [ "$3" = - ]; then
    if [ "$language" = en ]; then
      ends "$name" "Not all images were made. Folder: $folder"
    else
      ends "$name" "作れなかったイメージがあります。フォルダー：$folder"
    fi
    return
  fi
  local lines=()
  if [ "$language" = en ]; then
    lines=("Not all images were made. In $folder:")
    made="  new or changed: " kept="  as before this run: " absent="  not there: "
  else
    lines=("作れなかったイメージがあります。$folder のイメージ：")
    made="  新しくできたか、変わったもの：" kept="  実行前と同じもの：" absent="  ないもの："
  fi
  [ -z "$3" ] || lines+=("$made$3")
  [ -z "$4" ] || lines+=("$kept$4")
  [ -z "$5" ] || lines+=("$absent$5")
  ends "$name" "${lines[@]}"
}

# Folder names that Explorer hands over quoted (a space) or bare, with every
# character that cmd treats specially.
all_names=("my dumps" "ダンプ" "R&D" "R&D (old) !x ^y" "a,b;c=d'e")
# Each round: the Wine's language and whether its console is in UTF-8.
for round in "${rounds[@]}"; do
language=${round%-utf8}
names=("${all_names[@]}")
console=""
# The stand-in for fc first on Wine's PATH.
export WINEPATH
WINEPATH=$(windows "$work/fc")
if [ "$round" != "$language" ]; then
  # Under UTF-8 some cases only: what differs is the choice of language.
  names=("ダンプ")
  WINEPATH="$(windows "$work/console");$WINEPATH"
  # What the launcher sets: nothing for an English user; for a Japanese one
  # 932 for the run, then 65001 again.
  console="none"
  [ "$language" = en ] || console="932 65001 "
fi
if [ "$language" = en ]; then
  export LC_ALL=C.UTF-8
  pause="Press any key to continue"
else
  export LC_ALL=ja_JP.UTF-8
  pause=$(cp932 "続けるには何かキーを押して下さい")
fi
echo "The launchers under $([ "$language" = en ] && echo "an English" || echo "a Japanese") Wine, the console in code page $([ -n "$console" ] && echo "65001 (UTF-8)" || echo "of the system's language")"
for mode in normal compatible; do
  launcher="$install/make-v2-images.bat"
  [ "$mode" = normal ] || launcher="$install/make-compatible-images.bat"
  want="$work/expected-$mode"
  for name in "${names[@]}"; do
    launch "$mode: folder \"$name\" dropped" "$(explorer "$launcher" "$work/$name")" "$work/key" yes 0 \
      "$work/$name" "$want"
    shows "$work/$name" "$mode: folder \"$name\" dropped"
  done
  if [ -z "$console" ]; then
  launch "$mode: one dump dropped" "$(explorer "$launcher" "$work/R&D/BOOT_BAS.ROM")" "$work/key" yes 0 \
    "$work/R&D" "$want"
  launch "$mode: all four dumps dropped" "$(explorer "$launcher" "$work/my dumps"/{SUBSYS_C.ROM,INITIATE.BIN,BOOT_BAS.ROM,BOOT_DOS.ROM})" \
    "$work/key" yes 0 "$work/my dumps" "$want"
  # Copied with the executable into the folder of the dumps, and double-clicked.
  mkdir "$work/R&D"
  cp "$install"/* "$work/R&D/"
  launch "$mode: double-clicked in the folder of the dumps" "$(explorer "$work/R&D/$(basename "$launcher")")" \
    "$work/key" yes 0 "$work/R&D" "$want"
  fi
  launch "$mode: something that does not exist dropped" "$(explorer "$launcher" "$work/no such folder")" \
    "$work/key" yes 1 "" ""
  missing=$(windows "$work/no such folder")
  if [ "$language" = en ]; then
    said "Cannot find \"$missing\": it is neither a folder nor a file." \
      "Drop the folder of your V1 dumps, or one of the dumps, on this file."
  else
    said "\"$missing\" というフォルダーやファイルは見つかりません。" \
      "V1 のダンプがあるフォルダーか、ダンプのどれか 1 個を、" "$(basename "$launcher") にドロップしてください。"
  fi || fail "$mode: no message for what does not exist"
  # Run from inside the unopened zip, Explorer gives it a folder of its own.
  mkdir "$work/alone"
  cp "$launcher" "$work/alone/"
  launch "$mode: alone, without the executable" "$(explorer "$work/alone/$(basename "$launcher")" "$work/R&D")" \
    "$work/key" yes 1 "$work/R&D" ""
  # Alone, the compatible launcher misses the other launcher first.
  needed=quorvel-v2gen.exe
  [ "$mode" = normal ] || needed=make-v2-images.bat
  if [ "$language" = en ]; then
    said "$needed is not beside this file. Unpack the whole zip into a" \
      "folder first, then run $(basename "$launcher") from that folder."
  else
    said "$needed が $(basename "$launcher") と同じフォルダーにありません。" \
      "zip を開いたまま実行していませんか。zip 全体をフォルダーに展開し、" \
      "展開したフォルダーの $(basename "$launcher") を実行してください。"
  fi || fail "$mode: alone: no word to unpack the zip"
  rm -rf "$work/alone"

  # Nothing dropped and no V1 dump beside the launcher: it runs nothing and
  # says what to do, from Explorer and from a script.
  printf '@echo off\r\ncall "%s"\r\necho the script goes on\r\nexit /b %%errorlevel%%\r\n' \
    "$(windows "$launcher")" > "$work/caller.bat"
  for start in "double-clicked|$(explorer "$launcher")|$work/key|yes" \
    "called from a script|C:\\windows\\system32\\cmd.exe /c $(windows "$work/caller.bat")|$work/silent|no"; do
    IFS='|' read -r how line input waits <<< "$start"
    name="$mode: $how with nothing dropped and no dump beside it"
    launch "$name" "$line" "$input" "$waits" 1 "" ""
    ! grep -q "Quorvel File generator" "$work/out" || fail "$name: the tool ran"
    for image in SUBSYSCG.ROM SUBSYS_A.ROM SUBSYS_B.ROM INITIATE.ROM; do
      if [ -e "$install/$image" ] || [ -e "$work/$image" ]; then fail "$name: $image made"; fi
    done
    base=$(basename "$launcher")
    if [ "$language" = en ]; then
      ends "$name" "There is no V1 dump beside $base, and no folder was" \
        "dropped on it. Drop the folder that holds your V1 dumps (BOOT_BAS.ROM," \
        "BOOT_DOS.ROM, SUBSYS_C.ROM, INITIATE.BIN) on $base." \
        "Or copy the files of this zip into that folder, and double-click" "$base there."
    else
      ends "$name" "$base と同じフォルダーに V1 のダンプがありません。" \
        "V1 のダンプ（BOOT_BAS.ROM、BOOT_DOS.ROM、SUBSYS_C.ROM、INITIATE.BIN）が入った" \
        "フォルダーを、$base にドロップしてください。" \
        "または、この zip のファイルをすべてそのフォルダーにコピーして、そこにある" \
        "$base をダブルクリックしてください。"
    fi
  done

  # The closing lines, case by case: the folder as fill makes it (KIND), the
  # mode, the status, and the images new or changed, as before, not there.
  folder="$work/R&D (old) !x ^y"
  while IFS='|' read -r kind case_mode status made kept absent; do
    [ "$case_mode" = "$mode" ] || continue
    # Under UTF-8, a failure's lists only.
    [ -z "$console" ] || [ "$kind" = no-initiate ] || continue
    name="$mode: the last lines, $kind"
    fill "$kind" "$folder"
    launch "$name" "$(explorer "$launcher" "$folder")" "$work/key" yes "$status" "" ""
    holds "$name" "$folder" "$work/expected-$kind-$mode"
    closing "$name" "$status" "$folder" "$made" "$kept" "$absent"
    rm -rf "$folder"
  done <<'EOF_CASES'
whole|normal|0|||
whole|compatible|0|||
no-initiate|normal|1|SUBSYSCG.ROM SUBSYS_A.ROM|SUBSYS_B.ROM|INITIATE.ROM
no-initiate|compatible|1|SUBSYSCG.ROM||INITIATE.ROM
no-subsys-c|normal|1||INITIATE.ROM|SUBSYSCG.ROM SUBSYS_A.ROM SUBSYS_B.ROM
no-subsys-c|compatible|1||INITIATE.ROM|SUBSYSCG.ROM
EOF_CASES
  if [ -z "$console" ]; then
    # Where fc cannot compare (Wine's own), only the folder is named. An empty
    # WINEPATH would leave Wine's PATH without its own programs: the stand-in's
    # place is taken by a folder with nothing in it.
    name="$mode: the last lines, no-initiate, with Wine's own fc"
    fill no-initiate "$folder"
    mkdir -p "$work/nothing"
    WINEPATH=$(windows "$work/nothing") launch "$name" "$(explorer "$launcher" "$folder")" "$work/key" yes 1 "" ""
    holds "$name" "$folder" "$work/expected-no-initiate-$mode"
    closing "$name" 1 "$folder" -
    rm -rf "$folder"
    # Where the copies cannot be made (%TEMP% under a file), the same; where
    # %TEMP% has every character that cmd treats specially, the copies are
    # made there and gone after the run.
    for temp in "$work/D.bat/temp" "$work/t&mp (x) !y ^z,a;b=c"; do
      name="$mode: the last lines, no-initiate, TEMP=$temp"
      mkdir -p "$work/t&mp (x) !y ^z,a;b=c"
      fill no-initiate "$work/R&D (old)"
      printf '@echo off\r\nset "TEMP=%s"\r\ncall "%s" "%s"\r\necho the script goes on\r\nexit /b %%errorlevel%%\r\n' \
        "$(windows "$temp")" "$(windows "$launcher")" "$(windows "$work/R&D (old)")" > "$work/caller.bat"
      launch "$name" "C:\\windows\\system32\\cmd.exe /c $(windows "$work/caller.bat")" "$work/silent" no 1 "" ""
      holds "$name" "$work/R&D (old)" "$work/expected-no-initiate-$mode"
      if [ "$temp" = "$work/D.bat/temp" ]; then
        closing "$name" 1 "$work/R&D (old)" -
      else
        made="SUBSYSCG.ROM SUBSYS_A.ROM" kept="SUBSYS_B.ROM"
        [ "$mode" = normal ] || made="SUBSYSCG.ROM" kept=""
        closing "$name" 1 "$work/R&D (old)" "$made" "$kept" INITIATE.ROM
        [ -z "$(ls -A "$temp")" ] || fail "$name: left in TEMP: $(ls -A "$temp")"
      fi
      rm -rf "$work/R&D (old)" "$work/t&mp (x) !y ^z,a;b=c"
    done
    # Any one dump beside the launcher, in any case, and it runs the tool.
    name="$mode: double-clicked beside one dump in lower case"
    mkdir "$work/one"
    cp "$launcher" "$install/quorvel-v2gen.exe" "$work/one/"
    [ "$mode" = normal ] || cp "$install/make-v2-images.bat" "$work/one/"
    cp "$work/dumps/INITIATE.BIN" "$work/one/initiate.bin"
    launch "$name" "$(explorer "$work/one/$(basename "$launcher")")" "$work/key" yes 1 "" ""
    grep -q "Quorvel File generator" "$work/out" || fail "$name: the tool did not run"
    absent="SUBSYSCG.ROM SUBSYS_A.ROM SUBSYS_B.ROM INITIATE.ROM"
    [ "$mode" = normal ] || absent="SUBSYSCG.ROM INITIATE.ROM"
    closing "$name" 1 "$work/one" "" "" "$absent"
    rm -rf "$work/one"
  fi
done

# Called from a script whose standard input stays open and silent: no wait,
# and the script gets the tool's status, here a failure (no INITIATE.BIN).
# Two minutes are plenty where nothing waits, even under QEMU on a busy
# machine, where each program that Wine starts (the tool, and fc at least
# once for the launcher's closing lines) takes seconds.
limit=120
mv "$work/dumps/INITIATE.BIN" "$work/INITIATE.BIN"
rm -rf "$work/expected-failure" "$work/expected-failure-compatible"
expect "$work/expected-failure"
expect "$work/expected-failure-compatible" -compatiblerom
for launcher in make-v2-images.bat make-compatible-images.bat; do
  want="$work/expected-failure"
  [ "$launcher" = make-v2-images.bat ] || want="$work/expected-failure-compatible"
  printf '@echo off\r\ncall "%s" "%s"\r\necho the script goes on\r\nexit /b %%errorlevel%%\r\n' \
    "$(windows "$install/$launcher")" "$(windows "$work/R&D (old)")" > "$work/caller.bat"
  launch "$launcher: called from a script" "C:\\windows\\system32\\cmd.exe /c $(windows "$work/caller.bat")" \
    "$work/silent" no 1 "$work/R&D (old)" "$want"
  grep -q "^Error!" "$work/out" || fail "$launcher: called from a script: no Error!"
  grep -q "the script goes on" "$work/out" || fail "$launcher: called from a script: the script did not go on"
  made="SUBSYSCG.ROM SUBSYS_A.ROM SUBSYS_B.ROM"
  [ "$launcher" = make-v2-images.bat ] || made="SUBSYSCG.ROM"
  closing "$launcher: called from a script" 1 "$work/R&D (old)" "$made" "" INITIATE.ROM
done
mv "$work/INITIATE.BIN" "$work/dumps/INITIATE.BIN"
limit=300
done

# Not run here: a folder whose name holds "%" ("100% x"). Wine's cmd expands
# the text that it has put in for a variable once more, and so drops a lone
# "%" of a name; Windows' cmd expands each line once, and the launcher
# handles such a name only through variables.
echo "not run under Wine: a dropped folder named \"100% x\" (Wine's cmd drops a lone % from a variable's value)"

if [ "$failures" -gt 0 ]; then
  echo "$failures launcher checks failed" >&2
  exit 1
fi
echo "every launcher check passed"
