"""Points a fresh settings folder at a running palvaro-sandbox and writes the data folder's
DataBas.dat with its auctions, so that the program started with XDG_CONFIG_HOME=ORDNER/config
and --data-dir ORDNER/daten watches them and talks to 127.0.0.1 only.

    python3 sandbox-einrichten.py ORDNER STATUS AUKTIONEN [ZERTIFIKAT]

STATUS is the sandbox's --status-datei; AUKTIONEN the JSON the auctions were made from, whose
entries may carry "meinGebot" (default "50,00") and "status" (default "Auto") for the list;
those marked "nurBeobachtet" are only on the site's watch list, for "Mein eBay" to import."""
import json
import os
import sys
from datetime import datetime

HOSTS = ["ArtikelHost", "SeiteDE", "SeiteUS", "AnmeldeHostDE", "AnmeldeHostUS", "MeinEbayHostDE",
         "MeinEbayHostUS", "GebotHostUS", "UebersichtHostDE", "ZeitseiteHostDE", "StartseiteHostDE", "SucheHostDE"]


def einrichten(ordner, status_datei, auktionen_datei, zertifikat=None):
    status = json.load(open(status_datei, encoding="utf-8"))
    http = f"127.0.0.1:{status['http']}"
    zeit = f"127.0.0.1:{status['zeit']}"
    werte = {h: http for h in HOSTS}
    werte.update({f"Zeitserver{i}": zeit for i in range(1, 8)})
    werte.update({"SommerTabelle": f"http://{http}/sommer.mic", "ReferenzHost": "127.0.0.1",
                  "VerbindugsModus": "3", "FAQ": "0"})
    if zertifikat:
        werte["ZusatzZertifikat"] = zertifikat

    einstellungen = os.path.join(ordner, "config", "Ombrix Software")
    os.makedirs(einstellungen, exist_ok=True)
    with open(os.path.join(einstellungen, "Ombrix Palvaro 2.2.conf"), "w", encoding="utf-8") as f:
        f.write("[General]\n" + "".join(f"{k}={v}\n" for k, v in werte.items()))

    # DataBas.dat: Windows-1252, CR LF, "<SPR>", then the records ordered by end time.
    meine = {str(a["nummer"]): a for a in json.load(open(auktionen_datei, encoding="utf-8"))}
    zeilen = ["<SPR>"]
    for a in sorted(status["auktionen"], key=lambda a: a["ende"]):
        ende = datetime.fromisoformat(a["ende"]).astimezone().strftime("%d.%m.%y %H:%M:%S")
        m = meine.get(a["nummer"], {})
        if m.get("nurBeobachtet"):
            continue
        zeilen.append("<S>".join([a["nummer"], a["titel"], ende, m.get("meinGebot", "50,00"),
                                  m.get("status", "Auto")]))
    daten = os.path.join(ordner, "daten")
    os.makedirs(daten, exist_ok=True)
    with open(os.path.join(daten, "DataBas.dat"), "wb") as f:
        f.write("".join(z + "\r\n" for z in zeilen).encode("cp1252"))


if __name__ == "__main__":
    einrichten(*sys.argv[1:5])
