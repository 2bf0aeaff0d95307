#pragma once

#include "auctionentry.h"
#include "belegung.h"
#include "dateipaar.h"

#include <QByteArrayList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class AuktionsTabelle;
class Datenordner;
class DebugLog;
class Meldungen;
class Uhr;

// The stored auction list: the auction file DataBas.dat (ordered by end time), the cookie
// file DataBas.txc (one line per record) and the cookies in memory. Both files change together
// (DateiPaar). Lines are kept as the bytes they were read as, so every line the loader does not
// understand, and every record not changed, goes back to the file byte for byte.
class AuktionsSpeicher : public QObject, public Belegung
{
    Q_OBJECT
public:
    AuktionsSpeicher(AuktionsTabelle &tabelle, const Datenordner &ordner, const Uhr &uhr, DebugLog &log,
                     Meldungen &meldungen, QObject *parent = nullptr);

    // Rebuilds the list from the files. A damaged record (a number that is not digits, an end
    // time that is no date, a bid that is no amount) is left out of the list, so it is never
    // fetched or bid on, and stays in the file; the user is told its line once.
    void AuktionenLaden();

    // Numbers are the same when their digits are: blanks around them in the file do not count.

    // Adds the record line, or replaces the record with the same number, keeping the file
    // ordered by end time. Returns whether the record kept the place of the one it replaced;
    // nothing when nothing was saved (also for a number that is not digits). Does not touch the list.
    std::optional<bool> AuktionSpeichern(const QString &zeile);

    // Removes the records whose numbers the list names, each number followed by "<S>".
    void AuktionenEntfernen(const QString &nummernListe);

    // Writes the cookie file from memory.
    void CookiesSpeichern();

    // Whether both lines are non-empty and line a ends strictly after line b.
    static bool EndetSpäter(const QString &a, const QString &b);

    // A record line of the five fields; line breaks and "<S>" inside a field become blanks.
    static QString Satzzeile(const QString &auktionsNr, const QString &titel, const QString &endzeit,
                             const QString &meinGebot, const QString &status);
    // The record line of a row, written from its values.
    static QString Satzzeile(const AuctionEntry &eintrag);

    // The cookie last received for the auction of row `zeile` (from 1).
    QString cookie(int zeile) const;
    // Kept in memory only; line breaks become blanks, so that a cookie stays one line of the file.
    void setCookie(int zeile, const QString &cookie);

    // A pass over the files or a reload runs: saves do nothing meanwhile.
    bool belegt() const override { return m_belegt; }
    // A reload runs: a second one returns at once.
    bool ladenAktiv() const { return m_ladenAktiv; }

    // Holds the store busy while it lives, as every pass over the files does.
    class Sperre
    {
    public:
        explicit Sperre(AuktionsSpeicher &speicher)
            : m_speicher(speicher)
        {
            m_speicher.m_belegt = true;
        }
        ~Sperre() { m_speicher.m_belegt = false; }
        Q_DISABLE_COPY_MOVE(Sperre)

    private:
        AuktionsSpeicher &m_speicher;
    };

    bool ListeNeu = false;
    bool BeendeteAusblenden = false;

Q_SIGNALS:
    // After every reload: the selected row is forgotten.
    void geladen();
    // A message for the status label.
    void status(const QString &text);
    // These auctions have left the file; the list still shows them until it is read anew.
    void entfernt(const QStringList &nummern);

private:
    struct LadeStand; // what one load pass reads once: the time zone, the current time
    std::optional<QString> ZeileAnfügen(QByteArrayView zeile, int satz, const LadeStand &stand,
                                        QList<AuctionEntry> &zeilen) const;
    bool cookiesBereit(const QString &schritt, int sätze);
    bool cookiesLesen(int sätze);
    void beschädigteMelden(const QStringList &meldungen, const QByteArrayList &zeilen);
    bool dateienSchreiben(const QList<QByteArrayView> &auktionen, bool utf8, const QByteArrayList &cookies,
                          const QString &schritt);
    QByteArray gespeichertesCookie(int satz) const;
    void fehler(const QString &text);

    AuktionsTabelle &m_tabelle;
    const Datenordner &m_ordner;
    const Uhr &m_uhr;
    DebugLog &m_log;
    Meldungen &m_meldungen;
    DateiPaar m_paar;
    bool m_belegt = false;
    bool m_ladenAktiv = false;

    // The cookie file as bytes: one line per record in record order ("" or "Leer" when none),
    // then the lines it held beyond the last record, which are kept as they are.
    QByteArrayList m_cookies;
    QByteArrayList m_cookieRest;
    bool m_cookiesGelesen = false;
    QString m_cookieFehler; // why the cookie file could not be read; rewrites wait until it can
    QSet<QByteArray> m_gemeldet; // damaged lines the user has been told about
};
