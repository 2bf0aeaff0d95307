#!/usr/bin/env bash
# Changing a bid by hand with both popups on, under openbox: a double click on a row opens
# "Auktion ändern" while the quick help of the list and the instant message about the auctions
# that end soon follow the pointer; the click into the bid field reaches it, the typed bid is
# stored in DataBas.dat.
set -euo pipefail
palvaro=$1
hier=$(cd "$(dirname "$0")" && pwd)
source "$hier/arbeitsordner.sh"
source "$hier/desktop.sh"

# Every host on a closed port of loopback; nothing is fetched for a change.
desktop_einrichten 127.0.0.1:9
echo "e2e-geheim" | "$palvaro" --konto e2e_bieter --data-dir "$work/daten" >/dev/null
# Five auctions ending in two hours: orange, each a line of the instant message, which scrolls.
ende=$(date -d '+2 hours' '+%d.%m.%Y %H:%M:%S')
{
    printf '<SPR>\r\n'
    printf '3001<S>Loetkolben<S>%s<S>200,00<S>Auto\r\n' "$ende"
    for n in 3002 3003 3004 3005; do printf '%s<S>Zange %s<S>%s<S><S>Manuell\r\n' "$n" "$n" "$ende"; done
} >"$work/daten/DataBas.dat"

xvfb_starten 1366x768
openbox_starten || fehler "openbox did not take the display"

programm_pruefen "$palvaro" "$hier/aenderung_pruefen.py" "$work/daten/DataBas.dat" || fehler "the bid was not changed with both popups on"
