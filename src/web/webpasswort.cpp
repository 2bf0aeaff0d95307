/*
 * Makes, checks and stores the hash of the web interface's password. The hash string carries its
 * own salt and cost settings, so a check needs only that string and the password typed in. Failure
 * comes back as an empty string or false, and the command writes the settings only once a hash
 * exists.
 */
#include "webpasswort.h"

#include "einstellungen.h"

#include <QTextStream>

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace Webpasswort {

QString hashen(const QString &passwort)
{
    // Returns 1 when libsodium is already set up, so calling it before each use is harmless; only
    // a negative value is failure.
    if (sodium_init() < 0)
        return {};
    const QByteArray klar = passwort.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, klar.constData(), static_cast<unsigned long long>(klar.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool passt(const QString &hash, const QString &passwort)
{
    // Without a stored hash no password fits, not even an empty one.
    if (hash.isEmpty() || sodium_init() < 0)
        return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray klar = passwort.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), klar.constData(), static_cast<unsigned long long>(klar.size()))
        == 0;
}

int befehl(const std::function<QString()> &passwortLesen, Einstellungen &einstellungen, QTextStream &aus,
           QTextStream &fehler)
{
    const QString passwort = passwortLesen();
    if (passwort.isEmpty()) {
        fehler << u"palvaro: kein Passwort angegeben: nichts gespeichert."_s << Qt::endl;
        return 2;
    }
    const QString hash = hashen(passwort);
    if (hash.isEmpty()) {
        fehler << u"palvaro: das Passwort konnte nicht verschlüsselt werden: nichts gespeichert."_s << Qt::endl;
        return 1;
    }
    einstellungen.schreiben(Einstellung::WebPasswort, hash);
    aus << u"Das Passwort der Weboberfläche wurde gespeichert; sie liest es beim nächsten Start."_s << Qt::endl;
    return 0;
}

} // namespace Webpasswort
