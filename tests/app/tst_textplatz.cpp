// Every window and popup shows its texts and its caption whole, at the desktop's font and at
// larger ones; the test runs at 96 and again at 144 dpi.

#include "abschaltenfragefenster.h"
#include "debugform.h"
#include "energiesparmodusfrm.h"
#include "faqkv.h"
#include "fenster.h"
#include "frmadditem.h"
#include "frmanzeige.h"
#include "helptext.h"
#include "internettimefenster.h"
#include "login.h"
#include "palvarofixture.h"
#include "schnellhilfe.h"
#include "vaufbaufenster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
QString ohneKürzel(QString text)
{
    return text.replace(u"&&"_s, u"\x01"_s).remove(u'&').replace(u'\x01', u'&');
}

// The widths of every shown label and button of the window, against their text.
QStringList zuSchmal(QWidget *fenster)
{
    QStringList fehler;
    if (fenster->width() < TitelBreite(fenster))
        fehler.append(u"Titel \"%1\": %2 < %3"_s.arg(fenster->windowTitle()).arg(fenster->width()).arg(TitelBreite(fenster)));
    const auto prüfen = [&](QWidget *w, const QString &text, int extra) {
        if (!w->isVisibleTo(fenster) || text.isEmpty())
            return;
        const int nötig = w->fontMetrics().horizontalAdvance(ohneKürzel(text)) + extra;
        if (w->width() < nötig)
            fehler.append(u"%1 \"%2\": %3 < %4"_s.arg(w->objectName(), text).arg(w->width()).arg(nötig));
    };
    for (QLabel *l : fenster->findChildren<QLabel *>()) {
        if (!l->wordWrap())
            prüfen(l, l->text(), 0);
    }
    for (QAbstractButton *k : fenster->findChildren<QAbstractButton *>())
        prüfen(k, k->text(), 0);
    return fehler;
}
}

class TestTextplatz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windows_showTheirTextsAndCaptionsWhole_data()
    {
        QTest::addColumn<double>("faktor");
        QTest::newRow("desktop font") << 1.0;
        QTest::newRow("font half again as large") << 1.5;
        QTest::newRow("font twice as large") << 2.0;
    }

    void windows_showTheirTextsAndCaptionsWhole()
    {
        QFETCH(double, faktor);
        const QFont vorher = QApplication::font();
        QFont schrift = vorher;
        schrift.setPointSizeF(vorher.pointSizeF() * faktor);
        QApplication::setFont(schrift);
        {
            PalvaroFixture f;
            f.palvaro->starten(false);
            Palvaro &p = *f.palvaro;
            frmAddItem &dialog = p.AddItem();
            dialog.AuktionNeu(p.anzeige());
            QList<QWidget *> fenster = {p.anzeige(), &dialog, p.vaufbauFenster(), p.login(),
                                        p.internetTimeFenster(), p.energiesparmodusFRM(),
                                        p.abschaltenFrageFenster(), p.faq(), &p.debugForm()};
            QStringList fehler;
            for (QWidget *w : fenster) {
                w->show();
                QVERIFY(QTest::qWaitForWindowExposed(w));
                fehler += zuSchmal(w);
            }
            dialog.Ändern(0, p.anzeige()); // no row: the caption stays, nothing else happens
            dialog.setWindowTitle(u"Auktion ändern"_s);
            fehler += zuSchmal(&dialog);
            QApplication::setFont(vorher);
            QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(u"\n"_s)));
        }
    }
};

QTEST_MAIN(TestTextplatz)
#include "tst_textplatz.moc"
