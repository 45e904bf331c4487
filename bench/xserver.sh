# Sourced by the start-up benchmarks: a private Xvfb without a window manager
# (so that every map reaches the root at once) and a work directory, both gone
# when the script ends. Xvfb picks a free display itself (-displayfd), so the
# run never lands on another X server. Sets DISPLAY, XDG_RUNTIME_DIR and `work`.
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/.display" >/dev/null 2>"$work/.xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -s "$work/.display" ] && break; sleep 0.05; done
if [ ! -s "$work/.display" ]; then
  cat "$work/.xvfb.log" >&2
  echo "xserver.sh: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/.display")" XDG_RUNTIME_DIR=$work work
# The programs run here, so that a database they create in the current directory goes with it.
cd "$work"
