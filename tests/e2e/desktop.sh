# Sourced by the end-to-end scripts that run the program on a display of their own, after
# arbeitsordner.sh: the program's folders and settings inside the work folder, no system
# services, and every host of the program on loopback.

# fehler TEXT: the test fails with TEXT, the ends of the work folder's logs and of the event log.
fehler() {
    echo "$1"
    for log in "$work"/*.log; do echo "== $log"; tail -20 "$log"; done
    echo "== event log"; ereignisse "$work/daten/fehlerM.txt" | tail -30
    exit 1
}

# desktop_einrichten HOST: the site's hosts at HOST (loopback with a port), the time servers on
# a closed port of loopback; a LAN connection and no FAQ at start, so that nothing waits.
desktop_einrichten() {
    export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/kein-bus
    mkdir -p "$work/daten" "$XDG_CONFIG_HOME/Ombrix Software"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    {
        echo '[General]'
        for h in ArtikelHost SeiteDE SeiteUS AnmeldeHostDE AnmeldeHostUS MeinEbayHostDE MeinEbayHostUS GebotHostUS \
            UebersichtHostDE ZeitseiteHostDE StartseiteHostDE SucheHostDE; do
            echo "$h=$1"
        done
        for i in 1 2 3 4 5 6 7; do echo "Zeitserver$i=127.0.0.1:1"; done
        echo "SommerTabelle=http://$1/sommer.mic"
        echo 'ReferenzHost=127.0.0.1'
        echo 'VerbindugsModus=3'
        echo 'FAQ=0'
    } > "$XDG_CONFIG_HOME/Ombrix Software/Ombrix Palvaro 2.2.conf"
}

# openbox_starten: openbox as the window manager of the display; false when it did not take the
# display within ten seconds.
openbox_starten() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    return 1
}
