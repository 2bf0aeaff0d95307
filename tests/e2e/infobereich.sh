#!/usr/bin/env bash
# The real program on a real notification area: tint2 on its own virtual display hosts the icon
# of a start with "/auto"; the icon carries the tip " Ombrix Palvaro 2.2" (read through the
# accessibility tree), and a left click on it brings the main window back.
set -euo pipefail

if [ "${1:-}" != --innen ]; then
    palvaro=$1
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    # No system services and no host beyond loopback; a session bus of its own for the
    # accessibility tree.
    export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/kein-bus
    mkdir -p "$work/data" "$XDG_CONFIG_HOME/Ombrix Software"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # Every host on a closed port of loopback: the session keeper signs in with the stored account.
    {
        printf '[General]\nReferenzHost=127.0.0.1\nVerbindugsModus=3\nSommerTabelle=http://127.0.0.1:1/sommer.mic\n'
        for host in ArtikelHost SeiteDE SeiteUS AnmeldeHostDE AnmeldeHostUS MeinEbayHostDE MeinEbayHostUS \
            GebotHostUS UebersichtHostDE ZeitseiteHostDE StartseiteHostDE SucheHostDE; do
            printf '%s=127.0.0.1:9\n' "$host"
        done
        for i in 1 2 3 4 5 6 7; do printf 'Zeitserver%s=127.0.0.1:1\n' "$i"; done
    } > "$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf"
    # Account data, so that start-up asks for nothing.
    echo "e2e-geheim" | "$palvaro" --konto e2e_bieter --data-dir "$work/data" >/dev/null
    dbus-run-session -- bash "$0" --innen "$palvaro" "$work"
    exit
fi

palvaro=$2
work=$3
pids=()
aufraeumen() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap aufraeumen EXIT
fehler() { echo "$1"; for log in "$work"/*.log; do echo "== $log"; tail -20 "$log"; done; exit 1; }

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

# A panel with nothing but its notification area. Without a window manager tint2 waits a few
# seconds for one before it starts.
printf 'panel_items = S\npanel_size = 100%% 30\npanel_position = bottom center horizontal\nsystray_icon_size = 22\n' \
    > "$work/tint2rc"
tint2 -c "$work/tint2rc" >"$work/tint2.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do grep -q 'systray started' "$work/tint2.log" && break; sleep 0.1; done
grep -q 'systray started' "$work/tint2.log" || fehler "tint2 did not start its notification area"
panel=$(xdotool search --class '^tint2$' | head -1)

# The accessibility bus must be up before the program starts, or it does not join the tree.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null

"$palvaro" /auto --data-dir "$work/data" >"$work/palvaro.log" 2>&1 &
pids+=($!)
symbol=""
for _ in $(seq 100); do
    symbol=$(xwininfo -tree -id "$panel" | grep '("palvaro" ' | head -1 || true)
    [ -n "$symbol" ] && break
    sleep 0.1
done
[ -n "$symbol" ] || fehler "no icon of the program in the notification area"
echo "icon: $symbol"
hauptfenster() { xdotool search --onlyvisible --name '^ Ombrix Palvaro 2\.2$' 2>/dev/null || true; }
[ -z "$(hauptfenster)" ] || fehler "the main window is shown after a start with /auto"

# Absolute position and size of the icon: "... 22x22+0+0  +1115+774".
read -r breite hoehe x y < <(sed -E 's/.* ([0-9]+)x([0-9]+)[-+][0-9]+[-+][0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2 \3 \4/' <<<"$symbol")
mitte_x=$((x + breite / 2))
mitte_y=$((y + hoehe / 2))

cat >"$work/tipps.py" <<'PY'
import pyatspi
desktop = pyatspi.Registry.getDesktop(0)
def tipps(o):
    if o.getRoleName() == "tool tip":
        print(o.name)
    for i in range(o.childCount):
        kind = o.getChildAtIndex(i)
        if kind is not None:
            tipps(kind)
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    if app is not None and app.description.endswith("/palvaro"):
        tipps(app)
PY
tipp=""
for versuch in $(seq 50); do
    # Qt shows the tip once the pointer has rested on the icon for a moment; every move starts
    # that wait again, so move only now and then, to ask anew when a tip was missed.
    (( versuch % 10 == 1 )) && xdotool mousemove $((mitte_x + versuch % 20 / 10)) "$mitte_y"
    sleep 0.2
    tipp=$(/usr/bin/python3 "$work/tipps.py" 2>>"$work/atspi.log" | head -1)
    [ -n "$tipp" ] && break
done
[ "$tipp" = " Ombrix Palvaro 2.2" ] || fehler "tip of the icon: '$tipp'"

xdotool mousemove "$mitte_x" "$mitte_y" click 1
for _ in $(seq 100); do [ -n "$(hauptfenster)" ] && break; sleep 0.1; done
[ -n "$(hauptfenster)" ] || fehler "a left click on the icon did not bring the main window back"
for _ in $(seq 100); do xwininfo -tree -id "$panel" | grep -q '("palvaro" ' || break; sleep 0.1; done
! xwininfo -tree -id "$panel" | grep -q '("palvaro" ' || fehler "the icon stays after the window came back"
echo "icon in tint2 with tip '$tipp'; a left click brought the main window back"
