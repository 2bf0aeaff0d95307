#pragma once

#include "auktion.h"
#include "http.h"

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

    // An auction from its JSON form; end times relative to jetzt. Sets fehler on bad input.
    static std::optional<AuktionsDaten> auktionLesen(const QJsonObject &o, const QDateTime &jetzt, QString &fehler);
    static QJsonObject auktionSchreiben(const Auktion &a, const QDateTime &jetzt);

private:
    HttpAntwort auktionenAnlegen(const QJsonDocument &eingabe);
    HttpAntwort stoerungSetzen(const QJsonObject &o);
    HttpAntwort kontoSetzen(const QJsonObject &o);
    HttpAntwort zeitdienstStoeren(const QJsonObject &o);
    HttpAntwort verweigern(const QJsonObject &o);
    HttpAntwort uhr(bool setzen, const QJsonObject &o);

    Sandbox &m_sandbox;
};
