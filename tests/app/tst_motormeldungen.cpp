/*
 * Sends Qt log messages of several categories through Motormeldungen and checks where each one
 * lands. Engine and console notes are held until a log is set and then written to it in order,
 * while the rest goes to the handler installed earlier. The test therefore depends on the order of
 * installing, setting the log and taking it away again.
 */
#include "debuglog.h"
#include "motormeldungen.h"
#include "testuhr.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(Engine, "qt.webenginecontext")
Q_LOGGING_CATEGORY(Konsole, "js")
Q_LOGGING_CATEGORY(Eigene, "palvaro.probe")

// What reached the handler that was there before.
QStringList weitergereicht;
void vorher(QtMsgType, const QMessageLogContext &, const QString &text)
{
    weitergereicht.append(text);
}
}

// The browser engine's notes go to the event log, also those from before the log existed;
// every other message goes on to the handler that was there before.
class TstMotormeldungen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void engineNotes_goToTheEventLog_othersGoOn()
    {
        // Must happen before Motormeldungen exists, so that vorher is the handler it finds and
        // passes messages on to.
        const QtMessageHandler alt = qInstallMessageHandler(&vorher);
        weitergereicht.clear();
        QTemporaryDir dir;
        TestUhr uhr;
        DebugLog log(uhr, dir.filePath(u"fehlerM.txt"_s));
        {
            Motormeldungen meldungen;
            qCInfo(Engine, "\n\nGL Type: disabled\nSurface Type: OpenGL");
            // Sent without the engine's category, yet it must reach the log, while the equally
            // uncategorised "Kein privater Ordner" must not.
            qInfo("Sandboxing disabled by user.");
            meldungen.protokollSetzen(&log);
            qCWarning(Konsole, "Uncaught ReferenceError: x is not defined");
            qCWarning(Eigene, "eigene Warnung");
            qWarning("Kein privater Ordner");
            QCoreApplication::processEvents();
            meldungen.protokollSetzen(nullptr);
            qCInfo(Engine, "nach dem Ende");
        }
        qInstallMessageHandler(alt);

        // Exactly two entries: the engine note sent after the log was taken away shows up neither
        // here nor in the log.
        QCOMPARE(weitergereicht, (QStringList{u"eigene Warnung"_s, u"Kein privater Ordner"_s}));
        const QString text = log.text();
        QVERIFY2(text.contains(u"Browser: GL Type: disabled Surface Type: OpenGL"_s), qPrintable(text));
        QVERIFY(text.contains(u"Browser: Sandboxing disabled by user."_s));
        QVERIFY(text.contains(u"Browser: Uncaught ReferenceError: x is not defined"_s));
        QVERIFY(text.indexOf(u"Sandboxing"_s) < text.indexOf(u"ReferenceError"_s));
        QVERIFY(!text.contains(u"eigene Warnung"_s));
        QVERIFY(!text.contains(u"nach dem Ende"_s));
    }
};

QTEST_GUILESS_MAIN(TstMotormeldungen)
#include "tst_motormeldungen.moc"
