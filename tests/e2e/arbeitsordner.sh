# Sourced by the end-to-end scripts: a work folder of their own and the processes they start
# (pids+=(...)), both gone when the script ends, however it ends; the simulated site with the
# program's folders pointed at it; and the event log as text.
work=$(mktemp -d)
pids=()
# Whether process $1 still runs as a child of this shell. The number of a process that ended long
# ago may belong to another test's program by now, which must not be ended in its place.
eigenes_kind() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    set -- ${stat##*) }
    [ "$2" = "$BASHPID" ]
}
aufraeumen() {
    for pid in "${pids[@]}"; do
        if eigenes_kind "$pid"; then kill "$pid" 2>/dev/null || true; fi
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap aufraeumen EXIT

# The event log fehlerM.txt as text for the terminal. It is Windows-1252, so grep needs -a on it
# (else it takes the first umlaut for binary and drops the lines from there on).
ereignisse() {
    if command -v iconv >/dev/null 2>&1; then
        iconv -c -f WINDOWS-1252 -t UTF-8 "$1" 2>/dev/null || true
    else
        cat "$1" 2>/dev/null || true
    fi
}

# Starts palvaro-sandbox (the command and its own options in "$@") with the auctions of
# $work/auktionen.json, waits until it listens, and sets http to its port.
sandbox_starten() {
    "$@" --auktionen "$work/auktionen.json" --status-datei "$work/status.json" >"$work/sandbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/status.json" ] && break; sleep 0.1; done
    [ -s "$work/status.json" ] || { echo "the sandbox did not start"; cat "$work/sandbox.log"; exit 1; }
    http=$(/usr/bin/python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['http'])" "$work/status.json")
}

# Settings and data folder ($work/config, $work/daten) with every host on the started sandbox and
# its auctions in DataBas.dat, and a home folder of their own ($work/heim); "$@": the sandbox's
# certificate, when the program is to trust it. It is trusted as a real site's is, through the
# certificate store the browser engine reads ($HOME/.pki/nssdb), so the first handshake holds.
# No system services and no host beyond loopback.
programm_einrichten() {
    export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run HOME=$work/heim
    mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
    export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/kein-bus
    if [ $# -gt 0 ]; then
        mkdir -p "$HOME/.pki/nssdb"
        certutil -d "sql:$HOME/.pki/nssdb" -N --empty-password
        certutil -d "sql:$HOME/.pki/nssdb" -A -t "CT,," -n palvaro-sandbox -i "$1"
    fi
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../../scripts/sandbox-einrichten.py" \
        "$work" "$work/status.json" "$work/auktionen.json"
}

# programm_pruefen PALVARO PRUEFER [ARGUMENTE…]: the program on $work/daten, on a session bus of
# its own, while the checker (a Python script, with its arguments) runs; fails when the checker
# fails or the program ended before it. The program's standard error is in $work/palvaro.log.
programm_pruefen() {
    local palvaro=$1
    shift
    dbus-run-session -- bash -c '
        # The accessibility bus must be up before the program starts, or it does not join the tree.
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
        "$1" --data-dir "$2/daten" 2>"$2/palvaro.log" &
        programm=$!
        shift 2
        /usr/bin/python3 "$@"
        ergebnis=$?
        kill -0 $programm || { echo "the program ended"; exit 1; }
        kill $programm; wait $programm 2>/dev/null
        exit $ergebnis
    ' _ "$palvaro" "$work" "$@"
}

# gruppen_bilden PALVARO: the bid groups that the auctions of $work/auktionen.json name ("gruppe",
# "anzahl"), formed in the data folder with palvaro --gruppe before the program starts.
gruppen_bilden() {
    /usr/bin/python3 -c '
import json, sys
gruppen = {}
for a in json.load(open(sys.argv[1], encoding="utf-8")):
    if "gruppe" in a:
        gruppen.setdefault((a["gruppe"], a["anzahl"]), []).append(a["nummer"])
for (name, anzahl), nummern in gruppen.items():
    print(name, anzahl, *nummern)' "$work/auktionen.json" >"$work/gruppen.txt"
    while read -r name anzahl nummern; do
        "$1" --gruppe "$name" --anzahl "$anzahl" $nummern --data-dir "$work/daten" >/dev/null
    done <"$work/gruppen.txt"
}

# The settings lines that point every host of the program at a closed port of loopback, for a
# run without the simulated site (append them to a settings file below its "[General]").
hosts_auf_loopback() {
    printf 'ReferenzHost=127.0.0.1\nSommerTabelle=http://127.0.0.1:1/sommer.mic\nVerbindugsModus=3\nFAQ=0\n'
    for host in ArtikelHost SeiteDE SeiteUS AnmeldeHostDE AnmeldeHostUS MeinEbayHostDE MeinEbayHostUS \
        GebotHostUS UebersichtHostDE ZeitseiteHostDE StartseiteHostDE SucheHostDE; do
        printf '%s=127.0.0.1:9\n' "$host"
    done
    for i in 1 2 3 4 5 6 7; do printf 'Zeitserver%s=127.0.0.1:1\n' "$i"; done
}

# timedated_starten PARAMETERS: a system bus of the test's own, exported as DBUS_SYSTEM_BUS_ADDRESS,
# with python-dbusmock's timedated on it (its parameters as JSON), which takes SetTime and changes
# nothing; the calls it got are in $work/timedated.log.
timedated_starten() {
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/systembus" --print-address=3 \
        3>"$work/systembus.adresse" 2>>"$work/systembus.log" &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/systembus.adresse" ] && break; sleep 0.1; done
    [ -s "$work/systembus.adresse" ] || { echo "dbus-daemon did not start"; exit 1; }
    export DBUS_SYSTEM_BUS_ADDRESS=$(head -1 "$work/systembus.adresse")
    /usr/bin/python3 -m dbusmock --template timedated -p "$1" -l "$work/timedated.log" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do
        dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.timedate1 2>/dev/null |
            grep -q 'boolean true' && return 0
        sleep 0.1
    done
    echo "the timedated stand-in did not start (package python3-dbusmock)"
    exit 1
}

# xvfb_starten [SIZE]: a virtual display of its own (1280x800 unless SIZE says), exported as DISPLAY.
# Tests that run side by side start and end their displays at the same moments; a display that
# does not answer is started anew.
xvfb_starten() {
    for _ in 1 2 3; do
        : >"$work/display"
        Xvfb -displayfd 3 -screen 0 "${1:-1280x800}x24" -nolisten tcp 3>"$work/display" 2>>"$work/xvfb.log" &
        pids+=($!)
        for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
        export DISPLAY=:$(cat "$work/display")
        xdpyinfo >/dev/null 2>&1 && return 0
        kill "${pids[-1]}" 2>/dev/null || true
    done
    echo "Xvfb did not start"
    cat "$work/xvfb.log"
    exit 1
}
