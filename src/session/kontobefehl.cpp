/*
 * Takes the account from the command line, gets the password through a callback and hands both to
 * the account store, whose answer becomes a message and an exit code. Arguments are parsed in one
 * pass from index 1, and unknown ones are passed over. The reader for standard input fits that
 * callback, so the run itself knows nothing of terminals.
 */
#include "kontobefehl.h"

#include "kontodaten.h"

#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace KontoBefehl {

namespace {

const auto Schalter = "--konto"_L1;

// A count of seconds or fetches: digits only, at most three of them.
bool zahlGültig(const QString &text)
{
    if (text.isEmpty() || text.size() > 3)
        return false;
    // A plain range check, since QChar::isDigit would also take digits of other scripts. "15" and
    // "007" pass; "-5" and "1000" do not.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

bool verlangt(const QStringList &argumente)
{
    return argumente.contains(Schalter);
}

int ausführen(const QStringList &argumente, const std::function<QString()> &passwortLesen, Kontospeicher *speicher,
              QTextStream &aus, QTextStream &fehler)
{
    // The 4 and 8 stand in for options left out and are saved like given ones: a stored Sockel of
    // 12 becomes 8 when --sockel is missing.
    Kontodaten daten{QString(), QString(), u"4"_s, u"8"_s};
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        const QString &arg = argumente.at(i);
        const QString wert = i + 1 < argumente.size() ? argumente.at(i + 1) : QString();
        if (arg == Schalter) {
            daten.name = wert.trimmed();
            ++i;
        } else if (arg == "--bieterzeit"_L1 || arg == "--sockel"_L1) {
            if (!zahlGültig(wert)) {
                fehler << arg << u" erwartet eine ganze Zahl."_s << Qt::endl;
                return 2;
            }
            (arg == "--bieterzeit"_L1 ? daten.zeit : daten.sockel) = wert;
            ++i;
        }
    }
    // "--konto --sockel 5" takes "--sockel" as the name and then passes over "5"; the dash check
    // stops that here.
    if (daten.name.isEmpty() || daten.name.startsWith(u'-')) {
        fehler << u"Kein Name angegeben: palvaro --konto NAME [--bieterzeit S] [--sockel N]"_s << Qt::endl;
        return 2;
    }
    daten.pass = passwortLesen();
    if (daten.pass.isEmpty()) {
        fehler << u"Kein Passwort eingegeben: nichts gespeichert."_s << Qt::endl;
        return 2;
    }
    // Without a store the answer is the same as without a key.
    switch (speicher ? speicher->speichern(daten) : Speicherergebnis::KeinSchluessel) {
    case Speicherergebnis::Gespeichert:
        break;
    case Speicherergebnis::KeinSchluessel:
        fehler << u"Die Kontodaten können nicht geschützt gespeichert werden: nichts gespeichert."_s << Qt::endl;
        return 1;
    case Speicherergebnis::Unlesbar:
        fehler << Kontospeicher::unlesbarHinweis() << u" Nichts gespeichert."_s << Qt::endl;
        return 1;
    }
    aus << u"Kontodaten für %1 gespeichert (Auto Bieten %2 s, Sockel %3)."_s.arg(daten.name, daten.zeit, daten.sockel)
        << Qt::endl;
    return 0;
}

QString passwortVonStdin()
{
    const bool terminal = ::isatty(STDIN_FILENO);
    termios alt{};
    if (terminal && ::tcgetattr(STDIN_FILENO, &alt) == 0) {
        termios ohneEcho = alt;
        ohneEcho.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &ohneEcho);
        std::fputs("Passwort: ", stderr);
    }
    std::string zeile;
    std::getline(std::cin, zeile);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &alt);
        std::fputs("\n", stderr);
    }
    QString passwort = QString::fromStdString(zeile);
    // Piped text with CRLF line ends still carries the carriage return, which std::getline keeps.
    if (passwort.endsWith(u'\r'))
        passwort.chop(1);
    std::fill(zeile.begin(), zeile.end(), '\0');
    return passwort;
}

} // namespace KontoBefehl
