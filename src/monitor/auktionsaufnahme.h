#pragma once

#include "betrag.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class Abrufrotation;
class AuktionsSpeicher;
class DebugLog;
class Löscher;
class Uhr;
class WinComS;

// How taking in one auction ended.
struct Aufnahmeergebnis
{
    enum class Art : quint8 {
        Gespeichert,         // the record is in the store
        KeinBetrag,          // stored, but without the bid given: it is no amount
        NichtGefunden,       // the page came without a title: the site has no such auction
        AbrufFehlgeschlagen, // no page came
        SeiteUnlesbar,       // the page came, but its file could not be read
        NichtGespeichert,    // the store did not take the record (busy, its files unreadable, no end time)
        KeineNummer,         // the number given is not digits: nothing was fetched
    };
    QString AuktionsNr; // as asked for, trimmed
    Art art = Art::Gespeichert;
    QString grund; // why, in the words of the event log; "" when stored as asked

    // The auction is in the store, with or without the bid.
    bool gespeichert() const { return art == Art::Gespeichert || art == Art::KeinBetrag; }
};
Q_DECLARE_METATYPE(Aufnahmeergebnis)

// What the user reads about one auction taken in; eigene: the user's own OK asked for it.
QString Aufnahmetext(const Aufnahmeergebnis &ergebnis, bool eigene);
// What the user reads when the auctions of one round have been taken in: the one result, or how
// many of them were stored and which were not.
QString Aufnahmemeldung(const QList<Aufnahmeergebnis> &runde, bool eigene);

// A bid the store can read back: empty, or an amount.
bool GebotLesbar(const QString &text);

// What the user gave with the auction he takes in himself; read when its page has been fetched.
class Gebotseingabe
{
public:
    virtual ~Gebotseingabe() = default;
    virtual bool autoBieten() const = 0;
    virtual QString gebot() const = 0;
    // The auction is stored watched only: the bid given is let go.
    virtual void gebotVerwerfen() = 0;
};

// Takes auctions into the store by their numbers: fetches each item page once with fetchers of
// its own, reads the title and end time from its head and stores the record. One completion
// follows when every auction asked for has its result (stored, or why not); EndeRückgabe of the
// last request decides for all pages read after it whether the user's own bid is taken.
class Auktionsaufnahme : public QObject
{
    Q_OBJECT
public:
    Auktionsaufnahme(const Uhr &uhr, DebugLog &log, AuktionsSpeicher &speicher, Löscher &löscher,
                     const Abrufrotation &abruf, const QString &temp, QObject *parent = nullptr);
    ~Auktionsaufnahme() override;

    // Fetches the item page of the auction and stores the auction when it arrives; a number that
    // is not digits (blanks around it aside) is refused with an event-log line and fetches nothing.
    // EndeRückgabe is true when the user's own OK started it: the bid comes from the input.
    void AuktionSenden(const QString &AuktionsNr, bool EndeRückgabe);
    // The same for an auction whose bid is known already: with a bid it is stored to be bid on
    // automatically, without one watched only. The user's input is neither read nor cleared, and
    // the pages of other requests keep the choice of the last one.
    void AuktionMitGebotSenden(const QString &AuktionsNr, std::optional<Betrag> gebot);

    // Stops every fetch and drops the pages not yet read.
    void Closer();

    // The user's input for his own auctions; none: stored watched only.
    void eingabeSetzen(Gebotseingabe *eingabe) { m_eingabe = eingabe; }

    // One tick of TimerDatei; public so that tests drive it.
    void TimerDateiTakt();

    // Fetcher i from 1; element 0 never fetches.
    std::vector<std::unique_ptr<WinComS>> WinComM;

Q_SIGNALS:
    // Once for every auction asked for.
    void aufgenommen(const Aufnahmeergebnis &ergebnis);
    // Every auction asked for has its result: a running import is over, the list is to be read anew.
    void fertig(bool EndeRueckgabe);
    // What happened to the auctions of the round, for the account window's status line, which the
    // main window shows as well.
    void Statusweitergabe(const QString &text);

private:
    int FreierAbrufer();
    // The number as digits; otherwise its result (no number) is reported and none returned.
    std::optional<QString> nummerAnnehmen(const QString &AuktionsNr);
    void anfordern(const QString &nummer);
    void Empfangen(int i, const QString &Datei);
    void melden(const Aufnahmeergebnis &ergebnis);
    Aufnahmeergebnis Seitelesen(const QString &datei, const QString &auktionsNr);
    void Fertig();

    QTimer TimerDatei;
    // The page each fetcher stored that waits to be read; "" when none.
    QStringList Seitendateien;
    // The auction number each fetcher was asked for, as given (trimmed); "" once it has its result.
    QStringList Nummern;
    // The bid of each auction asked for by AuktionMitGebotSenden, until its result.
    QHash<QString, std::optional<Betrag>> m_vorgaben;
    // The results since the last completion.
    QList<Aufnahmeergebnis> m_runde;
    bool EndeRückgabe = false;

    const Uhr &m_uhr;
    DebugLog &m_log;
    AuktionsSpeicher &m_speicher;
    Löscher &m_löscher;
    const Abrufrotation &m_abruf;
    QString m_temp;
    Gebotseingabe *m_eingabe = nullptr;
};
