#pragma once

#include <QString>

class Einstellungen;

// Points the settings of this test process at the folder; call before any settings are read.
void EinstellungenIsolieren(const QString &ordner);

// Points every page host of the site at the one given, so no browser leaves loopback.
void SeitenhostsSetzen(Einstellungen &einstellungen, const QString &host);
