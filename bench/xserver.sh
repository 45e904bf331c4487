# Sourced by the start-up benchmarks: a private Xvfb without a window manager
# (so that every map reaches the root at once) and a work directory, both gone
# when the script ends. Sets DISPLAY, XDG_RUNTIME_DIR and `work`.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display XDG_RUNTIME_DIR=$work work
# The programs run here, so that a database they create in the current directory goes with it.
cd "$work"
