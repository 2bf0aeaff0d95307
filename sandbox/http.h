#pragma once

#include "stoerung.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <optional>
#include <utility>

using Kopfzeilen = QList<std::pair<QByteArray, QByteArray>>;

// One HTTP request as the sandbox reads it.
struct HttpAnfrage
{
    QByteArray methode;
    QByteArray ziel; // as sent: a path, or a whole address ("GET http://host/x HTTP/1.0")
    QByteArray version;
    Kopfzeilen kopf;
    QByteArray koerper;
    bool verschluesselt = false;

    QByteArray kopfWert(QByteArrayView name) const;
    // The path without scheme, host and query.
    QString pfad() const;
    // The parameters of the query and, for a form, of the body ("+" is a blank there).
    QUrlQuery parameter() const;
    // eBay's command: "MfcISAPICommand=X", else the first query item without a value ("?ViewItem&...").
    QString befehl() const;
    QString cookie(const QString &name) const;
    bool verbindungHalten() const;
    // "http://host:port" or "https://host:port" as the client addressed the server.
    QString basis() const;
};

// Takes one complete request off the front of puffer; nullopt while it is incomplete. A
// malformed head sets fehlerhaft.
std::optional<HttpAnfrage> AnfrageLesen(QByteArray &puffer, bool &fehlerhaft);

// One answer, and how the server delivers it.
struct HttpAntwort
{
    int status = 200;
    QByteArray grund = "OK";
    Kopfzeilen kopf;
    QByteArray koerper;
    Stoerung lieferung; // only the delivery faults (length, pieces, silence, close) act here

    // A page labelled ISO-8859-1 and written, as German pages are, in its superset Windows-1252.
    static HttpAntwort html(const QString &seite, int status = 200, const QByteArray &grund = "OK");
    static HttpAntwort text(const QByteArray &koerper, const QByteArray &typ, int status = 200,
                            const QByteArray &grund = "OK");
    static HttpAntwort umleitung(const QString &ort);

    // The same answer gzip-compressed, its page followed by filler markup up to mib MiB.
    HttpAntwort aufgeblaeht(int mib) const;

    // Status line and head (with the blank line), with or without Content-Length.
    QByteArray kopfBytes(bool mitLaenge, bool schliessen) const;
};
