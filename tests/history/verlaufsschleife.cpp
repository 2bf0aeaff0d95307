// Writes history rows until it is killed: in turn a new row (numbers counting on from the
// first argument) and a rewrite of the first row, each in its own transaction as the program
// writes them. Prints the number of every row whose write has returned, that is committed.
// Arms a timer that kills it at a random moment within the next few rows (seeded by the caller).
// Used by the crash-safety test of the history.
#include "datenbank.h"
#include "uhr.h"
#include "verlaufsdatenbank.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <csignal>
#include <sys/time.h>
#include <unistd.h>

namespace {
void töten(int)
{
    ::kill(::getpid(), SIGKILL);
}

Verlaufseintrag zeile(qint64 nummer, qint64 fassung)
{
    Verlaufseintrag e;
    e.nummer = QString::number(nummer);
    e.titel = QStringLiteral("Artikel mit einem längeren Titel, Fassung %1 ").arg(fassung).repeated(4);
    e.ende = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000 + nummer * 1000, Qt::UTC);
    e.meinGebot = Betrag(100 + nummer);
    e.ausgang = Ausgang::Überboten;
    return e;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    // datei, erste Nummer, Runde (seed)
    if (argumente.size() != 4)
        return 2;
    const Uhr uhr;
    Datenbank datenbank(argumente.at(1), uhr, nullptr);
    if (!datenbank.öffnen() || !datenbank.beiseite().isEmpty())
        return 3;
    Verlaufsdatenbank verlauf(datenbank, uhr);
    const qint64 erste = argumente.at(2).toLongLong();
    QRandomGenerator zufall(argumente.at(3).toUInt());
    QElapsedTimer dauer;
    dauer.start();
    for (qint64 schritt = 0; schritt < 10'000'000; ++schritt) {
        const qint64 nummer = schritt % 2 ? 1 : erste + schritt / 2;
        if (!verlauf.schreiben(zeile(nummer, schritt)))
            return 1;
        const QByteArray fertig = QByteArray::number(nummer) + '\n';
        if (::write(STDOUT_FILENO, fertig.constData(), size_t(fertig.size())) != fertig.size())
            return 1;
        if (schritt == 1) {
            const qint64 mikro = qMax<qint64>(1, dauer.nsecsElapsed() / 1000);
            std::signal(SIGALRM, töten);
            itimerval zeit{};
            const qint64 bis = 1 + zufall.bounded(qint64(20) * mikro);
            zeit.it_value.tv_sec = static_cast<time_t>(bis / 1000000);
            zeit.it_value.tv_usec = static_cast<suseconds_t>(bis % 1000000);
            ::setitimer(ITIMER_REAL, &zeit, nullptr);
        }
    }
    return 0;
}
