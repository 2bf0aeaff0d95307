#pragma once

#include "auktion.h"
#include "http.h"

#include <QJsonArray>
#include <QJsonObject>

class Sandbox;

// The control API as HTTP JSON under "/_sandbox/", a path no page of the site uses, so that
// tools outside the process can create auctions, set the account and faults, and read back
// what arrived. The README lists the calls.
class Steuerung
{
public:
    static constexpr QStringView Pfad = u"/_sandbox/";

    explicit Steuerung(Sandbox &sandbox);

    HttpAntwort beantworten(const HttpAnfrage &anfrage);

    // Creates the auctions of a JSON object or array, all or none, with what they plan on the
    // site; their state, or nullopt with fehler set on bad input.
    std::optional<QJsonArray> auktionenAnlegen(const QJsonDocument &eingabe, QString &fehler);
    static QJsonObject auktionSchreiben(const Auktion &a, const QDateTime &jetzt);

private:
    HttpAntwort stoerungSetzen(const QJsonObject &o);
    HttpAntwort kontoSetzen(const QJsonObject &o);
    HttpAntwort zeitdienstStoeren(const QJsonObject &o);
    HttpAntwort verweigern(const QJsonObject &o);
    HttpAntwort sitzungenBeenden(const QJsonObject &o);
    HttpAntwort uhr(bool setzen, const QJsonObject &o);

    Sandbox &m_sandbox;
};
