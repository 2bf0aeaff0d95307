// The fetcher's reading of a response: head and body arrive in arbitrary pieces, with the
// clock moving between them. Every request must end in exactly one event, within bounds.
//
// Input: pieces, each a length byte (the piece's size; 0 moves the clock 1 s instead)
// followed by that many bytes.

#include "debuglog.h"
#include "testuhr.h"
#include "wincoms.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
QTemporaryDir *ordner = nullptr;

// Never connects: the answer comes from the input alone, and no address in it (a Location:
// line) is ever looked up.
class OhneNetz : public WinComS
{
public:
    using WinComS::WinComS;
    int verbindungen = 0;

protected:
    void verbinden(const QString &, quint16) override { ++verbindungen; }
};

void gehen(TestUhr &uhr, WinComS &w, double sekunden)
{
    uhr.stellen(uhr.jetzt().addMSecs(qRound64(sekunden * 1000.0)));
    for (int i = 0; i < 3; ++i)
        w.Takt();
}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // Without a server the socket warns on every write; the warnings say nothing here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    ordner = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString temp = ordner->filePath(QStringLiteral("temp"));
    QDir(temp).removeRecursively();
    QDir().mkpath(temp);

    TestUhr uhr;
    DebugLog log(uhr, ordner->filePath(QStringLiteral("fehlerM.txt")));
    log.setAusgabe(false);
    OhneNetz w(uhr, log, temp);
    int ereignisse = 0;
    QString datei;
    QObject::connect(&w, &WinComS::Empfangen, &w,
                     [&](const QString &d, int, const QString &, const QString &cookies) {
                         ++ereignisse;
                         datei = d;
                         for (const QChar c : cookies) {
                             if (c.unicode() < 0x20 || c.unicode() > 0x7e)
                                 std::abort(); // a cookie must never carry a control character
                         }
                     });
    w.ISender(QStringLiteral("http://127.0.0.1:9/aw-cgi/eBayISAPI.dll?ViewItem&item=1"), 1,
              QStringLiteral("alt=1234567;"));
    w.Verbunden();
    size_t pos = 0;
    while (pos < size && ereignisse == 0 && w.State() != 0) {
        const size_t länge = data[pos++];
        if (länge == 0) {
            gehen(uhr, w, 1);
            continue;
        }
        const size_t n = std::min(länge, size - pos);
        w.DatenAnkunft(QByteArray(reinterpret_cast<const char *>(data + pos), qsizetype(n)));
        pos += n;
        gehen(uhr, w, 0.05);
    }
    // However the answer ended, the request ends within its longest time.
    for (int i = 0; i < 40 && ereignisse == 0; ++i)
        gehen(uhr, w, 1);
    if (ereignisse != 1 || w.State() != 0)
        std::abort();
    if (!datei.isEmpty() && QFileInfo(datei).size() > WinComS::SeitenGrenze + 65536)
        std::abort();
    return 0;
}
