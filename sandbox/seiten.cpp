/*
 * Builds the HTML of the simulated site as text, from auctions, a visitor and a moment that the
 * caller passes in. Every page function fills its own body and hands it to rahmen(), most of them
 * with the greeting from kopfzeile() on top. Nothing here keeps state or reads a clock, so the
 * same arguments give the same page. The small functions at the top build the links and the
 * sign-in form that several pages share.
 */
#include "seiten.h"

#include "betrag.h"

#include <QLocale>

namespace {
QString Anmeldeadresse(const QString &basis)
{
    return basis + QStringLiteral("/ws2/eBayISAPI.dll?SignIn");
}

// The item number stands last, so a caller can append further parameters to the address, as the
// watch list does with ssPageName. The ampersand is already written as &amp; because the address
// goes into an href attribute; it is not meant for use as a plain URL.
QString Artikeladresse(const QString &basis, const QString &nummer)
{
    return basis + QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewItem&amp;item=") + nummer;
}

// The name fills %2 twice, once as the userid of the link and once as its visible text. The item
// number goes along as iid.
QString Mitgliedslink(const QString &basis, const QString &name, const QString &nummer)
{
    return QStringLiteral("<a href=\"%1/ws/eBayISAPI.dll?ViewFeedback&amp;userid=%2&amp;iid=%3\">%2</a>")
        .arg(basis, name, nummer);
}

// The form shared by the plain sign-in and the verification page. zusatz is HTML placed between
// the password and the checkbox, and empty text adds nothing there. The action begins with a
// slash, so the browser sends the form back to the host it got the page from and no basis is
// needed.
QString Anmeldeformular(const QString &zusatz)
{
    return QStringLiteral(
               "<form name=\"SignInForm\" id=\"SignInForm\" method=\"post\" "
               "action=\"/ws2/eBayISAPI.dll?SignInWelcome\">\n"
               "<input type=\"hidden\" name=\"MfcISAPICommand\" value=\"SignInWelcome\">\n"
               "<p>Mitgliedsname: <input type=\"text\" name=\"userid\" id=\"userid\" size=\"25\"></p>\n"
               "<p>Passwort: <input type=\"password\" name=\"pass\" id=\"pass\" size=\"25\"></p>\n"
               "%1"
               "<p><input type=\"checkbox\" name=\"keepMeSignInOption\" id=\"keepMeSignInOption\" value=\"1\">"
               " Auf diesem Computer eingeloggt bleiben</p>\n"
               "<p><input type=\"submit\" value=\"Einloggen sicher\"></p>\n</form>\n")
        .arg(zusatz);
}
}

namespace Seiten {

// Chooses one of three greetings. A signed-in member comes first, even when fremdesMitglied is set
// as well; the other member is greeted only when nobody is signed in, and his line offers
// "Einloggen" instead of "Ausloggen". With both names empty the greeting carries no name.
QString kopfzeile(const Besucher &besucher, const QString &basis)
{
    if (besucher.angemeldet()) {
        return QStringLiteral("<div class=\"kopf\">Hallo <b>%1</b>! (<a href=\"%2\">Ausloggen</a>.)</div>\n")
            .arg(besucher.mitglied, Anmeldeadresse(basis));
    }
    if (!besucher.fremdesMitglied.isEmpty()) {
        return QStringLiteral("<div class=\"kopf\">Hallo <b>%1</b>! (Nicht Ihr Mitgliedsname? "
                              "<a href=\"%2\">Einloggen</a>.)</div>\n")
            .arg(besucher.fremdesMitglied, Anmeldeadresse(basis));
    }
    return QStringLiteral("<div class=\"kopf\">Hallo! <a href=\"%1\">Einloggen</a> oder anmelden.</div>\n")
        .arg(Anmeldeadresse(basis));
}

// The common frame of all pages. An empty kopf leaves the greeting out. The page declares
// ISO-8859-1, so whoever sends it has to encode the text that way, or the umlauts in it come out
// wrong. All three texts go in with one arg() call, which does not look for place markers in what
// it has just inserted; a "%1" in an item's title therefore stays as it is.
QString rahmen(const QString &titel, const QString &kopf, const QString &inhalt)
{
    return QStringLiteral("<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=ISO-8859-1\">\n<title>%1</title>\n</head>\n<body>\n%2%3</body>\n</html>\n")
        .arg(titel, kopf, inhalt);
}

// Shows one auction as it stands at jetzt. The price label, the buy-now row, the bid line and the
// bidder label are worked out first and then set into one template.
QString artikel(const Auktion &auktion, const QDateTime &jetzt, const QString &basis)
{
    const AuktionsDaten &d = auktion.daten();
    const Gebotsstand &s = auktion.stand();
    // Asked once, so that the price label and the bidder label further down agree on whether the
    // auction is over.
    const bool beendet = auktion.beendet(jetzt);
    const int gebote = s.anzahlGebote();

    // The number of bids is looked at before the end: an auction without bids keeps "Startpreis:"
    // even when it is over. With three bids the label is "Aktuelles Gebot:" while it runs and
    // "Verkauft für:" afterwards.
    QString preise = QStringLiteral("<tr><td>%1</td><td><b>EUR %2</b></td></tr>\n")
                         .arg(gebote == 0 ? QStringLiteral("Startpreis:")
                                          : beendet ? QStringLiteral("Verkauft für:")
                                                    : QStringLiteral("Aktuelles Gebot:"),
                              BetragDeutsch(auktion.preis()));
    // The row is there only while auktion allows buying at once, so its absence is how the page
    // shows that the option is gone.
    if (auktion.sofortKaufMoeglich(jetzt)) {
        preise += QStringLiteral("<tr><td><img src=\"/pics/buyItNow.gif\" alt=\"Sofort-Kaufen\"></td>"
                                 "<td><b>EUR %1</b> <a href=\"%2/ws/eBayISAPI.dll?MfcISAPICommand=BinConfirm"
                                 "&amp;fb=1&amp;co_partnerid=&amp;item=%3\">Sofort-Kaufen</a> "
                                 "(Sofort-Kauf beendet das Angebot)</td></tr>\n")
                      .arg(BetragDeutsch(d.sofortKaufPreis), basis, d.nummer);
    }
    QString gebotszeile;
    // A d.liste auction links to its list of highest bidders and shows no count, whatever the
    // number of bids. This case has to come before the test for zero bids, or such an auction
    // without bids would read "0 Gebote".
    if (d.liste) {
        gebotszeile = QStringLiteral("<a href=\"%1/aw-cgi/eBayISAPI.dll?ViewBids&amp;item=%2\">"
                                     "Liste der Höchstbietenden</a>")
                          .arg(basis, d.nummer);
    } else if (gebote == 0) {
        // Without bids there is nothing to list, so this is plain text and not a link.
        gebotszeile = QStringLiteral("0 Gebote");
    } else {
        // One bid gives "1 Gebot", three give "3 Gebote". The count is made a string first because
        // the arg() call that fills several markers at once takes strings only.
        gebotszeile = QStringLiteral("<a href=\"%1/aw-cgi/eBayISAPI.dll?ViewBids&amp;item=%2\">%3 %4</a>")
                          .arg(basis, d.nummer, QString::number(gebote),
                               gebote == 1 ? QStringLiteral("Gebot") : QStringLiteral("Gebote"));
    }
    // Without a bidder a dash takes the place of the link, which would otherwise point to an empty
    // userid.
    const QString hoechstbieter = auktion.hoechstbieter().isEmpty()
        ? QStringLiteral("-")
        : Mitgliedslink(basis, auktion.hoechstbieter(), d.nummer);

    // The percent sign in "100%" is followed by a quote and not by a digit, so arg() leaves it
    // alone. The markers %1 to %9 are filled in the order of the arguments below; a new row needs
    // its marker and its argument moved together.
    const QString inhalt = QStringLiteral(
        "<table width=\"100%\" border=\"0\"><tr>\n"
        "<td width=\"100%\" class=\"titlepadding\"><h1 class=\"itemtitle\">%1</h1></td>\n"
        "<td align=\"right\" nowrap>Artikelnummer: %2</td>\n"
        "</tr></table>\n<table border=\"0\">\n%3"
        "<tr><td>Angebotsende:</td><td>%4</td></tr>\n"
        "<tr><td>Gebote:</td><td>%5</td></tr>\n"
        "<tr><td>%6</td><td>%7</td></tr>\n</table>\n"
        "<h2>Angaben zum Verkäufer</h2>\n<p>%8</p>\n"
        "<h2>Beschreibung</h2>\n<div class=\"beschreibung\">%9</div>\n");
    // The item page passes an empty Besucher, so it shows the greeting without a name whoever is
    // looking. The title is escaped in both places, while the description goes in as HTML.
    return rahmen(QStringLiteral("eBay: %1 (Artikel %2 endet %3)").arg(d.titel.toHtmlEscaped(), d.nummer, EndzeitDeutsch(d.ende)),
                  kopfzeile({}, basis),
                  inhalt.arg(d.titel.toHtmlEscaped(), d.nummer, preise, EndzeitDeutsch(d.ende), gebotszeile,
                             beendet ? QStringLiteral("Käufer:") : QStringLiteral("Höchstbietender:"),
                             hoechstbieter, Mitgliedslink(basis, d.verkaeufer, d.nummer), d.beschreibung));
}

QString unbekannterArtikel(const QString &nummer)
{
    return rahmen(QStringLiteral("eBay - Ungültiger Artikel"), {},
                  QStringLiteral("<h2>Ungültige Artikelnummer</h2>\n<p>Der Artikel %1 ist nicht vorhanden "
                                 "oder wurde vor langer Zeit abgeschlossen.</p>\n")
                      .arg(nummer.toHtmlEscaped()));
}

QString wartung()
{
    return rahmen(QStringLiteral("eBay - Wartungsarbeiten"), {},
                  QStringLiteral("<h2>Wartungsarbeiten</h2>\n<p>Diese Seite steht gerade nicht zur Verfügung. "
                                 "Bitte versuchen Sie es in einigen Minuten noch einmal.</p>\n"));
}

QString serverFehler()
{
    return rahmen(QStringLiteral("500 Internal Server Error"), {},
                  QStringLiteral("<h1>Internal Server Error</h1>\n<p>The server encountered an internal error "
                                 "and was unable to complete your request.</p>\n"));
}

QString nichtGefunden(const QString &pfad)
{
    return rahmen(QStringLiteral("404 Not Found"), {},
                  QStringLiteral("<h1>Not Found</h1>\n<p>The requested URL %1 was not found on this server.</p>\n")
                      .arg(pfad.toHtmlEscaped()));
}

// With an empty fehler the paragraph for the message disappears altogether. A message that is
// given goes in as HTML.
QString anmeldung(const Besucher &besucher, const QString &basis, const QString &fehler)
{
    const QString meldung = fehler.isEmpty() ? QString()
                                             : QStringLiteral("<p class=\"fehler\"><b>%1</b></p>\n").arg(fehler);
    return rahmen(QStringLiteral("Einloggen bei eBay"), kopfzeile(besucher, basis),
                  QStringLiteral("<h2>Einloggen</h2>\n%1<h3>Sie sind bereits eBay-Mitglied?</h3>\n%2"
                                 "<p>Neu bei eBay? Jetzt kostenlos anmelden.</p>\n")
                      .arg(meldung, Anmeldeformular({})));
}

// The second step of signing in. The code to be typed stands as text where the real site has a
// picture, and the form is the usual one with a field named "code" added, so name and password are
// sent again together with it.
QString verifizierung(const QString &mitglied, const QString &code)
{
    return rahmen(QStringLiteral("Einloggen bei eBay: Verifizierung"), {},
                  QStringLiteral("<h2>Sicherheitsprüfung für %1</h2>\n<p>Bitte den Verifizierungscode eingeben, "
                                 "der im Bild steht.</p>\n<p class=\"bild\"><tt>%2</tt></p>\n%3")
                      .arg(mitglied.toHtmlEscaped(), code.toHtmlEscaped(),
                           Anmeldeformular(QStringLiteral("<p>Verifizierungscode: <input type=\"text\" "
                                                          "name=\"code\" id=\"code\" size=\"8\"></p>\n"))));
}

QString cookiesGesperrt()
{
    return rahmen(QStringLiteral("eBay - Cookies"), {},
                  QStringLiteral("<h2>Einloggen nicht möglich</h2>\n<p>Ihr Browser nimmt keine Cookies an. "
                                 "Keine Cookies - kein Einloggen: Bitte lassen Sie in den Einstellungen Ihres "
                                 "Browsers Cookies zu und versuchen Sie es noch einmal.</p>\n"));
}

QString abgemeldet()
{
    return rahmen(QStringLiteral("eBay - Ausloggen"), {},
                  QStringLiteral("<h2>Sie haben sich ausgeloggt.</h2>\n<p>Vielen Dank für Ihren Besuch. "
                                 "Bis bald bei eBay!</p>\n"));
}

QString willkommen(const Besucher &besucher, const QString &basis)
{
    return rahmen(QStringLiteral("Willkommen bei eBay"), kopfzeile(besucher, basis),
                  QStringLiteral("<h2>Willkommen bei eBay</h2>\n<p>Sie sind jetzt eingeloggt.</p>\n"
                                 "<p><a href=\"%1/ws/eBayISAPI.dll?MyeBay\">Zu Mein eBay</a></p>\n")
                      .arg(basis));
}

// Visitors who are not signed in get the request to sign in and no link to the watch list.
// beobachtungsliste() falls back on this same page.
QString meinEbay(const Besucher &besucher, const QString &basis)
{
    if (!besucher.angemeldet()) {
        return rahmen(QStringLiteral("Mein eBay"), kopfzeile(besucher, basis),
                      QStringLiteral("<h2>Mein eBay</h2>\n<p>Um Mein eBay zu sehen, loggen Sie sich bitte "
                                     "zuerst ein.</p>\n"));
    }
    return rahmen(QStringLiteral("Mein eBay: Übersicht"), kopfzeile(besucher, basis),
                  QStringLiteral("<h2>Mein eBay</h2>\n<ul>\n<li><a href=\"%1/ws/eBayISAPI.dll?MyeBay&amp;"
                                 "CurrentPage=MyeBayWatching\">Beobachtete Artikel</a></li>\n"
                                 "<li>Ich biete</li>\n<li>Gekauft</li>\n</ul>\n")
                      .arg(basis));
}

// The pointers in artikel are used unchecked, so none may be null.
QString beobachtungsliste(const Besucher &besucher, const QString &basis, const QList<const Auktion *> &artikel)
{
    if (!besucher.angemeldet())
        return meinEbay(besucher, basis);
    QString zeilen;
    for (const Auktion *a : artikel) {
        // The address fills %1 twice, for the title and for "Bieten". Both links lead to the same
        // item page and differ only in ssPageName.
        zeilen += QStringLiteral("<tr><td><a href=\"%1&amp;ssPageName=MEWA:IT\">%2</a></td><td>EUR %3</td>"
                                 "<td>%4</td><td><a href=\"%1&amp;ssPageName=MEWA:BN\">Bieten</a></td></tr>\n")
                      .arg(Artikeladresse(basis, a->daten().nummer), a->daten().titel.toHtmlEscaped(),
                           BetragDeutsch(a->preis()), EndzeitDeutsch(a->daten().ende));
    }
    // The count goes in first and the finished rows last. In the other order a "%1" in an item's
    // title would be taken for a marker and replaced by the count.
    return rahmen(QStringLiteral("Mein eBay: Beobachten"), kopfzeile(besucher, basis),
                  QStringLiteral("<h2>Beobachtete Artikel (%1)</h2>\n<form name=\"Watching\" method=\"post\" "
                                 "action=\"/ws/eBayISAPI.dll?MyeBay\">\n<table>\n<tr><th>Artikel</th>"
                                 "<th>Aktueller Preis</th><th>Angebotsende</th><th>Nächster Schritt</th></tr>\n"
                                 "%2</table>\n<input type=\"submit\" name=\"delete\" value=\"Löschen\">\n</form>\n")
                      .arg(artikel.size())
                      .arg(zeilen));
}

// Expects a signed-in visitor and only auctions he has bid on. It makes no check of its own: an
// empty mitglied would equal the empty hoechstbieter() of an auction without bids, and an auction
// led by someone else reads "Überboten" whether he bid or not.
QString gebotsuebersicht(const Besucher &besucher, const QString &basis, const QList<const Auktion *> &artikel)
{
    QString zeilen;
    for (const Auktion *a : artikel) {
        zeilen += QStringLiteral("<tr><td><a href=\"%1\">%2</a></td><td>EUR %3</td><td>%4</td><td>%5</td></tr>\n")
                      .arg(Artikeladresse(basis, a->daten().nummer), a->daten().titel.toHtmlEscaped(),
                           BetragDeutsch(a->preis()), QString::number(a->stand().anzahlGebote()),
                           a->hoechstbieter() == besucher.mitglied ? QStringLiteral("Sie sind Höchstbietender")
                                                                   : QStringLiteral("Überboten"));
    }
    return rahmen(QStringLiteral("Mein eBay: Ich biete"), kopfzeile(besucher, basis),
                  QStringLiteral("<h2>Ich biete</h2>\n<table>\n<tr><th>Artikel</th><th>Aktueller Preis</th>"
                                 "<th>Gebote</th><th>Stand</th></tr>\n%1</table>\n")
                      .arg(zeilen));
}

QString zeit(const QDateTime &jetzt)
{
    // The page shows the time in the time zone of the computer the sandbox runs on, whatever zone
    // jetzt comes in.
    const QDateTime lokal = jetzt.toLocalTime();
    // Names the German locale explicitly, so that weekday and month are German on any system, as
    // in "Dienstag, 5. Juli 2005,".
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    // The long date is written here, and mid(9) drops the first nine characters of the text from
    // EndzeitDeutsch() so that only what follows them stands behind it.
    return rahmen(QStringLiteral("Offizielle eBay-Zeit"), {},
                  QStringLiteral("<h2>Offizielle eBay-Zeit</h2>\n<p><b>%1 %2</b></p>\n")
                      .arg(deutsch.toString(lokal.date(), QStringLiteral("dddd, d. MMMM yyyy,")),
                           EndzeitDeutsch(lokal).mid(9)));
}

QString startseite(const Besucher &besucher, const QString &basis)
{
    return rahmen(QStringLiteral("eBay Deutschland"), kopfzeile(besucher, basis),
                  QStringLiteral("<h2>Willkommen bei eBay</h2>\n<p><a href=\"%1/ws/eBayISAPI.dll?MyeBay\">"
                                 "Mein eBay</a></p>\n")
                      .arg(basis));
}

// Lists the hits it is given, in their order; the search itself is done by the caller. begriff is
// only shown, in the title and in the heading.
QString suche(const Besucher &besucher, const QString &basis, const QString &begriff,
              const QList<const Auktion *> &treffer)
{
    QString zeilen;
    for (const Auktion *a : treffer) {
        zeilen += QStringLiteral("<tr><td><a href=\"%1\">%2</a></td><td>%3</td><td>EUR %4</td><td>%5</td></tr>\n")
                      .arg(Artikeladresse(basis, a->daten().nummer), a->daten().titel.toHtmlEscaped(),
                           a->daten().nummer, BetragDeutsch(a->preis()), EndzeitDeutsch(a->daten().ende));
    }
    // An empty result gets a sentence in place of a table with nothing but headings. The line with
    // the count, "0 Ergebnisse", is shown in either case.
    const QString inhalt = treffer.isEmpty()
        ? QStringLiteral("<p>Es wurden keine Artikel gefunden.</p>\n")
        : QStringLiteral("<table>\n<tr><th>Artikel</th><th>Artikelnummer</th><th>Aktueller Preis</th>"
                         "<th>Angebotsende</th></tr>\n%1</table>\n")
              .arg(zeilen);
    // The term comes from the visitor and is escaped in both places. In the heading it is filled
    // in after the count, so percent signs in it are not taken for markers.
    return rahmen(QStringLiteral("eBay Suche: %1").arg(begriff.toHtmlEscaped()), kopfzeile(besucher, basis),
                  QStringLiteral("<h2>%1 Ergebnisse für \"%2\"</h2>\n").arg(treffer.size()).arg(begriff.toHtmlEscaped())
                      + inhalt);
}

}
