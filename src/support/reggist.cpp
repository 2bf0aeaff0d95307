#include "reggist.h"

#include "dateischreiber.h"
#include "rechte.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {
// One argument of an Exec line: always quoted, with the characters that are special inside
// quotes escaped, then escaped once more as a desktop-entry string, and "%" doubled so that no
// part of a path reads as a field code.
QString execArgument(const QString &argument)
{
    QString gequotet = u"\""_s;
    for (const QChar zeichen : argument) {
        if (zeichen == u'"' || zeichen == u'`' || zeichen == u'$' || zeichen == u'\\')
            gequotet += u'\\';
        gequotet += zeichen;
    }
    gequotet += u'"';
    // The backslashes added by the loop are doubled here as well: /a$b% is "/a\$b%" after the loop
    // and "/a\\$b%%" in the end. A backslash in the path itself becomes four.
    return gequotet.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"%%"_s);
}

// The value of an os-release line: quoted values lose their quotes and backslash escapes.
QString osReleaseWert(QString wert)
{
    // Quotes go only as a matching pair; the length test keeps a single quote character from
    // counting as both ends.
    if (wert.size() >= 2 && (wert.front() == u'"' || wert.front() == u'\'') && wert.back() == wert.front()) {
        wert = wert.mid(1, wert.size() - 2);
        QString ohne;
        for (qsizetype i = 0; i < wert.size(); ++i) {
            // The backslash is dropped and the character after it is taken as it stands; a
            // backslash at the very end stays.
            if (wert.at(i) == u'\\' && i + 1 < wert.size())
                ++i;
            ohne += wert.at(i);
        }
        return ohne;
    }
    return wert;
}
}

QString AutostartDatei(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart/"_s + name
        + u".desktop"_s;
}

bool AutostartEin(const QString &name, const QString &programm, QString *fehler)
{
    for (const QChar zeichen : programm) {
        if (zeichen.category() == QChar::Other_Control) {
            *fehler = u"Der Programmpfad enthält Steuerzeichen"_s;
            return false;
        }
    }
    const QString datei = AutostartDatei(name);
    const QString ordner = QFileInfo(datei).absolutePath();
    if (!PrivatAnlegen(ordner)) {
        *fehler = u"Ordner %1 kann nicht angelegt werden"_s.arg(ordner);
        return false;
    }
    QStringList zeilen;
    RechteVerschärfen(ordner, zeilen, 022);
    const QString eintrag = u"[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name=Ombrix Palvaro 2.2\n"
                            "Comment=Beobachtet eBay-Auktionen und bietet kurz vor dem Ende\n"
                            "Exec=%1 /auto\n"
                            "Terminal=false\n"
                            "X-GNOME-Autostart-enabled=true\n"_s.arg(execArgument(programm));
    if (!DateiErsetzen(datei, datei + u".neu"_s, eintrag.toUtf8(), fehler))
        return false;
    // A rewrite keeps the mode of the entry it replaces.
    RechteVerschärfen(datei, zeilen);
    return true;
}

QStringList AutostartVerschärfen(const QString &name)
{
    QStringList zeilen;
    const QString datei = AutostartDatei(name);
    if (QFileInfo::exists(datei)) {
        RechteVerschärfen(QFileInfo(datei).absolutePath(), zeilen, 022);
        RechteVerschärfen(datei, zeilen);
    }
    return zeilen;
}

bool AutostartAus(const QString &name, QString *fehler)
{
    QFile datei(AutostartDatei(name));
    // A missing file counts as success, so switching off twice is no error and leaves fehler
    // untouched.
    if (!datei.exists() || datei.remove())
        return true;
    *fehler = datei.errorString();
    return false;
}

QString WindowsNameLesen(const QStringList &dateien)
{
    for (const QString &pfad : dateien) {
        QFile datei(pfad);
        // A file that cannot be opened is passed over, and the next path is tried.
        if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!datei.atEnd()) {
            const QString zeile = QString::fromUtf8(datei.readLine()).trimmed();
            // The first match ends the search, even with an empty value; 12 is the length of
            // "PRETTY_NAME=".
            if (zeile.startsWith(u"PRETTY_NAME="_s))
                return osReleaseWert(zeile.mid(12));
        }
    }
    return {};
}
