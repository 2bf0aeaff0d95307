/*
 * Sets up an auction list on a data folder and fills it from files written there first.
 */
#include "auktionsbestand.h"

#include "testdateien.h"

using namespace Qt::StringLiterals;

Auktionsbestand::Auktionsbestand(const Uhr &uhr, const QString &ordnerPfad, Meldungen &meldungen)
    : ordner(ordnerPfad)
    , log(uhr, ordner.datei(u"fehlerM.txt"_s))
    , speicher(tabelle, ordner, uhr, log, meldungen)
{
    ordner.anlegen();
}

void Auktionsbestand::laden(const QByteArray &auktionsdatei, const QByteArray &cookiedatei)
{
    dateiSchreiben(ordner.datei(u"DataBas.dat"_s), auktionsdatei);
    // An empty but non-null array still writes an empty cookie file; the null default writes none.
    if (!cookiedatei.isNull())
        dateiSchreiben(ordner.datei(u"DataBas.txc"_s), cookiedatei);
    speicher.AuktionenLaden();
}
