/*
 * Points the settings at a folder of the test and the server addresses at hosts it chooses.
 */
#include "testeinstellungen.h"

#include "einstellungen.h"

#include <QFile>
#include <QSettings>

using namespace Qt::StringLiterals;

void EinstellungenIsolieren(const QString &ordner)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ordner));
    // Affects only QSettings objects made afterwards, so the isolation has to come before the
    // first settings object is built.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ordner);
}

void SeitenhostsSetzen(Einstellungen &einstellungen, const QString &host)
{
    // The list holds pointers, so the settings themselves are passed on and not copies.
    for (const auto *seite : {&Einstellung::SeiteDE, &Einstellung::SeiteUS, &Einstellung::AnmeldeHostDE,
                              &Einstellung::AnmeldeHostUS, &Einstellung::MeinEbayHostDE, &Einstellung::MeinEbayHostUS,
                              &Einstellung::GebotHostUS, &Einstellung::UebersichtHostDE,
                              &Einstellung::ZeitseiteHostDE, &Einstellung::StartseiteHostDE, &Einstellung::SucheHostDE})
        einstellungen.schreiben(*seite, host);
}

void ZeithostsSetzen(Einstellungen &einstellungen, const QStringList &server, const QString &tabelle)
{
    const Einstellungswert<QString> *alle[] = {&Einstellung::Zeitserver1, &Einstellung::Zeitserver2,
                                               &Einstellung::Zeitserver3, &Einstellung::Zeitserver4,
                                               &Einstellung::Zeitserver5, &Einstellung::Zeitserver6,
                                               &Einstellung::Zeitserver7};
    for (int i = 0; i < 7; ++i)
        einstellungen.schreiben(*alle[i], server.value(i, u"127.0.0.1:1"_s));
    einstellungen.schreiben(Einstellung::SommerTabelle,
                            tabelle.isEmpty() ? u"http://127.0.0.1:1/sommer.mic"_s : tabelle);
}
