#!/usr/bin/env bash
# The real program snipes on the simulated site, headless with the real browser engine: the
# account stored with --konto, armed auctions in the list; the program signs in, enters each
# maximum bid inside its window, confirms it "Zeit" seconds before the end and shows what the
# site decided. Read through the accessibility tree and the site's own record.
#
#   bieten.sh SZENARIO PALVARO SANDBOX
#   drei:         three auctions ending within two minutes, one outbid by a rival before the bid time
#   sitzungsende: the site ends every session before the bid window opens; the program signs in again
#   sitzung_wartend: the site ends every session while the bids wait on their review pages, and
#                    once more shortly before the first bid time; every bid still lands in time
#   stoerungen:   a damaged record whose box nobody answers, a bid written the German way, an outbid
#                 answer to the confirmation, a rival one second before the end, a cut answer
#   seitenuhr:    the site's clock (pages, ends, time service) 1.5 s ahead of the PC's and a clock
#                 service that takes SetTime and changes nothing: every bid lands in its window
#                 ("Zeit" to "Zeit" - 0.15 s before the end, give or take the 16 ms to which the
#                 time queries know it) by the site's clock
#   verlauf:      won, outbid before, outbid in the last second, watched only; "Beendete löschen"
#                 puts all four into the history, which `palvaro --verlauf` lists as the site decided
#   gruppen:      three bid groups and one auction outside: one of three whose first member a rival
#                 wins, one of two ending two seconds apart, two of three; the site's record shows
#                 no group over its count and each filled where it could be
set -euo pipefail
szenario=$1
palvaro=$2
sandbox=$3
hier=$(cd "$(dirname "$0")" && pwd)
source "$hier/arbeitsordner.sh"

case $szenario in
drei)
    cat > "$work/auktionen.json" <<'JSON'
[
  {"nummer": "110077000001", "titel": "Röhrenradio Grundig", "endeInSekunden": 75, "ganzeSekunde": true,
   "startpreis": "5,00", "meinGebot": "25,00", "erwartet": "H. B."},
  {"nummer": "110077000002", "titel": "Märklin Dampflok", "endeInSekunden": 90, "ganzeSekunde": true,
   "startpreis": "10,00", "rivalen": [{"name": "bahnhof_b", "maximum": "60,00", "sekundenVorEnde": 20}],
   "meinGebot": "40,00", "erwartet": "Ü. B."},
  {"nummer": "110077000003", "titel": "Leica Summicron", "endeInSekunden": 105, "ganzeSekunde": true,
   "startpreis": "1,00", "rivalen": [{"name": "fotofan", "maximum": "18,00"}], "meinGebot": "30,00",
   "erwartet": "H. B."}
]
JSON
    ;;
sitzungsende)
    # The bid window opens "Zeit" + 180 s before the end: here after the program has signed in.
    cat > "$work/auktionen.json" <<'JSON'
[
  {"nummer": "110077000011", "titel": "Zinnsoldaten", "endeInSekunden": 215, "ganzeSekunde": true,
   "startpreis": "3,00", "rivalen": [{"name": "sammler77", "maximum": "12,00"}], "meinGebot": "20,00",
   "erwartet": "H. B."}
]
JSON
    ;;
sitzung_wartend)
    cat > "$work/auktionen.json" <<'JSON'
[
  {"nummer": "110077000031", "titel": "Kofferradio", "endeInSekunden": 90, "ganzeSekunde": true,
   "startpreis": "2,00", "meinGebot": "15,00", "erwartet": "H. B."},
  {"nummer": "110077000032", "titel": "Taschenlampe", "endeInSekunden": 100, "ganzeSekunde": true,
   "startpreis": "1,00", "meinGebot": "9,00", "erwartet": "H. B."},
  {"nummer": "110077000033", "titel": "Wecker", "endeInSekunden": 110, "ganzeSekunde": true,
   "startpreis": "3,00", "meinGebot": "11,00", "erwartet": "H. B."}
]
JSON
    ;;
stoerungen)
    # 21: the file holds the bid as a German user writes it. 22: a bid that is no amount makes its
    # record damaged; the box about it stays unanswered. 23: a rival's higher maximum arrives
    # before the bid time, so the site answers the confirmation with "outbid". 24: a rival bids one
    # second before the end, after the confirmation. 25: the answer to the confirmation is cut.
    cat > "$work/auktionen.json" <<'JSON'
[
  {"nummer": "110077000021", "titel": "Bauhaus-Leuchte", "endeInSekunden": 80, "ganzeSekunde": true,
   "startpreis": 1000, "meinGebot": "1.600,00", "erwartet": "H. B."},
  {"nummer": "110077000022", "titel": "Kaputter Eintrag", "endeInSekunden": 85, "ganzeSekunde": true,
   "startpreis": "1,00", "meinGebot": "zwölf Euro", "beschaedigt": true},
  {"nummer": "110077000023", "titel": "Märklin Krokodil", "endeInSekunden": 95, "ganzeSekunde": true,
   "startpreis": "10,00", "rivalen": [{"name": "bahnhof_b", "maximum": "60,00", "sekundenVorEnde": 20}],
   "meinGebot": "40,00", "erwartet": "Ü. B.", "antwort": "ueberboten",
   "log": ["Gebot auf Auktion 110077000023 gesetzt und überboten"],
   "logNicht": ["Gebot auf Auktion 110077000023 nicht gesetzt"]},
  {"nummer": "110077000024", "titel": "Rollei 35", "endeInSekunden": 110, "ganzeSekunde": true,
   "startpreis": "5,00", "rivalen": [{"name": "spaetbieter", "maximum": "90,00", "sekundenVorEnde": 1}],
   "meinGebot": "50,00", "erwartet": "Ü. B.", "antwort": "hoechstbieter"},
  {"nummer": "110077000025", "titel": "Braun SK 4", "endeInSekunden": 125, "ganzeSekunde": true,
   "startpreis": "7,00", "meinGebot": "70,00", "erwartet": "H. B.",
   "stoerungen": [{"seite": "bestaetigung", "art": "zu-kurz", "anzahl": 1}],
   "log": ["nicht noch einmal bestätigt"]}
]
JSON
    ;;
seitenuhr)
    # The time query starts 6 s after the program finds the internet, its refinement takes 25 s:
    # the bids wait on their review pages meanwhile and move when the offset is known.
    cat > "$work/auktionen.json" <<'JSON'
[
  {"nummer": "110077000041", "titel": "Bahnhofsuhr", "endeInSekunden": 80, "ganzeSekunde": true,
   "startpreis": "5,00", "meinGebot": "25,00", "erwartet": "H. B."},
  {"nummer": "110077000042", "titel": "Taschenuhr", "endeInSekunden": 95, "ganzeSekunde": true,
   "startpreis": "3,00", "rivalen": [{"name": "uhrmacher", "maximum": "14,00"}], "meinGebot": "30,00",
   "erwartet": "H. B."},
  {"nummer": "110077000043", "titel": "Sanduhr", "endeInSekunden": 110, "ganzeSekunde": true,
   "startpreis": "1,00", "meinGebot": "12,00", "erwartet": "H. B."}
]
JSON
    ;;
verlauf)
    # Won; outbid before the bid time; outbid by a rival one second before the end, after the
    # confirmation; watched only. Then "Beendete löschen", and `palvaro --verlauf` lists them.
    cat > "$work/auktionen.json" <<'JSON'
[
  {"nummer": "110077000051", "titel": "Kofferradio Nordmende", "endeInSekunden": 75, "ganzeSekunde": true,
   "startpreis": "5,00", "meinGebot": "1.025,00", "erwartet": "H. B."},
  {"nummer": "110077000052", "titel": "Märklin Tenderlok; H0", "endeInSekunden": 85, "ganzeSekunde": true,
   "startpreis": "10,00", "rivalen": [{"name": "bahnhof_b", "maximum": "60,00", "sekundenVorEnde": 20}],
   "meinGebot": "40,00", "erwartet": "Ü. B.", "antwort": "ueberboten"},
  {"nummer": "110077000053", "titel": "Rollei 35 S", "endeInSekunden": 95, "ganzeSekunde": true,
   "startpreis": "5,00", "rivalen": [{"name": "spaetbieter", "maximum": "90,00", "sekundenVorEnde": 1}],
   "meinGebot": "50,00", "erwartet": "Ü. B.", "antwort": "hoechstbieter"},
  {"nummer": "110077000054", "titel": "Agfa Box 44", "endeInSekunden": 100, "ganzeSekunde": true,
   "startpreis": "2,00", "rivalen": [{"name": "fotofan", "maximum": "7,00"}], "meinGebot": "",
   "status": "Manuell", "erwartet": "Manuell", "ohneGebot": true}
]
JSON
    ;;
gruppen)
    # Kamera: the rival outbids the first member before its bid time, the second is won, the third
    # is stopped. Objektiv: the second member's bid time falls before the first's outcome. Blitz:
    # the first won, the second outbid by a rival, the third bid and won.
    cat > "$work/auktionen.json" <<'JSON'
[
  {"nummer": "110077000051", "titel": "Kamera A", "endeInSekunden": 75, "ganzeSekunde": true, "startpreis": "5,00",
   "rivalen": [{"name": "fotofan", "maximum": "60,00", "sekundenVorEnde": 20}], "meinGebot": "40,00",
   "gruppe": "Kamera", "anzahl": 1, "erwartet": "verloren"},
  {"nummer": "110077000052", "titel": "Kamera B", "endeInSekunden": 90, "ganzeSekunde": true, "startpreis": "5,00",
   "meinGebot": "40,00", "gruppe": "Kamera", "anzahl": 1, "erwartet": "gewonnen"},
  {"nummer": "110077000053", "titel": "Kamera C", "endeInSekunden": 105, "ganzeSekunde": true, "startpreis": "5,00",
   "meinGebot": "40,00", "gruppe": "Kamera", "anzahl": 1, "erwartet": "nicht geboten", "status": "Gruppe erfüllt"},
  {"nummer": "110077000061", "titel": "Objektiv A", "endeInSekunden": 80, "ganzeSekunde": true, "startpreis": "3,00",
   "meinGebot": "30,00", "gruppe": "Objektiv", "anzahl": 1, "erwartet": "gewonnen"},
  {"nummer": "110077000062", "titel": "Objektiv B", "endeInSekunden": 82, "ganzeSekunde": true, "startpreis": "3,00",
   "meinGebot": "30,00", "gruppe": "Objektiv", "anzahl": 1, "erwartet": "nicht geboten",
   "status": "Gruppe: Ausgang von 110077000061 offen"},
  {"nummer": "110077000071", "titel": "Blitz A", "endeInSekunden": 95, "ganzeSekunde": true, "startpreis": "2,00",
   "meinGebot": "20,00", "gruppe": "Blitz", "anzahl": 2, "erwartet": "gewonnen"},
  {"nummer": "110077000072", "titel": "Blitz B", "endeInSekunden": 110, "ganzeSekunde": true, "startpreis": "2,00",
   "rivalen": [{"name": "blitzer", "maximum": "50,00", "sekundenVorEnde": 20}], "meinGebot": "20,00",
   "gruppe": "Blitz", "anzahl": 2, "erwartet": "verloren"},
  {"nummer": "110077000073", "titel": "Blitz C", "endeInSekunden": 120, "ganzeSekunde": true, "startpreis": "2,00",
   "meinGebot": "20,00", "gruppe": "Blitz", "anzahl": 2, "erwartet": "gewonnen"},
  {"nummer": "110077000081", "titel": "Stativ", "endeInSekunden": 100, "ganzeSekunde": true, "startpreis": "4,00",
   "rivalen": [{"name": "stativfan", "maximum": "9,00"}], "meinGebot": "25,00", "erwartet": "gewonnen"}
]
JSON
    ;;
*)
    echo "unknown scenario $szenario" >&2
    exit 2
    ;;
esac

sandbox_starten "$sandbox" --zertifikat "$work/sandbox.crt"
programm_einrichten "$work/sandbox.crt"
if [ "$szenario" = seitenuhr ]; then
    /usr/bin/python3 -c "import sys; sys.path.insert(0, sys.argv[1]); from sandboxsteuerung import Sandbox; \
print('site clock', Sandbox(sys.argv[2]).steuern('uhr', {'versatzMs': 1500}))" "$hier" "$http"
    # NTP off, so that the program sets the clock, which the stand-in leaves as it is.
    timedated_starten '{"NTP": false}'
fi

gruppen_bilden "$palvaro"
pruefer=bieten_pruefen.py
[ "$szenario" = gruppen ] && pruefer=gruppen_pruefen.py

export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
xvfb_starten
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# The account goes in as a user would give it, inside the session bus the program runs on, so
# that it finds its key again.
dbus-run-session -- bash -c '
    printf "%s\n" geheim | "$1" --konto palvaro_tester --bieterzeit 4 --data-dir "$2/daten" || exit 1
    "$1" --data-dir "$2/daten" 2>"$2/palvaro.log" &
    programm=$!
    /usr/bin/python3 "$3/$6" "$4" "$2/auktionen.json" 4 "$5" "$2/daten"
    ergebnis=$?
    if [ $ergebnis -eq 0 ] && [ "$5" = verlauf ]; then
        /usr/bin/python3 "$3/verlauf_pruefen.py" "$4" "$2/auktionen.json" "$1" "$2/daten"
        ergebnis=$?
    fi
    kill -0 $programm || { echo "the program ended"; exit 1; }
    kill $programm; wait $programm 2>/dev/null
    exit $ergebnis
' _ "$palvaro" "$work" "$hier" "$http" "$szenario" "$pruefer" || {
    [ -f "$work/timedated.log" ] && { echo "--- timedated stand-in"; cat "$work/timedated.log"; }
    echo "--- program stderr"; tail -30 "$work/palvaro.log"
    echo "--- event log"
    ereignisse "$work/daten/fehlerM.txt" |
        grep -a -v -E "Seite (geladen|wird ausgewertet|wird erkannt)|Seitentext gelesen|^js:" | tail -120 || true
    exit 1
}

# The site's certificate is trusted as a real site's is: no handshake failed and was let through
# afterwards. Every confirmation that reached the site has its landing report in the event log.
ereignisse "$work/daten/fehlerM.txt" > "$work/ereignisse.txt"
if grep -a "Zertifikat" "$work/ereignisse.txt"; then
    echo "the certificate was not trusted at the first handshake"
    exit 1
fi
bestaetigt=$(/usr/bin/python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
from sandboxsteuerung import Sandbox
print(sum(1 for e in Sandbox(sys.argv[2]).gebote() if e["art"] == "bestaetigung"))' "$hier" "$http")
berichte=$(grep -a -c "Landebericht " "$work/ereignisse.txt" || true)
if [ "$berichte" -lt "$bestaetigt" ]; then
    echo "$bestaetigt confirmations reached the site, $berichte landing reports in the event log"
    exit 1
fi
grep -a "Landebericht " "$work/ereignisse.txt"
