#!/usr/bin/env bash
# scripts/run.sh in a tree of its own: its set-up and build are stand-ins that print as much as
# a real first build (400 lines), the program is the real one. Without a display the run prints
# at most 10 lines, names the pictures this demo wrote (not older ones) and no JSON; a failed
# build shows its whole log.
#   run_sh_test.sh SOURCE_DIR VMR_EXECUTABLE
set -uo pipefail

source_dir=$1
vmr=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/vmr-run-sh-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- run.sh printed:"
  cat "$work/output.txt"
  exit 1
}

tree=$work/tree
mkdir -p "$tree/scripts" "$tree/build/release/bin" "$tree/build/demo" "$work/runtime"
chmod 700 "$work/runtime"
cp "$source_dir/scripts/run.sh" "$source_dir/scripts/demo-session.txt" "$tree/scripts/"
printf '#!/usr/bin/env bash\nexit 0\n' >"$tree/scripts/setup.sh"
cat >"$tree/scripts/build.sh" <<'STANDIN'
#!/usr/bin/env bash
for i in $(seq 1 400); do echo "[$i/400] Building step $i"; done
[[ -e fail-the-build ]] && { echo "error: the stand-in build failed"; exit 1; }
exit 0
STANDIN
chmod +x "$tree/scripts/"*.sh
# The program finds its lib/, photos/ and help files beside its real self.
ln -s "$vmr" "$tree/build/release/bin/vmr"
touch "$tree/build/demo/99-from-an-earlier-run.png"

run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u WIN16_WINDOWS_DIR XDG_RUNTIME_DIR="$work/runtime" \
    HOME="$work/home" "$tree/scripts/run.sh" >"$work/output.txt" 2>&1
}

run
status=$?
((status == 0)) || fail "run.sh ended with $status"
lines=$(wc -l <"$work/output.txt")
((lines <= 10)) || fail "$lines lines printed, at most 10 wanted"
grep -q '{"tick"' "$work/output.txt" && fail "a raw JSON line was printed"
grep -q 'earlier-run' "$work/output.txt" && fail "an older picture was named as new"
for picture in 01-main-window.png 02-help-menu.png 03-about-box.png; do
  grep -q "$picture" "$work/output.txt" || fail "$picture is not named"
  [[ -s $tree/build/demo/$picture ]] || fail "$picture was not written"
done
grep -q '1024 x 768' "$work/output.txt" || fail "the pictures' size is not given"
[[ -d $tree/build/demo/windows ]] || fail "the demo's Windows directory was not made"
[[ -e $work/home ]] && fail "the demo used the user's own settings directory"

touch "$tree/fail-the-build"
(cd "$tree" && run)
status=$?
((status != 0)) || fail "a failed build ended with 0"
grep -q '\[1/400\]' "$work/output.txt" && grep -q '\[400/400\]' "$work/output.txt" ||
  fail "the whole log of the failed build was not shown"
grep -q 'the stand-in build failed' "$work/output.txt" || fail "the build's error was not shown"
echo "run.sh: quiet on success, whole log on failure, only new pictures named"
