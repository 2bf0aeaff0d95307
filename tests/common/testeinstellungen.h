#pragma once

#include <QString>
#include <QStringList>

class Einstellungen;

// Points the settings of this test process at the folder; call before any settings are read.
void EinstellungenIsolieren(const QString &ordner);

// Points every page host of the site at the one given, so no browser leaves loopback.
void SeitenhostsSetzen(Einstellungen &einstellungen, const QString &host);

// Points the time servers at those given, the rest and the summer-time table at port 1 of
// loopback, which refuses: an automatic time query fails without leaving the machine.
void ZeithostsSetzen(Einstellungen &einstellungen, const QStringList &server = {}, const QString &tabelle = {});
