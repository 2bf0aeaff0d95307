"""The sandbox's control API on 127.0.0.1, for the end-to-end tests and the benchmarks."""
import json
import urllib.request


def betrag(text):
    """An amount as the pages and the program write it ("1.234,50", "12,5", "30.00") in cents."""
    text = text.replace("EUR", "").replace("€", "").strip()
    if "," in text:
        text = text.replace(".", "").replace(",", ".")
    return round(float(text) * 100)


class Sandbox:
    def __init__(self, port):
        self.basis = f"http://127.0.0.1:{port}/_sandbox/"

    def steuern(self, weg, daten=None):
        koerper = None if daten is None else json.dumps(daten).encode()
        anfrage = urllib.request.Request(self.basis + weg, data=koerper, method="GET" if daten is None else "POST")
        with urllib.request.urlopen(anfrage, timeout=10) as a:
            return json.load(a)

    def zustand(self):
        return self.steuern("")

    def auktionen(self):
        return self.steuern("auktionen")

    def gebote(self):
        return self.steuern("gebote")

    def anfragen(self):
        return self.steuern("anfragen")
