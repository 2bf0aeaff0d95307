# Sourced by the end-to-end scripts: a work folder of their own and the processes they start
# (pids+=(...)), both gone when the script ends, however it ends; and the event log as text.
work=$(mktemp -d)
pids=()
aufraeumen() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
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
