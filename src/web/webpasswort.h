#pragma once

#include <QString>

#include <functional>

class Einstellungen;
class QTextStream;

// The web interface's password, kept only as its Argon2id hash in libsodium's string form.
namespace Webpasswort {

// The hash of the password; "" when none could be made (libsodium not ready, no memory).
QString hashen(const QString &passwort);

// Whether the password is the one the hash was made from.
bool passt(const QString &hash, const QString &passwort);

// "palvaro --web-passwort": reads the password through passwortLesen and stores its hash; returns
// the exit code (0 stored, 2 empty password, 1 no hash could be made).
int befehl(const std::function<QString()> &passwortLesen, Einstellungen &einstellungen, QTextStream &aus,
           QTextStream &fehler);

} // namespace Webpasswort
