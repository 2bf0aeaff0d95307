"""Drives Palvaro's web page in headless Chromium (selenium, Debian's chromium-driver) while the
program snipes on the sandbox, and calls its API directly for the refusals.

    weboberflaeche_pruefen.py WEB-PORT SANDBOX-PORT ARBEITSORDNER PASSWORT

Exits 0 when everything holds."""
import http.cookiejar
import json
import os
import sys
import tempfile
import time
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as EC
from selenium.webdriver.support.ui import WebDriverWait

from sandboxsteuerung import Sandbox, betrag

PORT, HTTP, WORK, PASSWORT = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
BASIS = f"http://127.0.0.1:{PORT}"
NEU, WEG, UHR = "110088000001", "110088000002", "110088000003"
site = Sandbox(HTTP)
fehler = []


def pruefen(bedingung, text):
    if not bedingung:
        fehler.append(text)
        print("FEHLER:", text)
    return bedingung


def warten_auf_schnittstelle():
    for _ in range(300):
        try:
            urllib.request.urlopen(BASIS + "/", timeout=2).read()
            return
        except (urllib.error.URLError, ConnectionError):
            time.sleep(0.2)
    sys.exit("the web interface did not answer")


def browser():
    optionen = webdriver.ChromeOptions()
    optionen.binary_location = "/usr/bin/chromium"
    for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + tempfile.mkdtemp(dir=WORK, prefix="chromium-")]:
        optionen.add_argument(flag)
    if os.geteuid() == 0:
        optionen.add_argument("--no-sandbox")
    # A phone's screen, 360 CSS pixels wide.
    optionen.add_experimental_option("mobileEmulation", {"deviceMetrics": {"width": 360, "height": 780, "pixelRatio": 2}})
    dienst = Service("/usr/bin/chromedriver", log_output=os.path.join(WORK, "chromedriver.log"))
    return webdriver.Chrome(service=dienst, options=optionen)


def zeile(b, nummer):
    gefunden = b.find_elements(By.CSS_SELECTOR, f'#liste tbody tr[data-nummer="{nummer}"]')
    return gefunden[0] if gefunden else None


def feld(b, nummer, klasse):
    tr = zeile(b, nummer)
    return tr.find_element(By.CLASS_NAME, klasse).text if tr else None


def countdown_sekunden(text):
    h, m, s = (int(x) for x in text.split()[-1].split(":"))
    return h * 3600 + m * 60 + s


def api(methode, pfad, daten=None, kopf=None, oeffner=None):
    """Status and JSON of one call of the API."""
    anfrage = urllib.request.Request(BASIS + pfad, method=methode, headers=kopf or {},
                                     data=None if daten is None else json.dumps(daten).encode())
    if daten is not None:
        anfrage.add_header("Content-Type", "application/json")
    try:
        with (oeffner or urllib.request.build_opener()).open(anfrage, timeout=30) as a:
            return a.status, json.load(a)
    except urllib.error.HTTPError as e:
        return e.code, json.load(e)


def verweigerungen():
    """The API refuses and changes nothing: the list file stays as it was."""
    datei = os.path.join(WORK, "daten", "DataBas.dat")
    vorher = open(datei, "rb").read()
    status, antwort = api("GET", "/api/v1/auktionen")
    pruefen(status == 401, f"list without a session: {status} {antwort}")
    # A second client signs in through the API (pacing: the browser's failure was a while ago).
    glas = http.cookiejar.CookieJar()
    oeffner = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(glas))
    status, antwort = api("POST", "/api/v1/anmelden", {"passwort": PASSWORT}, oeffner=oeffner)
    if not pruefen(status == 200, f"sign-in through the API: {status} {antwort}"):
        return
    token = antwort["token"]
    eigen = {"X-Palvaro-Token": token, "Origin": BASIS}
    faelle = [
        ("no token", "PATCH", f"/api/v1/auktionen/{UHR}", {"gebot": "99,00", "auto": True}, {"Origin": BASIS}, 403),
        ("wrong token", "DELETE", f"/api/v1/auktionen/{UHR}", None, {"X-Palvaro-Token": "x" + token}, 403),
        ("foreign origin", "DELETE", f"/api/v1/auktionen/{UHR}", None,
         {"X-Palvaro-Token": token, "Origin": "http://angreifer.example"}, 403),
        ("bad number", "POST", "/api/v1/auktionen", {"nummer": "11008800000x", "gebot": "5,00"}, eigen, 400),
        ("bad amount", "POST", "/api/v1/auktionen", {"nummer": UHR, "gebot": "fünf", "auto": True}, eigen, 400),
    ]
    for name, methode, pfad, daten, kopf, erwartet in faelle:
        status, antwort = api(methode, pfad, daten, kopf, oeffner)
        pruefen(status == erwartet and "fehler" in antwort, f"{name}: {status} {antwort}, expected {erwartet}")
        print(f"refused ({name}): {status} {antwort.get('fehler')}")
    pruefen(open(datei, "rb").read() == vorher, "a refused call changed DataBas.dat")
    status, _ = api("POST", "/api/v1/abmelden", {}, eigen, oeffner)
    pruefen(status == 200, f"sign-out: {status}")
    status, _ = api("GET", "/api/v1/auktionen", oeffner=oeffner)
    pruefen(status == 401, f"list after the sign-out: {status}")


warten_auf_schnittstelle()
b = browser()
try:
    warte = WebDriverWait(b, 30)
    b.get(BASIS + "/")
    warte.until(EC.visibility_of_element_located((By.ID, "passwort")))
    breite = b.execute_script("return [window.innerWidth, document.documentElement.scrollWidth]")
    pruefen(breite[0] == 360 and breite[1] <= 360, f"viewport and page width {breite}, expected 360")

    b.find_element(By.ID, "passwort").send_keys("falsch")
    b.find_element(By.ID, "anmelden").click()
    warte.until(EC.text_to_be_present_in_element((By.ID, "meldung"), "Falsches Passwort"))
    pruefen(not b.find_element(By.ID, "inhalt").is_displayed(), "the list shows after a wrong password")
    time.sleep(1.2)  # the next attempt is checked one second after the first failure
    b.find_element(By.ID, "passwort").clear()
    b.find_element(By.ID, "passwort").send_keys(PASSWORT)
    b.find_element(By.ID, "anmelden").click()
    warte.until(EC.visibility_of_element_located((By.ID, "inhalt")))
    pruefen(not any(c["name"] == "palvaro_sitzung" and not c.get("httpOnly") for c in b.get_cookies()),
            "the session cookie is readable by scripts")
    warte.until(lambda _: zeile(b, UHR) is not None)
    # One column on a phone: nothing wider than the screen, each cell of a row under the one before.
    breite = b.execute_script("return document.documentElement.scrollWidth")
    pruefen(breite <= 360, f"the list is {breite} px wide on a 360 px screen")
    titel, rest = (zeile(b, UHR).find_element(By.CLASS_NAME, k).rect for k in ("titel", "rest"))
    pruefen(rest["y"] >= titel["y"] + titel["height"] - 1 and abs(rest["x"] - titel["x"]) < 1, f"cells side by side: {titel} {rest}")

    # The countdown runs every second without a new list.
    erst = feld(b, UHR, "rest")
    time.sleep(2.5)
    dann = feld(b, UHR, "rest")
    print("countdown:", erst, "->", dann)
    pruefen(1 <= countdown_sekunden(erst) - countdown_sekunden(dann) <= 4, f"countdown {erst} -> {dann}")

    # A number that is not digits: the page says why and adds nothing.
    b.find_element(By.ID, "neu-nummer").send_keys("1100x")
    b.find_element(By.ID, "hinzufuegen").click()
    warte.until(EC.text_to_be_present_in_element((By.ID, "meldung"), "keine Auktionsnummer"))
    b.find_element(By.ID, "neu-nummer").clear()

    # Add the auction with a bid too low, then raise it in the row.
    b.find_element(By.ID, "neu-nummer").send_keys(NEU)
    b.find_element(By.ID, "neu-gebot").send_keys("6,00")
    b.find_element(By.ID, "neu-auto").click()
    b.find_element(By.ID, "hinzufuegen").click()
    warte.until(lambda _: zeile(b, NEU) is not None)
    pruefen(feld(b, NEU, "meingebot") == "6,00", f"added with bid {feld(b, NEU, 'meingebot')}")
    tr = zeile(b, NEU)
    tr.find_element(By.CLASS_NAME, "aendern").click()
    gebot = tr.find_element(By.CLASS_NAME, "e-gebot")
    gebot.clear()
    gebot.send_keys("15,50")
    tr.find_element(By.CLASS_NAME, "e-speichern").click()
    warte.until(lambda _: feld(b, NEU, "meingebot") == "15,50")
    print("row after the change:", zeile(b, NEU).text.replace("\n", " | "))

    # Delete one: the first click asks, the second deletes.
    tr = zeile(b, WEG)
    tr.find_element(By.CLASS_NAME, "loeschen").click()
    pruefen(zeile(b, WEG) is not None, "deleted on the first click")
    tr.find_element(By.CLASS_NAME, "loeschen").click()
    warte.until(lambda _: zeile(b, WEG) is None)
    pruefen(WEG.encode() not in open(os.path.join(WORK, "daten", "DataBas.dat"), "rb").read(),
            "the deleted auction is still in DataBas.dat")

    verweigerungen()

    # Sniped: the row ends as the site decided, grey and bold as the program shows an auction won.
    ende = {a["nummer"]: a for a in site.auktionen()}[NEU]
    try:
        WebDriverWait(b, 200, poll_frequency=0.5).until(
            lambda _: feld(b, NEU, "rest") == "Auktion beendet" and feld(b, NEU, "status") == "H. B."
            and zeile(b, NEU).get_attribute("class") == "farbe-grau gewonnen")
    except TimeoutException:
        pruefen(False, "the added auction did not end as won")
    tr = zeile(b, NEU)
    print("row at the end:", tr.text.replace("\n", " | "), "classes:", tr.get_attribute("class"))
    pruefen(tr.find_element(By.CLASS_NAME, "titel").value_of_css_property("font-weight") in ("700", "bold"),
            "the won row is not bold")
    bestaetigungen = [e for e in site.gebote() if e["nummer"] == NEU and e["art"] == "bestaetigung"]
    pruefen(len(bestaetigungen) == 1 and betrag(bestaetigungen[0]["betrag"]) == 1550,
            f"confirmations at the site: {bestaetigungen}")
    stand = {a["nummer"]: a for a in site.auktionen()}[NEU]
    pruefen(stand.get("hoechstbieter") == "palvaro_tester", f"the site's high bidder: {stand.get('hoechstbieter')}")
    print("site:", ende["titel"], stand.get("preis"), stand.get("hoechstbieter"))

    # Its outcome in the history below the list, with the totals; the page reads it anew every 15 s.
    def ausgang(_):
        gefunden = b.find_elements(By.CSS_SELECTOR, f'#verlauf tbody tr[data-nummer="{NEU}"] .ausgang')
        return gefunden[0].text if gefunden else None
    try:
        WebDriverWait(b, 60, poll_frequency=0.5).until(lambda _: ausgang(_) == "gewonnen")
    except TimeoutException:
        pruefen(False, f"the history shows {ausgang(None)!r} for the sniped auction, expected 'gewonnen'")
    summen = b.find_element(By.ID, "summen").text
    print("history:", summen)
    pruefen("1 gewonnen für 9,50 EUR" in summen, f"the history's totals say {summen!r}")
finally:
    b.quit()

if fehler:
    sys.exit("\n".join(fehler))
print("the page signed in, added, changed, deleted and showed the snipe; the API refused what it must")
