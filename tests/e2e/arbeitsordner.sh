# Sourced by the end-to-end scripts: a work folder of their own and the processes they start
# (pids+=(...)), both gone when the script ends, however it ends.
work=$(mktemp -d)
pids=()
aufraeumen() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap aufraeumen EXIT
