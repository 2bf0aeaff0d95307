#include "testeinstellungen.h"

#include "einstellungen.h"

#include <QFile>
#include <QSettings>

void EinstellungenIsolieren(const QString &ordner)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ordner));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ordner);
}

void SeitenhostsSetzen(Einstellungen &einstellungen, const QString &host)
{
    for (const auto *seite : {&Einstellung::SeiteDE, &Einstellung::SeiteUS, &Einstellung::AnmeldeHostDE,
                              &Einstellung::AnmeldeHostUS, &Einstellung::MeinEbayHostDE, &Einstellung::MeinEbayHostUS,
                              &Einstellung::GebotHostUS, &Einstellung::UebersichtHostDE,
                              &Einstellung::ZeitseiteHostDE, &Einstellung::StartseiteHostDE, &Einstellung::SucheHostDE})
        einstellungen.schreiben(*seite, host);
}
