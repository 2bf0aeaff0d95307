'use strict';

// The page of Palvaro's web interface: signs in, shows the list with its countdowns and the
// history, and sends the user's changes through the API. The token goes with every change.
(() => {
  const api = '/api/v1/';
  let token = sessionStorage.getItem('palvaroToken') || '';
  let zeilen = [];
  let abgerufenUm = 0;
  let listenTakt = null;
  let uhrTakt = null;
  let verlaufTakt = null;
  const offen = new Set(); // auctions whose change form is open: a refresh keeps it

  const $ = (id) => document.getElementById(id);

  function melden(text, fehler) {
    const m = $('meldung');
    m.textContent = text;
    m.classList.toggle('fehler', !!fehler);
  }

  async function rufen(methode, pfad, daten) {
    const kopf = {};
    if (methode !== 'GET') kopf['X-Palvaro-Token'] = token;
    if (daten !== undefined) kopf['Content-Type'] = 'application/json';
    const antwort = await fetch(api + pfad, {
      method: methode,
      headers: kopf,
      body: daten === undefined ? undefined : JSON.stringify(daten),
      credentials: 'same-origin',
    });
    let inhalt = null;
    try { inhalt = await antwort.json(); } catch (e) { inhalt = null; }
    if (antwort.status === 401) abgemeldet();
    if (!antwort.ok) throw new Error((inhalt && inhalt.fehler) || ('Fehler ' + antwort.status));
    return inhalt;
  }

  // As the program's list writes it: "00:04:05", "1 Tag  01:01:01", "2 Tage 00:00:10".
  function countdown(s) {
    if (s <= 0) return 'Auktion beendet';
    const zwei = (n) => String(n).padStart(2, '0');
    const tage = Math.floor(s / 86400);
    const rest = s % 86400;
    const uhr = zwei(Math.floor(rest / 3600)) + ':' + zwei(Math.floor(rest % 3600 / 60)) + ':' + zwei(rest % 60);
    if (tage === 0) return uhr;
    return tage === 1 ? '1 Tag  ' + uhr : tage + ' Tage ' + uhr;
  }

  const zahl = new Intl.NumberFormat('de-DE', { minimumFractionDigits: 2, maximumFractionDigits: 2 });
  const euro = (w) => (w === null || w === undefined ? '' : zahl.format(w));

  function restVon(z) {
    if (z.restSekunden === null) return null;
    return Math.floor(z.restSekunden - (Date.now() - abgerufenUm) / 1000);
  }

  function uhrenStellen() {
    for (const tr of document.querySelectorAll('#liste tbody tr')) {
      const z = zeilen.find((x) => x.nummer === tr.dataset.nummer);
      if (!z) continue;
      const rest = restVon(z);
      tr.querySelector('.rest').textContent = rest === null ? (z.ende || '') : countdown(rest);
    }
  }

  function zeileZeigen(tr, z) {
    tr.dataset.nummer = z.nummer;
    tr.className = 'farbe-' + z.farbe + (z.gewonnen ? ' gewonnen' : '');
    tr.querySelector('.nummer').textContent = z.nummer;
    tr.querySelector('.titel').textContent = z.titel;
    tr.querySelector('.gebote').textContent = z.preis === null ? '' : euro(z.preis) + '  G. ' + String(z.gebote).padStart(3, '0');
    tr.querySelector('.meingebot').textContent = euro(z.meinGebot);
    tr.querySelector('.status').textContent = z.status;
  }

  function listeZeigen() {
    const tbody = $('liste').querySelector('tbody');
    const vorhanden = new Map([...tbody.children].map((tr) => [tr.dataset.nummer, tr]));
    const vorlage = $('zeilenvorlage');
    zeilen.forEach((z, i) => {
      let tr = vorhanden.get(z.nummer);
      vorhanden.delete(z.nummer);
      if (!tr) {
        tr = vorlage.content.firstElementChild.cloneNode(true);
        knöpfeAnbinden(tr);
      }
      zeileZeigen(tr, z);
      if (tbody.children[i] !== tr) tbody.insertBefore(tr, tbody.children[i] || null);
    });
    for (const [nummer, tr] of vorhanden) { offen.delete(nummer); tr.remove(); }
    $('leer').hidden = zeilen.length > 0;
    uhrenStellen();
  }

  function knöpfeAnbinden(tr) {
    const form = tr.querySelector('form.aenderung');
    tr.querySelector('.aendern').addEventListener('click', () => {
      const z = zeilen.find((x) => x.nummer === tr.dataset.nummer);
      if (!z) return;
      form.querySelector('.e-gebot').value = euro(z.meinGebot);
      form.querySelector('.e-auto').checked = z.auto;
      form.querySelector('.e-gruppe').value = z.gruppe || '';
      form.hidden = false;
      offen.add(z.nummer);
    });
    form.querySelector('.e-abbrechen').addEventListener('click', () => {
      form.hidden = true;
      offen.delete(tr.dataset.nummer);
    });
    form.addEventListener('submit', async (ereignis) => {
      ereignis.preventDefault();
      const nummer = tr.dataset.nummer;
      const z = zeilen.find((x) => x.nummer === nummer) || {};
      const daten = { gebot: form.querySelector('.e-gebot').value, auto: form.querySelector('.e-auto').checked };
      const gruppe = form.querySelector('.e-gruppe').value;
      if (gruppe !== (z.gruppe || '')) daten.gruppe = gruppe;
      try {
        await rufen('PATCH', 'auktionen/' + encodeURIComponent(nummer), daten);
        form.hidden = true;
        offen.delete(nummer);
        melden('Auktion ' + nummer + ' wurde gespeichert', false);
        await listeLaden();
      } catch (e) { melden(e.message, true); }
    });
    const löschen = tr.querySelector('.loeschen');
    löschen.addEventListener('click', async () => {
      const nummer = tr.dataset.nummer;
      // The first click asks, the second deletes.
      if (löschen.dataset.frage !== 'ja') {
        löschen.dataset.frage = 'ja';
        löschen.textContent = 'Wirklich löschen?';
        return;
      }
      try {
        await rufen('DELETE', 'auktionen/' + encodeURIComponent(nummer));
        melden('Auktion ' + nummer + ' wurde gelöscht', false);
        await listeLaden();
      } catch (e) { melden(e.message, true); }
    });
  }

  async function listeLaden() {
    const liste = await rufen('GET', 'auktionen');
    zeilen = liste;
    abgerufenUm = Date.now();
    listeZeigen();
  }

  async function verlaufLaden() {
    let liste;
    try { liste = await rufen('GET', 'verlauf'); } catch (e) { $('summen').textContent = e.message; return; }
    const tbody = $('verlauf').querySelector('tbody');
    tbody.replaceChildren();
    let gewonnen = 0; let summe = 0; let überboten = 0; let fehler = 0;
    for (const v of liste) {
      const tr = document.createElement('tr');
      tr.dataset.nummer = v.nummer;
      const ende = v.ende ? new Date(v.ende).toLocaleString('de-DE') : '';
      for (const [feld, text] of [['Auktions Nr.', v.nummer], ['Titel', v.titel], ['Ende', ende],
        ['Mein Gebot', euro(v.meinGebot)], ['Endpreis', euro(v.endpreis)], ['Ausgang', v.ausgang]]) {
        const td = document.createElement('td');
        td.dataset.feld = feld;
        td.textContent = text;
        tr.appendChild(td);
      }
      tr.lastChild.className = 'ausgang';
      tbody.appendChild(tr);
      if (v.ausgang === 'gewonnen') { gewonnen += 1; summe += v.endpreis || 0; }
      if (v.ausgang === 'überboten') überboten += 1;
      if (v.ausgang === 'Fehler') fehler += 1;
    }
    $('summen').textContent = liste.length + ' Auktionen: ' + gewonnen + ' gewonnen für ' + euro(summe) + ' EUR, '
      + überboten + ' überboten, ' + fehler + ' mit Fehler';
  }

  function angemeldet() {
    $('anmeldung').hidden = true;
    $('inhalt').hidden = false;
    $('abmelden').hidden = false;
    const laden = () => listeLaden().catch((e) => melden(e.message, true));
    laden();
    verlaufLaden();
    listenTakt = setInterval(laden, 5000);
    verlaufTakt = setInterval(verlaufLaden, 15000);
    uhrTakt = setInterval(uhrenStellen, 1000);
  }

  function abgemeldet() {
    token = '';
    sessionStorage.removeItem('palvaroToken');
    for (const t of [listenTakt, verlaufTakt, uhrTakt]) if (t) clearInterval(t);
    listenTakt = verlaufTakt = uhrTakt = null;
    $('inhalt').hidden = true;
    $('abmelden').hidden = true;
    $('anmeldung').hidden = false;
  }

  document.addEventListener('DOMContentLoaded', () => {
    $('anmeldeformular').addEventListener('submit', async (ereignis) => {
      ereignis.preventDefault();
      try {
        const antwort = await rufen('POST', 'anmelden', { passwort: $('passwort').value });
        token = antwort.token;
        sessionStorage.setItem('palvaroToken', token);
        $('passwort').value = '';
        melden('Angemeldet', false);
        angemeldet();
      } catch (e) { melden(e.message, true); }
    });
    $('abmelden').addEventListener('click', async () => {
      try { await rufen('POST', 'abmelden', {}); } catch (e) { /* the session is gone either way */ }
      abgemeldet();
      melden('Abgemeldet', false);
    });
    $('neuformular').addEventListener('submit', async (ereignis) => {
      ereignis.preventDefault();
      const knopf = $('hinzufuegen');
      knopf.disabled = true;
      melden('Auktion wird abgerufen …', false);
      try {
        const z = await rufen('POST', 'auktionen', {
          nummer: $('neu-nummer').value, gebot: $('neu-gebot').value, auto: $('neu-auto').checked,
        });
        melden('Auktion ' + z.nummer + ' wurde gespeichert', false);
        $('neu-nummer').value = '';
        $('neu-gebot').value = '';
        $('neu-auto').checked = false;
        await listeLaden();
      } catch (e) { melden(e.message, true); }
      knopf.disabled = false;
    });
    if (token) angemeldet(); else abgemeldet();
  });
})();
