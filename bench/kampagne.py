"""A sniping campaign against the simulated site: many auctions ending close together, each with a
fault drawn from a seeded mix, and site-wide faults (sessions ended, connections refused) in the
gaps between bid times.

    kampagne.py planen ANZAHL SAAT ZEIT AUKTIONEN PLAN
        writes the auctions (for palvaro-sandbox --auktionen and sandbox-einrichten.py) and the plan
        of the site-wide faults
    kampagne.py auswerten HTTP-PORT ZEIT AUKTIONEN PLAN EREIGNISPROTOKOLL
        schedules the site-wide faults, waits until every auction has ended and its row shows an
        outcome, and prints from the site's record and the program's list how each snipe went.
        Exits 0 when every placeable snipe was confirmed between "Zeit" + 0.01 s and "Zeit" - 0.15 s
        before its end, none twice, the list shows no failure as something else, no bid group won
        more than its count and none fewer than it could.

Bid groups ("gruppe", "anzahl" K of an auction) join auctions without faults of their own or with a
rival: ends a minute apart, two seconds apart and in the same second, K of 1 and 2. A member held
back by its group (the event log says so) needs no confirmation. What a group could win is played
through on the site's record: members in the order of their bid times, each bid while the members
won plus those bid whose outcome is not known yet are fewer than K; an outcome is known AUSGANG
seconds after its end, or at once when the site answered the confirmation with "outbid"."""
import collections
import json
import os
import random
import statistics
import sys
import time
from datetime import datetime, timedelta

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from sandboxsteuerung import Sandbox, betrag  # noqa: E402

# A confirmation counts when it arrives between "Zeit" + FRUEH and "Zeit" - FENSTER before the end:
# aimed at the point, it lands on both sides of it.
FENSTER = 0.15
FRUEH = 0.01
MITGLIED = "palvaro_tester"
ERSTES_ENDE = 190  # seconds from now: the first bid window opens once the program has signed in
LUECKE = 20  # seconds without a bid time, for a site-wide fault
# A site-wide fault this long before a bid time may leave that bid no time to recover.
GEFAHR_VOR = 15

# Kinds of auction a bid group takes, and how long after a member's end its outcome is known.
GRUPPENARTEN = ("ohne", "rivale_vorher", "rivale_niedriger", "rivale_spaet")
AUSGANG = 10
# How long after its confirmation reached the site an "outbid" answer is known to the program.
ANTWORT = timedelta(milliseconds=100)
# The groups' patterns: the distance of their members' ends in seconds (lowest, highest).
MUSTER = {"eine Minute": (55, 65), "zwei Sekunden": (2, 2), "dieselbe Sekunde": (0, 0)}
GRUPPEN = 12

# The faults of one auction and their weights; "ergebnis" is what the site must end with.
ARTEN = {
    "ohne": 16,
    "rivale_vorher": 9,      # a higher maximum before the bid time: the site answers "outbid"
    "rivale_niedriger": 7,   # a lower maximum early on
    "rivale_spaet": 8,       # a higher maximum one second before the end, after the confirmation
    "teuer": 8,              # above 1.000 EUR, the bid written the German way
    "manuell": 5,            # watched only: no bid may go out
    "sofortkauf": 5,         # a buy-it-now listing: no bid may go out
    "formular_500": 6,       # the bid form fails once
    "pruefen_langsam": 6,    # the review page drips in slowly
    "pruefen_500": 6,        # the review page fails once
    "bestaetigung_abgeschnitten": 6,  # the answer to the confirmation is cut
    "bestaetigung_schweigen": 6,      # no answer to the confirmation comes
    "bestaetigung_abbruch": 6,        # the connection closes without an answer
}


def planen(anzahl, saat, zeit):
    rng = random.Random(saat)
    arten = rng.choices(list(ARTEN), weights=list(ARTEN.values()), k=anzahl)
    # Buy-it-now listings end late, so that their item page is read before their bid window opens.
    arten.sort(key=lambda a: a == "sofortkauf")
    auktionen, plan = [], []
    ende = ERSTES_ENDE
    luecken = {anzahl // 4: "sitzungen-beenden", anzahl // 2: "verweigern", 3 * anzahl // 4: "sitzungen-beenden"}
    for i, art in enumerate(arten):
        if i in luecken:
            # The site-wide fault acts two seconds after the last bid time before the gap.
            plan.append({"weg": luecken[i], "nachAuktion": auktionen[-1]["nummer"]})
            ende += LUECKE
        a = {"nummer": f"1100990{i:05d}", "titel": f"Kampagne {i} ({art})", "endeInSekunden": ende,
             "ganzeSekunde": True, "startpreis": "1,00", "meinGebot": "50,00", "art": art}
        if art == "rivale_vorher":
            a["rivalen"] = [{"name": "vorher", "maximum": "80,00", "sekundenVorEnde": 20}]
        elif art == "rivale_niedriger":
            a["rivalen"] = [{"name": "frueh", "maximum": "30,00"}]
        elif art == "rivale_spaet":
            a["rivalen"] = [{"name": "spaet", "maximum": "90,00", "sekundenVorEnde": 1}]
        elif art == "teuer":
            a["startpreis"] = 1000 + rng.randrange(0, 500)
            a["meinGebot"] = "1.600,00"
        elif art == "manuell":
            a["status"] = "Manuell"
        elif art == "sofortkauf":
            a["sofortKaufPreis"] = "99,00"
        elif art == "formular_500":
            a["stoerungen"] = [{"seite": "gebotsformular", "art": "fehlerseite", "anzahl": 1}]
        elif art == "pruefen_langsam":
            a["stoerungen"] = [{"seite": "pruefen", "art": "tropfen", "anzahl": 1}]
        elif art == "pruefen_500":
            a["stoerungen"] = [{"seite": "pruefen", "art": "fehlerseite", "anzahl": 1}]
        elif art.startswith("bestaetigung_"):
            a["stoerungen"] = [{"seite": "bestaetigung", "art": {"abgeschnitten": "zu-kurz", "schweigen": "schweigen",
                                                                  "abbruch": "abbruch"}[art[13:]], "anzahl": 1}]
        auktionen.append(a)
        # Several ends in the same second, and pauses of up to three.
        ende += rng.choice([0, 0, 1, 1, 2, 3])
    gruppen_bilden(auktionen)
    return auktionen, plan


def reihe(frei, erstes, groesse, unten, oben):
    """Members from erstes on, each unten to oben seconds after the one before; None when too few."""
    mitglieder = [erstes]
    for a in frei:
        if len(mitglieder) < groesse and a not in mitglieder \
                and unten <= a["endeInSekunden"] - mitglieder[-1]["endeInSekunden"] <= oben:
            mitglieder.append(a)
    return mitglieder if len(mitglieder) == groesse else None


def gruppen_bilden(auktionen):
    """Marks GRUPPEN bid groups among the auctions, the patterns and counts in turn."""
    frei = sorted((a for a in auktionen if a["art"] in GRUPPENARTEN), key=lambda a: a["endeInSekunden"])
    for g in range(GRUPPEN):
        muster = list(MUSTER)[g % len(MUSTER)]
        unten, oben = MUSTER[muster]
        anzahl = 1 + (g // len(MUSTER)) % 2
        # K + 1 members, each the given distance after the one before; two where that many are not free.
        mitglieder = next(filter(None, (reihe(frei, erstes, groesse, unten, oben)
                                        for groesse in (anzahl + 1, 2) for erstes in frei)), None)
        if not mitglieder:
            continue
        for a in mitglieder:
            a.update({"gruppe": f"G{g + 1:02d}", "anzahl": anzahl, "muster": muster})
            frei.remove(a)


def gruppen_spielen(meine, enden, zeit, stand, bestaetigt):
    """Per group: K, the members won, and what the rule could have won on the site's record."""
    gruppen = collections.defaultdict(list)
    for nummer, a in meine.items():
        if "gruppe" in a:
            gruppen[a["gruppe"]].append(nummer)
    ergebnis = {}
    for name, mitglieder in gruppen.items():
        anzahl = meine[mitglieder[0]]["anzahl"]
        gewonnen = [n for n in mitglieder if stand[n].get("hoechstbieter") == MITGLIED]
        # Winnable: the final price stayed below the maximum, or the account led at the end.
        gewinnbar = {n for n in mitglieder if n in gewonnen or betrag(str(stand[n]["preis"])) < betrag(meine[n]["meinGebot"])}
        geboten = []
        # Members with the same bid moment go in the order the program took: the one it confirmed first.
        for n in sorted(mitglieder, key=lambda n: (enden[n], n not in bestaetigt)):
            bietzeit = enden[n] - timedelta(seconds=zeit)
            bekannt = [m for m in geboten if enden[m] + timedelta(seconds=AUSGANG) <= bietzeit
                       or any(e["ergebnis"] == "ueberboten"
                              and enden[m] - timedelta(seconds=e["vorEnde"]) + ANTWORT <= bietzeit
                              for e in bestaetigt.get(m, []))]
            sicher_gewonnen = sum(1 for m in bekannt if m in gewinnbar)
            offen = len(geboten) - len(bekannt)
            if sicher_gewonnen + offen < anzahl:
                geboten.append(n)
        ergebnis[name] = (anzahl, len(gewonnen), min(anzahl, sum(1 for m in geboten if m in gewinnbar)),
                          meine[mitglieder[0]]["muster"])
    return ergebnis


def gefaehrdet(ende, zeit, storungen):
    """Whether a site-wide fault falls where the bid cannot recover from it before its bid time."""
    bietzeit = ende - timedelta(seconds=zeit)
    return any(bietzeit - timedelta(seconds=GEFAHR_VOR) < t <= bietzeit + timedelta(seconds=1) for t in storungen)


def verteilung(abweichungen):
    """Median, 95th percentile and worst of (milliseconds, auction) pairs, as one line."""
    werte = sorted(w for w, _ in abweichungen)
    p95 = werte[min(len(werte) - 1, max(0, -(-95 * len(werte) // 100) - 1))]
    schlechteste = max(abweichungen, key=lambda x: abs(x[0]))
    return (f"Median {statistics.median(werte):.0f} ms, 95. Perzentil {p95:.0f} ms, "
            f"schlechteste {schlechteste[0]:.0f} ms ({schlechteste[1]}), früheste {werte[0]:.0f} ms, "
            f"{len(werte)} Bestätigungen")


def liste_lesen():
    from zugang import lesen_versuchen
    for _ in range(20):
        gelesen = lesen_versuchen()
        if gelesen is not None and gelesen[0]:
            return gelesen
        time.sleep(0.5)
    return [], []


def auswerten(http, zeit, auktionen_datei, plan_datei, protokoll_datei):
    site = Sandbox(http)
    meine = {a["nummer"]: a for a in json.load(open(auktionen_datei, encoding="utf-8"))}
    enden = {a["nummer"]: datetime.fromisoformat(a["ende"]) for a in site.auktionen()}
    storungen = []
    for p in json.load(open(plan_datei, encoding="utf-8")):
        moment = enden[p["nachAuktion"]] - timedelta(seconds=zeit - 2)
        daten = {"ab": moment.isoformat(timespec="milliseconds")}
        if p["weg"] == "verweigern":
            daten["sekunden"] = 3
        antwort = site.steuern(p["weg"], daten)
        storungen.append(datetime.fromisoformat(antwort["geplant"]))
        print(f"{p['weg']} um {antwort['geplant']}")
    letztes = max(enden.values()).timestamp()

    scharf = {n for n, a in meine.items() if a["art"] not in ("manuell", "sofortkauf")}
    zeilen = {}
    while time.time() < letztes + 60:
        time.sleep(5)
        if time.time() < letztes + 10:
            continue
        gelesen, _ = liste_lesen()
        # A group member's status cell names its group after its status ("H. B. · G01").
        zeilen = {z[0]: z[:5] + [z[5].split(" · ")[0]] + z[6:] for z in gelesen if len(z) > 5}
        offen = [n for n in scharf if zeilen.get(n, [""] * 6)[5] in ("Auto", "Setzen", "Warten", "Bieten", "")]
        if not offen and all(z[2] == "Auktion beendet" for z in zeilen.values()):
            break

    stand = {a["nummer"]: a for a in site.auktionen()}
    bestaetigt = collections.defaultdict(list)
    for e in site.gebote():
        if e["art"] == "bestaetigung":
            bestaetigt[e["nummer"]].append(e)

    # The members whose group held their bid back before its confirmation, by the event log.
    protokoll = open(protokoll_datei, encoding="cp1252", errors="replace").read() if os.path.exists(protokoll_datei) else ""
    zurueck = {n for n in meine if f"Gebot auf Auktion {n} nicht bestätigt: Gruppe" in protokoll}
    zaehler = collections.Counter()
    abweichungen = []
    befunde = []
    for nummer, a in sorted(meine.items(), key=lambda x: enden[x[0]]):
        eigene = bestaetigt.get(nummer, [])
        zeile = zeilen.get(nummer, [""] * 6)
        status = zeile[5]
        gewonnen = stand[nummer].get("hoechstbieter") == MITGLIED
        if nummer not in scharf:
            zaehler["ohne Gebot (manuell, Sofort-Kauf)"] += 1
            if eigene:
                befunde.append(f"{nummer} {a['art']}: {len(eigene)} Bestätigungen, obwohl kein Gebot hinausgehen darf")
            continue
        if nummer in zurueck:
            zaehler["von der Gruppe zurückgehalten"] += 1
            if eigene:
                befunde.append(f"{nummer} {a['art']}: {len(eigene)} Bestätigungen, obwohl die Gruppe es zurückhielt")
            elif not status.startswith("Gruppe"):
                zaehler["Fehlschlag, den die Liste nicht zeigt"] += 1
                befunde.append(f"{nummer} {a['art']}: zurückgehalten, Liste zeigt {status!r}")
            continue
        platzierbar = not gefaehrdet(enden[nummer], zeit, storungen)
        if not platzierbar:
            zaehler["nicht platzierbar (Störung der ganzen Seite kurz vor der Bietzeit)"] += 1
        for e in eigene:
            abweichungen.append(((zeit - e["vorEnde"]) * 1000, nummer))
        if not eigene:
            fall = "verpasst"
        elif len(eigene) > 1:
            fall = "doppelt bestätigt"
        else:
            vor_ende = eigene[0]["vorEnde"]
            if vor_ende <= 0:
                fall = "nach dem Ende"
            elif vor_ende > zeit + FRUEH:
                fall = "zu früh"
            elif vor_ende >= zeit - FENSTER:
                fall = "im Fenster"
            else:
                fall = "spät"
        if platzierbar:
            zaehler[fall] += 1
            if fall != "im Fenster":
                befunde.append(f"{nummer} {a['art']}: {fall}, {[(e['vorEnde'], e['ergebnis']) for e in eigene]}")
        # What the list shows after the end must be the truth: "H. B." only when the site says the
        # account won; a bid that never reached the site while it would have won shows "Fehler".
        angenommen = any(e["ergebnis"] in ("hoechstbieter", "ueberboten") for e in eigene)
        preis_darunter = betrag(str(stand[nummer]["preis"])) < betrag(a["meinGebot"])
        if gewonnen:
            richtig = status == "H. B."
        elif angenommen or not preis_darunter:
            richtig = status in ("Ü. B.", "Fehler")
        else:
            richtig = status == "Fehler"
        if not richtig:
            zaehler["Fehlschlag, den die Liste nicht zeigt"] += 1
            befunde.append(f"{nummer} {a['art']}: Liste zeigt {status!r}, Seite: gewonnen={gewonnen}, "
                           f"Bestätigungen {[(e['vorEnde'], e['ergebnis']) for e in eigene]}")

    print()
    print(f"Auktionen: {len(meine)}, mit Gebot: {len(scharf)}, Zeit = {zeit:g} s, "
          f"Fenster: {zeit + FRUEH:.2f} s bis {zeit - FENSTER:.2f} s vor dem Ende")
    print()
    print("| Ergebnis (platzierbare Gebote, sonst vermerkt) | Anzahl |")
    print("|---|---|")
    for fall in ("im Fenster", "spät", "nach dem Ende", "zu früh", "verpasst", "doppelt bestätigt",
                 "Fehlschlag, den die Liste nicht zeigt", "nicht platzierbar (Störung der ganzen Seite kurz vor der "
                 "Bietzeit)", "ohne Gebot (manuell, Sofort-Kauf)", "von der Gruppe zurückgehalten"):
        print(f"| {fall} | {zaehler[fall]} |")
    gruppen = gruppen_spielen(meine, enden, zeit, stand, bestaetigt)
    zu_viel = [g for g, (k, gewonnen, _, _) in gruppen.items() if gewonnen > k]
    zu_wenig = [g for g, (k, gewonnen, moeglich, _) in gruppen.items() if gewonnen < moeglich]
    print(f"| Gruppen mit mehr gewonnen als gewünscht (Ziel 0) | {len(zu_viel)} |")
    print(f"| Gruppen, die weniger gewannen als sie konnten (Ziel 0) | {len(zu_wenig)} |")
    print()
    print("Gruppen: " + "; ".join(f"{g} ({m}, K {k}): {gewonnen} gewonnen, {moeglich} möglich"
                                  for g, (k, gewonnen, moeglich, m) in sorted(gruppen.items())))
    befunde += [f"Gruppe {g}: mehr gewonnen als gewünscht" for g in zu_viel]
    befunde += [f"Gruppe {g}: weniger gewonnen als möglich" for g in zu_wenig]
    if abweichungen:
        print()
        print("Abweichung vom Punkt \"Zeit\" (später positiv): " + verteilung(abweichungen))
        # Confirmations of auctions ending in the same second share their moment: whether they
        # queue behind each other shows in how they land by the size of their crowd.
        gedraenge = collections.Counter(enden[n] for _, n in abweichungen)
        for name, passt in (("allein", lambda k: k == 1), ("zu zweit", lambda k: k == 2), ("zu dritt und mehr", lambda k: k >= 3)):
            gruppe = [(w, n) for w, n in abweichungen if passt(gedraenge[enden[n]])]
            if gruppe:
                print(f"  {name} im selben Moment: " + verteilung(gruppe))
    print()
    arten = collections.Counter(a["art"] for a in meine.values())
    print("Störungen:", ", ".join(f"{k} {v}" for k, v in sorted(arten.items())))
    for b in befunde:
        print("  " + b)
    ziel = zaehler["im Fenster"] == sum(1 for n in scharf - zurueck if not gefaehrdet(enden[n], zeit, storungen))
    fehler = zaehler["doppelt bestätigt"] + zaehler["Fehlschlag, den die Liste nicht zeigt"] + len(zu_viel) + len(zu_wenig)
    return 0 if ziel and not fehler and not any("obwohl" in b for b in befunde) else 1


if __name__ == "__main__":
    if sys.argv[1] == "planen":
        auktionen, plan = planen(int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]))
        json.dump(auktionen, open(sys.argv[5], "w", encoding="utf-8"), ensure_ascii=False)
        json.dump(plan, open(sys.argv[6], "w", encoding="utf-8"))
    else:
        sys.exit(auswerten(sys.argv[2], float(sys.argv[3]), sys.argv[4], sys.argv[5], sys.argv[6]))
