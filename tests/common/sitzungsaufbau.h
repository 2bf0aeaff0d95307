#pragma once

#include "debuglog.h"
#include "einstellungen.h"
#include "skriptbrowser.h"
#include "testeinstellungen.h"
#include "testuhr.h"

#include <QTemporaryDir>

// The ground under the session, the account window, the import and the bid dispatch: a folder
// with its own settings and event log, a clock that stands still and scripted browsers; the
// sign-in hosts on loopback ports 1 and 2, the "Mein eBay" hosts on 3 and 4.
struct SitzungsAufbau : SkriptBrowser
{
    SitzungsAufbau()
    {
        einstellungen.schreiben(Einstellung::AnmeldeHostDE, QStringLiteral("127.0.0.1:1"));
        einstellungen.schreiben(Einstellung::AnmeldeHostUS, QStringLiteral("127.0.0.1:2"));
        einstellungen.schreiben(Einstellung::MeinEbayHostDE, QStringLiteral("127.0.0.1:3"));
        einstellungen.schreiben(Einstellung::MeinEbayHostUS, QStringLiteral("127.0.0.1:4"));
    }

    QTemporaryDir ordner;
    TestUhr uhr;
    Einstellungen einstellungen = [this] {
        EinstellungenIsolieren(ordner.filePath(QStringLiteral("config")));
        return Einstellungen();
    }();
    DebugLog log{uhr, ordner.filePath(QStringLiteral("fehlerM.txt"))};
};
