# Sourced by the end-to-end tests and the bench: a headless Wayland session of our own, with
# Xwayland serving the X11 programs, torn down with everything started in it. Sources
# headless-session.sh, so session_spawn, wait_for, session_end and the X helpers work the same.
# Needs: mutter and dbus (GNOME's compositor), sway (wlroots), kwin-wayland (KDE Plasma's),
# xwayland, x11-xserver-utils.
#
#   wayland_session_start KIND WORKDIR [LAYOUT] [WIDTHxHEIGHT]
#        KIND mutter, sway or kwin; starts the compositor headless with its own HOME and runtime
#        folder under WORKDIR; waits until Xwayland takes clients, gives it the keyboard layout
#        (default us) and sets DISPLAY and XAUTHORITY (and WAYLAND_DISPLAY) for the programs
#        started after
#   session_spawn LOGFILE COMMAND...       starts an X11 program that ends with the session
#   session_end                            ends everything started (also run on exit)
#
# mutter and kwin run as the caller. sway refuses to run as root: it runs as an unprivileged user
# (nobody), in WORKDIR, which that user then owns, and lets the caller's user connect to its X
# display. A program run by sway's user must be able to read the build.

. "$(dirname "${BASH_SOURCE[0]}")/headless-session.sh"

wayland_session_user=nobody

# The compositor with everything it started (Xwayland, dbus), ended as one process group.
wayland_spawn_group() {
  local log=$1
  shift
  setsid "$@" >"$log" 2>&1 &
  session_groups+=($!)
}

wayland_session_start() {
  local kind=$1 work=$2 layout=${3:-us} size=${4:-1280x1024}
  mkdir -p "$work/home" "$work/runtime"
  chmod 700 "$work/runtime"
  case $kind in
    mutter) wayland_start_mutter "$work" "$layout" "$size" ;;
    sway) wayland_start_sway "$work" "$layout" "$size" ;;
    kwin) wayland_start_kwin "$work" "$layout" "$size" ;;
    *) session_fail "unknown Wayland session kind: $kind" ;;
  esac
  wait_for 30 "Xwayland of $kind" xdpyinfo
  # Xwayland follows the compositor's keymap only while the seat has a keyboard, and a headless
  # compositor has none: the layout is set on Xwayland itself, as on Xvfb.
  setxkbmap -layout "$layout" 2>/dev/null || session_fail "setxkbmap -layout $layout"
}

# GNOME's compositor: it starts Xwayland itself, names the X display in its log and leaves the
# X authority in the runtime folder. Without GNOME Shell to set one, the keymap is libxkbcommon's
# default, which follows XKB_DEFAULT_LAYOUT.
wayland_start_mutter() {
  local work=$1 layout=$2 size=$3 name
  name="kalvox-$(basename "$work")-$$"
  wayland_spawn_group "$work/mutter.log" env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    XKB_DEFAULT_LAYOUT="$layout" dbus-run-session -- mutter --wayland --headless \
    --virtual-monitor "$size" --wayland-display "$name"
  wait_for 30 "mutter's X display" grep -q "Using public X11 display" "$work/mutter.log"
  wait_for 10 "mutter's X authority" compgen -G "$work/runtime/.mutter-Xwaylandauth.*"
  export DISPLAY XAUTHORITY WAYLAND_DISPLAY=$name
  DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/mutter.log" | head -1)
  XAUTHORITY=$(compgen -G "$work/runtime/.mutter-Xwaylandauth.*" | head -1)
}

# wlroots' compositor, headless with the software renderer; it names its X display to the
# programs it starts, so its first program writes it down.
wayland_start_sway() {
  local work=$1 layout=$2 size=$3
  cat >"$work/sway.config" <<EOF
xwayland enable
output HEADLESS-1 resolution $size
input * xkb_layout $layout
exec sh -c 'echo "\$DISPLAY" >"$work/display.new" && mv "$work/display.new" "$work/display"'
EOF
  rm -f "$work/display"
  chown -R "$wayland_session_user" "$work"
  wayland_spawn_group "$work/sway.log" runuser -u "$wayland_session_user" -- env -i PATH="$PATH" \
    HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman sway -c "$work/sway.config"
  wait_for 30 "sway's X display" test -s "$work/display"
  export DISPLAY
  DISPLAY=$(cat "$work/display")
  unset XAUTHORITY
  # Xwayland admits only its own user; the caller's user may connect too.
  wait_for 30 "Xwayland of sway" runuser -u "$wayland_session_user" -- env DISPLAY="$DISPLAY" \
    xhost "+si:localuser:$(id -un)"
}

# KDE Plasma's compositor on a virtual framebuffer, in an environment of its own as sway. The
# packaged binary carries a file capability, with which it starts only in a Plasma session and not
# at all where the capability cannot be granted (a container): a copy without it (cp copies none)
# runs as any user. kwin takes the keymap from KDE's keyboard settings and names its X display to
# the programs it starts, so its first program writes it down. It makes no folder for the X
# sockets, which an X server started before would have made.
wayland_start_kwin() {
  local work=$1 layout=$2 size=$3
  cp /usr/bin/kwin_wayland "$work/kwin_wayland"
  mkdir -p "$work/home/.config"
  printf '[Layout]\nUse=true\nLayoutList=%s\n' "$layout" >"$work/home/.config/kxkbrc"
  mkdir -p -m 1777 /tmp/.X11-unix 2>/dev/null || true
  rm -f "$work/display"
  local tell='echo "$DISPLAY ${XAUTHORITY:-}" >"$KALVOX_DISPLAY_FILE.new" && mv "$KALVOX_DISPLAY_FILE.new" "$KALVOX_DISPLAY_FILE"'
  wayland_spawn_group "$work/kwin.log" env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    KALVOX_DISPLAY_FILE="$work/display" "$work/kwin_wayland" --virtual --xwayland \
    --width "${size%x*}" --height "${size#*x}" --no-lockscreen --no-global-shortcuts --no-kactivities "sh -c '$tell'"
  wait_for 30 "kwin's X display" test -s "$work/display"
  local authority
  export DISPLAY
  read -r DISPLAY authority <"$work/display"
  if [ -n "$authority" ]; then export XAUTHORITY=$authority; else unset XAUTHORITY; fi
}
