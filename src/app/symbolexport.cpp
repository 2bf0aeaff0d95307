// Writes the program's icon as ORDNER/NxN/apps/palvaro.png for each size given, for the
// desktop's hicolor icon theme. Runs at build time, on the offscreen platform.
#include "programmsymbol.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList argumente = QGuiApplication::arguments();
    QTextStream fehler(stderr);
    if (argumente.size() < 3) {
        fehler << u"Aufruf: palvaro-symbol ORDNER GRÖSSE..."_s << Qt::endl;
        return 2;
    }
    const QString ordner = argumente.at(1);
    for (const QString &text : argumente.mid(2)) {
        const int größe = text.toInt();
        const QString pfad = u"%1/%2x%2/apps"_s.arg(ordner).arg(größe);
        if (größe <= 0 || !QDir().mkpath(pfad) || !ProgrammsymbolBild(größe).save(pfad + u"/palvaro.png"_s)) {
            fehler << u"Symbol %1 nicht geschrieben nach %2"_s.arg(text, pfad) << Qt::endl;
            return 1;
        }
    }
    return 0;
}
