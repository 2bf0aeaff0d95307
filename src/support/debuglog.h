#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class Uhr;

// The event log: every part of the program writes its steps and errors through DebugKv.
// The text is kept for the whole run; while "Ausgabe" is on, each line also goes to the file.
// The member name in an address (userid=, LogUID=) reaches neither: its value becomes "***".
class DebugLog : public QObject
{
    Q_OBJECT
public:
    DebugLog(const Uhr &uhr, const QString &dateiPfad, QObject *parent = nullptr);

    void DebugKv(const QString &debugText);

    // Drops the oldest part at line boundaries once the last line break lies past 15000 characters.
    void kürzen();

    // The text never stays longer than this: lines that come faster than the trimming timer
    // runs are trimmed as they come, so the log stays bounded however long the program runs.
    static constexpr qsizetype Höchstlänge = 60000;
    // The file likewise: once it passes DateiHöchstgröße bytes it is replaced by its last
    // DateiRest bytes, from the first whole line on.
    static constexpr qint64 DateiHöchstgröße = 1024 * 1024;
    static constexpr qint64 DateiRest = 256 * 1024;

    QString text() const { return m_text; }
    bool ausgabe() const { return m_ausgabe; }
    void setAusgabe(bool an) { m_ausgabe = an; }

Q_SIGNALS:
    void geaendert();

private:
    QString zeitStempel() const;
    bool schneiden();
    void inDateiSchreiben(const QString &zeile);
    void dateiKürzen();

    const Uhr &m_uhr;
    QString m_dateiPfad;
    QString m_text;
    QTimer m_kürzenTimer;
    bool m_ausgabe = true;
    bool m_dateiFehlerGemeldet = false;
};
