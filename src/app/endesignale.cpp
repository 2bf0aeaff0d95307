/*
 * Turns a termination signal into a Qt signal on the event loop. The handler puts one byte into a
 * pipe, the notifier sees it, and lesen() drains the pipe, logs the names and emits beenden(). The
 * handler finds the pipe through the static s_schreibEnde, so the pipe has to exist before the
 * handlers and outlive them.
 */
#include "endesignale.h"

#include "debuglog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
constexpr int Signale[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end, for the handler.
volatile sig_atomic_t s_schreibEnde = -1;

void signalBehandeln(int nummer)
{
    // write() may change errno while the interrupted code still needs its own value.
    const int gesichert = errno;
    const auto byte = static_cast<unsigned char>(nummer);
    // Nothing to do when the pipe is full: a byte waiting there ends the program already.
    [[maybe_unused]] const ssize_t geschrieben = ::write(s_schreibEnde, &byte, 1);
    errno = gesichert;
}

QString signalName(int nummer)
{
    return u"SIG"_s + QLatin1StringView(sigabbrev_np(nummer));
}
} // namespace

Endesignale::Endesignale(DebugLog &log, QObject *parent)
    : QObject(parent)
    , m_log(log)
{
    int enden[2];
    // Non-blocking on both ends: the handler must not wait on a full pipe, and lesen() stops
    // reading when it is empty.
    if (::pipe2(enden, O_CLOEXEC | O_NONBLOCK) != 0) {
        const QString grund = QString::fromLocal8Bit(std::strerror(errno));
        m_log.DebugKv(u"Signale: keine Pipe (%1), ein Signal beendet ohne Speichern"_s.arg(grund));
        return;
    }
    m_lesen = enden[0];
    m_schreiben = enden[1];
    s_schreibEnde = m_schreiben;
    m_melder = new QSocketNotifier(m_lesen, QSocketNotifier::Read, this);
    connect(m_melder, &QSocketNotifier::activated, this, [this] { lesen(); });

    struct sigaction aktion = {};
    aktion.sa_handler = signalBehandeln;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int nummer : Signale) {
        struct sigaction bisher = {};
        sigaction(nummer, nullptr, &bisher);
        if (bisher.sa_handler == SIG_IGN)
            continue;
        sigaction(nummer, &aktion, nullptr);
        m_bisher.emplace_back(nummer, bisher);
    }
}

Endesignale::~Endesignale()
{
    delete m_melder;
    // The old handlers return before the pipe closes, so a late signal cannot write into a closed
    // descriptor.
    for (const auto &[nummer, bisher] : m_bisher)
        sigaction(nummer, &bisher, nullptr);
    s_schreibEnde = -1;
    if (m_lesen >= 0) {
        ::close(m_lesen);
        ::close(m_schreiben);
    }
}

void Endesignale::lesen()
{
    unsigned char byte = 0;
    QStringList namen;
    while (::read(m_lesen, &byte, 1) == 1)
        namen.append(signalName(byte));
    if (namen.isEmpty())
        return;
    m_log.DebugKv(namen.join(u", "_s) + u": Beenden"_s);
    Q_EMIT beenden();
}
