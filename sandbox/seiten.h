#pragma once

#include "auktion.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Who looks at a page: the member signed in with his session, or another member whose session
// the browser still holds.
struct Besucher
{
    QString mitglied;
    QString fremdesMitglied;

    bool angemeldet() const { return !mitglied.isEmpty(); }
};

// The pages of the German site (item pages, sign-in, "Mein eBay", time), in the wording the
// program recognises. basis is "http://host:port" as the client addressed the sandbox.
namespace Seiten {
// The greeting line at the top of every page of the German site.
QString kopfzeile(const Besucher &besucher, const QString &basis);
QString rahmen(const QString &titel, const QString &kopf, const QString &inhalt);

QString artikel(const Auktion &auktion, const QDateTime &jetzt, const QString &basis);
QString unbekannterArtikel(const QString &nummer);
// A page of the site that carries none of the item page's markers.
QString wartung();
QString serverFehler();
QString nichtGefunden(const QString &pfad);

QString anmeldung(const Besucher &besucher, const QString &basis, const QString &fehler = {});
QString verifizierung(const QString &mitglied, const QString &code);
QString cookiesGesperrt();
QString abgemeldet();
QString willkommen(const Besucher &besucher, const QString &basis);
QString meinEbay(const Besucher &besucher, const QString &basis);
QString beobachtungsliste(const Besucher &besucher, const QString &basis, const QList<const Auktion *> &artikel);
QString gebotsuebersicht(const Besucher &besucher, const QString &basis, const QList<const Auktion *> &artikel);
QString zeit(const QDateTime &jetzt);
QString startseite(const Besucher &besucher, const QString &basis);
// The results of a search for a title or an item number, each a link to its item page.
QString suche(const Besucher &besucher, const QString &basis, const QString &begriff,
              const QList<const Auktion *> &treffer);
}
