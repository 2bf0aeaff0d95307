// The ICMP echo in a network namespace of this test's own: both kinds of socket, with the
// loopback answering and with the kernel told to ignore echo requests. Nothing leaves it.

#include "debuglog.h"
#include "icmpecho.h"
#include "testhilfen.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
bool schreiben(const QString &pfad, const QByteArray &wert)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(wert) == wert.size();
}

bool loopbackAn()
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq anfrage{};
    std::strncpy(anfrage.ifr_name, "lo", IFNAMSIZ - 1);
    const bool ok = s >= 0 && ::ioctl(s, SIOCGIFFLAGS, &anfrage) == 0
        && (anfrage.ifr_flags |= IFF_UP, ::ioctl(s, SIOCSIFFLAGS, &anfrage) == 0);
    if (s >= 0)
        ::close(s);
    return ok;
}
}

class IcmpEchoNamensraumTest : public QObject
{
    Q_OBJECT

    TestUhr m_uhr;
    QTemporaryDir m_daten;

private Q_SLOTS:
    void initTestCase()
    {
        // Only this thread, the one that opens the sockets, moves into the new namespace.
        if (::unshare(CLONE_NEWNET) != 0)
            QSKIP(qPrintable(u"kein eigener Netzwerk-Namensraum möglich (braucht CAP_SYS_ADMIN): "_s
                             + QString::fromLocal8Bit(std::strerror(errno))));
        QVERIFY(loopbackAn());
    }

    void echo_data()
    {
        QTest::addColumn<bool>("datagramm");
        QTest::addColumn<bool>("beantwortet");
        QTest::newRow("Datagramm-Socket, Antwort") << true << true;
        QTest::newRow("Raw-Socket, Antwort") << false << true;
        QTest::newRow("Datagramm-Socket, keine Antwort") << true << false;
        QTest::newRow("Raw-Socket, keine Antwort") << false << false;
    }

    void echo()
    {
        QFETCH(bool, datagramm);
        QFETCH(bool, beantwortet);
        QVERIFY(schreiben(u"/proc/sys/net/ipv4/ping_group_range"_s, datagramm ? "0 2147483647" : "1 0"));
        QVERIFY(schreiben(u"/proc/sys/net/ipv4/icmp_echo_ignore_all"_s, beantwortet ? "0" : "1"));

        DebugLog log(m_uhr, m_daten.filePath(u"fehlerM.txt"_s));
        IcmpEcho echo(log);
        QSignalSpy ergebnis(&echo, &Echo::beantwortet);
        // A loopback reply takes microseconds; the time-out only has to be longer than that.
        echo.senden(QHostAddress(u"127.0.0.1"_s), QByteArrayLiteral("Test Text"), beantwortet ? 3000 : 300);
        QTRY_COMPARE(ergebnis.size(), 1);
        const qint64 e = ergebnis.at(0).at(0).toLongLong();
        if (beantwortet)
            QVERIFY2(e >= 0, qPrintable(QString::number(e) + u' ' + log.text()));
        else
            QCOMPARE(e, Echo::ZeitÜberschritten);
        QCOMPARE(log.text().contains(u"Raw-Socket"_s), !datagramm);
    }
};

QTEST_MAIN(IcmpEchoNamensraumTest)
#include "tst_icmpecho_namensraum.moc"
