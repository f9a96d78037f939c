#!/bin/sh
# Resident memory of one program under random play: starts a private Xvfb, runs the program from
# its run folder with sound on SDL's dummy driver, gets past the title with clicks, then moves,
# clicks, drags, presses the program's keys and now and then resizes the window at random, and
# reads the program's resident memory (VmRSS) every SAMPLE seconds. Prints the samples and, at the
# end, the growth from the end of the first SETTLE seconds to the last sample ("flat" within 5 %).
# On a loaded machine a program may still be on its title after a minute: give it a longer SETTLE.
# shovehall's window is resized at random unless SOAK_RESIZE=0 (the other windows keep their size).
# SOAK_ARGS adds options to the program's command line (e.g. "--record /abs/path.rec"); SOAK_LOG
# names a file for the program's standard output and error (thrown away otherwise); SOAK_KEYS
# replaces the program's keys (e.g. SOAK_KEYS=1 to have shovehall's crowd sing at the first zoom).
#
#   bench/soak/memory_soak.sh BUILD_DIR PROGRAM [SECONDS=600] [SAMPLE=10] [SETTLE=60]
#
# Needs Xvfb and xdotool. Exit status 0 when flat, 1 when memory grew more than 5 %, 2 on a failure
# to start or a program that ended during the soak.
set -u
build=${1:?build folder}
program=${2:?program}
seconds=${3:-600}
sample=${4:-10}
settle=${5:-60}
run_dir=$build/run/$program
[ -x "$run_dir/$program" ] || { echo "no program $run_dir/$program"; exit 2; }

case $program in
  shovehall) keys="1 2 3 4" ;;   # Esc would quit
  petalrise) keys="r" ;;         # restarts after a game over
  *) keys="w s" ;;
esac
keys=${SOAK_KEYS:-$keys}

fd_file=$(mktemp)
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$fd_file" 2>/dev/null &
xvfb=$!
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  rm -f "$fd_file"
}
trap cleanup EXIT INT TERM
for _ in $(seq 50); do [ -s "$fd_file" ] && break; sleep 0.1; done
[ -s "$fd_file" ] || { echo "Xvfb did not start"; exit 2; }
export DISPLAY=":$(head -n1 "$fd_file")"

cd "$run_dir" || exit 2
# shellcheck disable=SC2086  # SOAK_ARGS is split into words on purpose
SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: "./$program" ${SOAK_ARGS:-} >"${SOAK_LOG:-/dev/null}" 2>&1 &
program_pid=$!
window=
for _ in $(seq 60); do  # the only window on this display
  window=$(xdotool search --onlyvisible --name '' 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { echo "$program: no window"; exit 2; }

rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$program_pid/status" 2>/dev/null; }
random() { awk -v n="$1" -v s="$(od -An -N4 -tu4 /dev/urandom)" 'BEGIN {srand(s); print int(rand() * n)}'; }

# Past the title and the instructions.
xdotool mousemove --window "$window" 200 200 click 1
sleep 1
xdotool mousemove --window "$window" 200 200 click 1

echo "# $program: resident memory (MiB) every ${sample} s over ${seconds} s of random play"
start=$(date +%s)
next=$start
settled=
last=
while :; do
  now=$(date +%s)
  [ $((now - start)) -ge "$seconds" ] && break
  kill -0 "$program_pid" 2>/dev/null || { echo "$program ended during the soak"; exit 2; }
  if [ "$now" -ge "$next" ]; then
    last=$(rss_kib)
    echo "$((now - start)) s $((last / 1024)) MiB"
    [ -z "$settled" ] && [ $((now - start)) -ge "$settle" ] && settled=$last
    next=$((next + sample))
  fi
  w=$(xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ {split($2, g, "x"); print g[1]}')
  h=$(xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ {split($2, g, "x"); print g[2]}')
  w=${w:-800}; h=${h:-600}
  x=$(random "$w"); y=$(random "$h")
  case $(random 20) in
    0) xdotool mousemove --window "$window" "$x" "$y" key "$(echo $keys | tr ' ' '\n' | shuf -n1)" ;;
    1) xdotool mousemove --window "$window" "$x" "$y" mousedown 1 mousemove --window "$window" \
         "$(random "$w")" "$(random "$h")" mouseup 1 ;;
    2) [ "$program" = shovehall ] && [ "${SOAK_RESIZE:-1}" != 0 ] && xdotool windowsize "$window" $((400 + $(random 800))) $((300 + $(random 600))) ;;
    3|4|5) xdotool mousemove --window "$window" "$x" "$y" click 1 ;;
    *) xdotool mousemove --window "$window" "$x" "$y" ;;
  esac
  sleep 0.2
done
[ -n "$settled" ] || { echo "soak shorter than its settling time: no figure"; exit 2; }
growth=$(awk -v a="$settled" -v b="$last" 'BEGIN {printf "%.1f", 100 * (b - a) / a}')
echo "# $program: $((settled / 1024)) MiB after ${settle} s, $((last / 1024)) MiB at the end: ${growth} %"
awk -v g="$growth" 'BEGIN {exit (g > 5) ? 1 : 0}'
