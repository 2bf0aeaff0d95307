#pragma once

#include "bestaetigungsfreigabe.h"
#include "gruppe.h"

#include <QHash>

// "Never more than K": a member's confirmation may go out only while the members won plus those
// sent whose outcome is still open are fewer than the group's count. Asked right before each
// confirmation; what it allows counts as sent from then on.
class Gruppenregel : public Bestätigungsfreigabe
{
public:
    // How a member stands.
    enum class Stand { Wartet, Offen, Gewonnen, Verloren, Erfüllt, Übersprungen };

    // The groups as they now are; what is known of the members' bids stays.
    void setGruppen(const QList<Gruppe> &gruppen);

    std::optional<QString> zurückhalten(const QString &nummer) override;
    // The outcome of a member is known: the site's answer (outbid) or its item page after the end.
    void ausgang(const QString &nummer, bool gewonnen);

    // The group of an auction; "" for none.
    QString gruppeVon(const QString &nummer) const { return m_gruppeVon.value(nummer); }
    // Every member's group: auction number -> name.
    const QHash<QString, QString> &zuordnung() const { return m_gruppeVon; }
    Stand stand(const QString &nummer) const { return m_stand.value(nummer, Stand::Wartet); }
    // Why a member was or was not bid on; "" while nothing was decided.
    QString grund(const QString &nummer) const { return m_grund.value(nummer); }
    // Whether the member's bid was held back before its confirmation.
    bool zurückgehalten(const QString &nummer) const
    {
        return stand(nummer) == Stand::Erfüllt || stand(nummer) == Stand::Übersprungen;
    }
    // The members whose confirmation went out and whose outcome is not known yet.
    QStringList offen() const;

private:
    QHash<QString, QString> m_gruppeVon;  // auction number -> group name
    QHash<QString, int> m_anzahl;         // group name -> K
    QHash<QString, QStringList> m_mitglieder; // group name -> members
    QHash<QString, Stand> m_stand;
    QHash<QString, QString> m_grund;
};
