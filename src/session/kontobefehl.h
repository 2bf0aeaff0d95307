#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;
class Kontospeicher;

// "palvaro --konto NAME [--bieterzeit S] [--sockel N]": stores the account without the window.
namespace KontoBefehl {

bool verlangt(const QStringList &argumente);

// Reads the password through passwortLesen only once the arguments are sound; returns the exit code
// (0 stored, 2 wrong input, 1 nothing could be stored: no key, or stored values that no key opens).
int ausführen(const QStringList &argumente, const std::function<QString()> &passwortLesen, Kontospeicher *speicher,
              QTextStream &aus, QTextStream &fehler);

// One line from standard input; on a terminal without echo, after a prompt on standard error.
QString passwortVonStdin();

} // namespace KontoBefehl
