/*
 * Checks requests to form or dissolve groups before anything is written, then stores them in one
 * call. Every outcome, refused or done, leaves through ergebnis, which logs it and after a
 * successful change announces the groups as the store now holds them.
 */
#include "gruppenbildung.h"

#include "debuglog.h"
#include "texthelfer.h"

#include <algorithm>

using namespace Qt::StringLiterals;

Gruppenbildung::Gruppenbildung(Gruppenspeicher &speicher, DebugLog &log, QObject *parent)
    : QObject(parent)
    , m_speicher(speicher)
    , m_log(log)
{
}

// Reads all numbers or none: the first unreadable one ends it and is returned in falsch. An empty
// list also gives nothing but leaves falsch untouched, which is how the callers tell the two
// messages apart.
std::optional<QStringList> Gruppenbildung::nummernLesen(const QStringList &nummern, QString &falsch) const
{
    QStringList ziffern;
    for (const QString &n : nummern) {
        const std::optional<QString> nr = Artikelnummer(n);
        if (!nr) {
            falsch = n;
            return std::nullopt;
        }
        // Compared after reading, so two spellings that give the same number count once.
        if (!ziffern.contains(*nr))
            ziffern << *nr;
    }
    if (ziffern.isEmpty())
        return std::nullopt;
    return ziffern;
}

Gruppenergebnis Gruppenbildung::ergebnis(Gruppenergebnis::Art art, const QString &text)
{
    m_log.DebugKv(u"Gruppen: "_s + text);
    // Read back from the store and not built from the request, since a change can also take
    // members from other groups.
    if (art == Gruppenergebnis::Art::Gebildet || art == Gruppenergebnis::Art::Gelöst)
        Q_EMIT gruppenNeu(m_speicher.gruppen());
    return {art, text};
}

Gruppenergebnis Gruppenbildung::bilden(const QString &name, int anzahl, const QStringList &nummern)
{
    using Art = Gruppenergebnis::Art;
    const QString n = name.trimmed();
    const bool steuerzeichen = std::any_of(n.cbegin(), n.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, uses
    // up two of the allowed length.
    if (n.isEmpty() || steuerzeichen || n.size() > NameHöchstens)
        return ergebnis(Art::OhneName,
                        u"Der Gruppenname muss 1 bis %1 Zeichen ohne Steuerzeichen haben."_s.arg(NameHöchstens));
    if (anzahl < 1)
        return ergebnis(Art::AnzahlUngültig, u"Die Anzahl der Gruppe „%1“ muss mindestens 1 sein."_s.arg(n));
    QString falsch;
    const std::optional<QStringList> ziffern = nummernLesen(nummern, falsch);
    if (!ziffern)
        return ergebnis(Art::KeineNummer, falsch.isNull() ? u"Keine Artikelnummer für die Gruppe „%1“ angegeben."_s.arg(n)
                                                          : u"„%1“ ist keine Artikelnummer."_s.arg(falsch));
    // Reached only with a valid name, count and numbers, so a refused request leaves the store
    // unchanged.
    if (!m_speicher.eintragen(n, anzahl, *ziffern))
        return ergebnis(Art::NichtGespeichert, u"Die Gruppe „%1“ konnte nicht gespeichert werden."_s.arg(n));
    return ergebnis(Art::Gebildet, u"Gruppe „%1“ (%2 gewünscht): %3"_s.arg(n).arg(anzahl).arg(ziffern->join(u", "_s)));
}

Gruppenergebnis Gruppenbildung::lösen(const QStringList &nummern)
{
    using Art = Gruppenergebnis::Art;
    QString falsch;
    const std::optional<QStringList> ziffern = nummernLesen(nummern, falsch);
    if (!ziffern)
        return ergebnis(Art::KeineNummer, falsch.isNull() ? u"Keine Artikelnummer angegeben."_s
                                                          : u"„%1“ ist keine Artikelnummer."_s.arg(falsch));
    // One unreadable number has already stopped the whole request above, so no part of the list is
    // taken out alone.
    if (!m_speicher.austragen(*ziffern))
        return ergebnis(Art::NichtGespeichert, u"Die Gruppen konnten nicht gespeichert werden."_s);
    return ergebnis(Art::Gelöst, u"ohne Gruppe: "_s + ziffern->join(u", "_s));
}
