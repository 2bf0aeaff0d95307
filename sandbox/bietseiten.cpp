/*
 * Builds the bid and purchase pages as whole HTML strings, in the one language fixed at
 * construction. A page method fills a template and hands it to seite, which adds head and frame;
 * ueberboten and zuNiedrig instead rework the finished page of formular. The steps are linked by
 * the hidden MfcISAPICommand: formular sends MakeBid, pruefen AcceptBid, sofortKaufPruefen
 * BinCommit. No bid is checked or remembered here, so amounts and item numbers come from the
 * caller each time.
 */
#include "bietseiten.h"

#include "betrag.h"

Bietseiten::Bietseiten(bool deutsch, Besucher besucher, QString basis)
    : m_deutsch(deutsch)
    , m_besucher(std::move(besucher))
    , m_basis(std::move(basis))
{
}

// Both texts are UTF-8 literals, and decoding them as such keeps the umlauts. English comes first
// in the arguments, though the flag asks for German.
QString Bietseiten::tr(const char *englisch, const char *deutsch) const
{
    return QString::fromUtf8(m_deutsch ? deutsch : englisch);
}

// 123456 cents is "EUR 1.234,56" in German and "EUR 1,234.56" in English. BetragLesen drops EUR
// and blanks, so an amount copied from a page can be typed back in.
QString Bietseiten::betrag(Cent b) const
{
    return QStringLiteral("EUR ") + (m_deutsch ? BetragDeutsch(b) : BetragEnglisch(b));
}

// Only the head differs by language: German takes it from Seiten::kopfzeile, English builds it
// below. Both end in Seiten::rahmen with the same inhalt.
QString Bietseiten::seite(const QString &titel, const QString &inhalt) const
{
    if (m_deutsch)
        return Seiten::rahmen(titel, Seiten::kopfzeile(m_besucher, m_basis), inhalt);
    const QString anmelden = m_basis + QStringLiteral("/ws2/eBayISAPI.dll?SignIn");
    QString kopf;
    if (m_besucher.angemeldet()) {
        kopf = QStringLiteral("<div class=\"kopf\">Hello, <b>%1</b>! (<a href=\"%2\">Sign out</a>.)</div>\n")
                   .arg(m_besucher.mitglied, anmelden);
    } else {
        kopf = QStringLiteral("<div class=\"kopf\">Hello! Sign in or register. <a href=\"%1\">Sign in/out.</a>"
                              "</div>\n")
                   .arg(anmelden);
    }
    return Seiten::rahmen(titel, kopf, inhalt);
}

// Has no form, so the item and the amount are not carried through the sign-in.
QString Bietseiten::nichtAngemeldet() const
{
    return seite(tr("eBay - Sign In", "eBay - Einloggen"),
                 tr("<p>To bid on this item you need to sign in first.</p>\n",
                    "<p>Um zu bieten, loggen Sie sich bitte zuerst ein.</p>\n"));
}

// The first step of a bid. mindestens is only shown as a hint, so a lower amount can still be sent
// and has to be judged when MakeBid arrives.
QString Bietseiten::formular(const QString &nummer, const QString &titel, Cent preis, Cent mindestens) const
{
    // The many-argument arg fills all markers in one pass, so a "%4" inside the title stays as
    // text; chained calls would replace it.
    return seite(tr("eBay - Place Bid", "eBay - Bieten"),
                 QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n<p>%3 %4</p>\n<p>%5</p>\n"
                                "<form name=\"PlaceBid\" id=\"PlaceBid\" method=\"post\" action=\"/ws/eBayISAPI.dll\">\n"
                                "<input type=\"hidden\" name=\"MfcISAPICommand\" value=\"MakeBid\">\n"
                                "<input type=\"hidden\" name=\"item\" value=\"%6\">\n"
                                "<p>%7 <input type=\"text\" name=\"maxbid\" id=\"maxbid\" size=\"10\"> %8</p>\n"
                                "<p><input type=\"submit\" value=\"%9\"></p>\n</form>\n")
                     .arg(tr("Place Bid", "Bieten"), titel.toHtmlEscaped(), tr("Current bid:", "Aktuelles Gebot:"),
                          betrag(preis),
                          tr("Enter your maximum bid and click Continue.",
                             "Geben Sie Ihr Maximalgebot ein und klicken Sie auf Weiter."),
                          nummer, tr("Your maximum bid:", "Ihr Maximalgebot:"),
                          (m_deutsch ? QStringLiteral("(Geben Sie mindestens %1 ein)")
                                     : QStringLiteral("(Enter %1 or more)"))
                              .arg(betrag(mindestens)),
                          tr("Continue", "Weiter")));
}

// The second step shows the parsed maximum but sends maxgebot on as typed. With "12.5" typed and
// maximum at 1250, the English page shows EUR 12.50 while the hidden field holds 12.5, which has
// to be parsed again for AcceptBid.
QString Bietseiten::pruefen(const QString &nummer, const QString &titel, const QString &maxgebot, Cent maximum,
                            Cent preis) const
{
    return seite(tr("eBay - Review and Confirm Bid", "eBay - Überprüfen und bieten"),
                 QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n<p>%3 %4</p>\n<p>%5 %6</p>\n"
                                "<form name=\"PlaceBid\" id=\"PlaceBid\" method=\"post\" action=\"/ws/eBayISAPI.dll\">\n"
                                "<input type=\"hidden\" name=\"MfcISAPICommand\" value=\"AcceptBid\">\n"
                                "<input type=\"hidden\" name=\"item\" value=\"%7\">\n"
                                "<input type=\"hidden\" name=\"maxbid\" value=\"%8\">\n"
                                "<p><input type=\"submit\" value=\"%9\"></p>\n</form>\n")
                     .arg(tr("Review and Confirm Bid", "Überprüfen und bieten"), titel.toHtmlEscaped(),
                          tr("Your maximum bid:", "Ihr Maximalgebot:"), betrag(maximum),
                          tr("Current bid:", "Aktuelles Gebot:"), betrag(preis), nummer, maxgebot.toHtmlEscaped(),
                          tr("Confirm Bid", "Gebot bestätigen")));
}

// Maximum and price are both shown because they can differ: a first bid of 2000 on a start price
// of 100 leads at 100.
QString Bietseiten::hoechstbieter(const QString &titel, Cent maximum, Cent preis) const
{
    return seite(tr("eBay - Bid Confirmation", "eBay - Gebotsbestätigung"),
                 QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n<p><b>%3</b></p>\n<p>%4 %5</p>\n<p>%6 %7</p>\n")
                     .arg(tr("Bid Confirmation", "Gebotsbestätigung"), titel.toHtmlEscaped(),
                          tr("You are the current high bidder", "Sie sind derzeit Höchstbietender"),
                          tr("Your maximum bid:", "Ihr Maximalgebot:"), betrag(maximum),
                          tr("Current bid:", "Aktuelles Gebot:"), betrag(preis)));
}

// Puts the message before the heading by replacing the h2 tag in the finished form page. The title
// can't add another match, as its angle brackets were escaped.
QString Bietseiten::ueberboten(const QString &nummer, const QString &titel, Cent preis, Cent mindestens) const
{
    return formular(nummer, titel, preis, mindestens)
        .replace(QStringLiteral("<h2>"), tr("<p><b>You have been outbid by another bidder.</b></p>\n<h2>",
                                            "<p><b>Sie wurden von einem anderen Bieter überboten.</b></p>\n<h2>"));
}

QString Bietseiten::zuNiedrig(const QString &nummer, const QString &titel, Cent preis, Cent mindestens) const
{
    const QString fehler = m_deutsch
        ? QStringLiteral("<p><b>Bitte korrigieren Sie folgende Angaben:</b></p>\n<ul><li>Ihr Gebot muss mindestens "
                         "%1 betragen.</li></ul>\n")
        : QStringLiteral("<p><b>The following must be corrected before continuing:</b></p>\n<ul><li>Your maximum "
                         "bid must be at least %1.</li></ul>\n");
    // fehler gets its amount before it is joined to the page, so arg can't touch a percent sign in
    // the title.
    return formular(nummer, titel, preis, mindestens)
        .replace(QStringLiteral("<h2>"), fehler.arg(betrag(mindestens)) + QStringLiteral("<h2>"));
}

// Ends the path: without a form or item number, the page offers no further bid.
QString Bietseiten::beendet(const QString &titel) const
{
    return seite(tr("eBay - Auction Ended", "eBay - Angebot beendet"),
                 QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n<p>%3</p>\n")
                     .arg(tr("Auction ended", "Das Angebot ist beendet"), titel.toHtmlEscaped(),
                          tr("Bidding has ended on this item. Your maximum bid could not be placed.",
                             "Für diesen Artikel können keine Gebote mehr abgegeben werden.")));
}

// The form sends only the command and the item number; preis is shown but not returned, so it has
// to be looked up again for BinCommit.
QString Bietseiten::sofortKaufPruefen(const QString &nummer, const QString &titel, Cent preis) const
{
    return seite(tr("eBay - Buy It Now", "eBay - Sofort-Kaufen"),
                 QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n<p>%3 %4</p>\n"
                                "<form name=\"BinForm\" id=\"BinForm\" method=\"post\" action=\"/ws/eBayISAPI.dll\">\n"
                                "<input type=\"hidden\" name=\"MfcISAPICommand\" value=\"BinCommit\">\n"
                                "<input type=\"hidden\" name=\"item\" value=\"%5\">\n"
                                "<p><input type=\"submit\" value=\"%6\"></p>\n</form>\n")
                     .arg(tr("Review and Commit to Buy", "Kauf überprüfen"), titel.toHtmlEscaped(),
                          tr("Buy It Now price:", "Sofort-Kaufen-Preis:"), betrag(preis), nummer,
                          tr("Commit to Buy", "Kaufen")));
}

QString Bietseiten::sofortKaufNichtMoeglich(const QString &titel) const
{
    return seite(tr("eBay - Buy It Now", "eBay - Sofort-Kaufen"),
                 QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n")
                     .arg(titel.toHtmlEscaped(), tr("Buy It Now is not available for this item.",
                                                    "Sofort-Kaufen ist für diesen Artikel nicht möglich.")));
}

// Closes the purchase path, so it carries no form.
QString Bietseiten::gekauft(const QString &titel, Cent preis) const
{
    return seite(tr("eBay - Purchase Confirmation", "eBay - Kaufbestätigung"),
                 QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n<p>%3 %4</p>\n")
                     .arg(tr("Congratulations! You committed to buy this item.",
                             "Herzlichen Glückwunsch! Sie haben diesen Artikel gekauft."),
                          titel.toHtmlEscaped(), tr("Price:", "Preis:"), betrag(preis)));
}
