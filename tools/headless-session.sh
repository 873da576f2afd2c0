# Sourced by ./run and the end-to-end tests: a virtual X screen of our own with a
# window manager, torn down with everything started in it. Needs: Xvfb, openbox, xdotool.
#
#   session_start WORKDIR [WIDTHxHEIGHT]   starts Xvfb on a free display and openbox; sets DISPLAY
#   session_spawn LOGFILE COMMAND...       starts a program that ends with the session
#   wait_for SECONDS WHAT COMMAND...       runs COMMAND until it succeeds, or fails after SECONDS
#   session_end                            ends everything started (also run on exit)

session_pids=()
session_groups=()  # process groups, ended as a whole (a compositor with its Xwayland)

session_end() {
  local pid
  for pid in "${session_groups[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  for pid in "${session_groups[@]}"; do wait "$pid" 2>/dev/null || true; done
  session_groups=()
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${session_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  session_pids=()
}

# What went wrong, and give up. Callers may override to add their own evidence.
session_fail() {
  echo "FAILED: $*" >&2
  exit 1
}

wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || session_fail "timed out after ${seconds}s waiting for $what"
    sleep 0.05
  done
}

session_spawn() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 &
  session_pids+=($!)
}

session_start() {
  local work=$1 size=${2:-1280x1024}
  # -displayfd picks a free display number and tells it once the server takes clients.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  session_pids+=($!)
  wait_for 10 "the X server" test -s "$work/display"
  export DISPLAY=":$(head -1 "$work/display")"
  # openbox runs its startup command once it handles requests, so windows shown after it are
  # managed (framed, focused) from the first moment.
  rm -f "$work/wm-ready"
  session_spawn "$work/openbox.log" openbox --sm-disable --startup "touch $work/wm-ready"
  wait_for 10 "the window manager" test -e "$work/wm-ready"
}

# The first visible window whose name matches the pattern, or nothing.
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
has_window() { [ -n "$(window_named "$1")" ]; }

# The outer frame of a managed window as "LEFT TOP WIDTH HEIGHT": the client's place on the root
# window widened by the frame extents the window manager announces.
outer_geometry() {
  local window=$1 info extents l r t b x y w h
  info=$(xwininfo -id "$window") || return 1
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
  read -r l r t b <<<"${extents:-0 0 0 0}"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Decodes a stand-in client's log into one line per text it received: the typed characters
# (Windows-1252) as UTF-8, between the Escape character and the Return key.
standin_texts() {
  local log=$1 line hex text=""
  while read -r line; do
    case $line in
      "char 1B") text="" ;;
      "char "??) text+=$(printf "\\x${line#char }" | iconv -f CP1252 -t UTF-8) ;;
      "key Return") printf '%s\n' "$text"; text="" ;;
    esac
  done <"$log"
}
