#pragma once

#include "ie_kv.h"

#include <QObject>
#include <QTimer>

#include <functional>

class AuktionsTabelle;
class DebugLog;
class Einstellungen;
class Meldungen;
class QWidget;
class Uhr;

// The import of the auctions watched in "Mein eBay": loads the watch list of the German site in
// a hidden browser control of its own (signing in when the site asks), takes the item numbers
// out of its HTML and hands every number not yet listed on to be taken in: fetched and stored.
class MeinEbayImport : public QObject
{
    Q_OBJECT
public:
    // What the import reads of the session and the account, asked afresh at every start.
    class Anbindung
    {
    public:
        virtual ~Anbindung() = default;
        virtual bool eingeloggt() const = 0;
        // Domain of the chosen site.
        virtual QString eBay() const = 0;
        // The stored account, not what the account window shows unsaved.
        virtual QString name() const = 0;
        virtual QString pass() const = 0;
        // Owner of the message box; may be null.
        virtual QWidget *eltern() const = 0;
    };

    // An import that has not ended by then is given up.
    static constexpr qint64 HöchstdauerMs = 120 * 1000;

    MeinEbayImport(const Uhr &uhr, IE_Kv::MotorFabrik fabrik, const Einstellungen &einstellungen,
                   const AuktionsTabelle &tabelle, Meldungen &meldungen, DebugLog &log, const Anbindung &anbindung,
                   QObject *parent = nullptr);

    // The main window's "&Mein eBay".
    void MeinEbaySenden();

    // An import is running; cleared once the auctions it handed on have been taken in.
    bool MeinEbayAnfrage = false;

    // The watch-list address for the member name.
    QString Beobachtungsliste(const QString &name) const;

    IE_Kv &IeMeinEbay() { return m_kv; }

    // Numbers the user removed from the list: the import leaves them out.
    void setEntfernt(std::function<bool(const QString &nummer)> entfernt) { m_entfernt = std::move(entfernt); }
    // Checks once a second whether a running import is overdue; public so tests step it.
    void WächterTakt();
    const QTimer &wächter() const { return m_wächter; }

Q_SIGNALS:
    // A text for the account window's status line.
    void statusweitergabe(const QString &text);
    // An item number of the watch list not yet listed, to be fetched and stored.
    void auktionSenden(const QString &nummer, bool endeRueckgabe);

private:
    void statusGeb(qint16 Code);
    void complett();
    void beenden(const QString &text);

    const Uhr &m_uhr;
    const Einstellungen &m_einstellungen;
    const AuktionsTabelle &m_tabelle;
    Meldungen &m_meldungen;
    DebugLog &m_log;
    const Anbindung &m_a;
    IE_Kv m_kv;
    QTimer m_wächter;
    // The watch list has been asked for and not yet processed.
    bool m_seiteOffen = false;
    qint64 m_fristMs = 0;
    std::function<bool(const QString &)> m_entfernt;
};
