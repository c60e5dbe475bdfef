# Sourced by the windowed checks and picture takers: the program (and, when asked for, the PNG
# checker) of a build, Mesa's software renderer in SDL's offscreen window (no X server), and a
# work folder `$work` removed on exit.
#
#   source scripts/window-env.sh; window_setup NAME BUILD_DIR [check]
window_setup() {
  local name="$1"
  exe="$2/app/shardshot"
  check="$2/tests/engine/render/shardshot_png_check"
  local f
  for f in "$exe" ${3:+"$check"}; do
    [ -x "$f" ] || { echo "$name: $f is missing; build first" >&2; exit 2; }
  done
  export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
  export LIBGL_ALWAYS_SOFTWARE=1
  export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
}
