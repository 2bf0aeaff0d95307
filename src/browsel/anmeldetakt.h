#pragma once

#include <QDateTime>
#include <QObject>

class Uhr;

// How often the account is signed in. A site locks or challenges an account that signs in again
// and again, so after a few sign-ins in a row that no signed-in page followed, sign-ins pause, and
// each pause in a row is longer; a signed-in page ends the row. One for every control of the
// account, since the site counts the account's sign-ins, not a control's.
class Anmeldetakt : public QObject
{
    Q_OBJECT
public:
    // The session signs in with two controls at once (the chosen site and the US site), so a row
    // holds two of its rounds: a session that the site ended right after a sign-in still gets its
    // second.
    static constexpr int Nacheinander = 4;
    static constexpr int PausenMinuten[] = {1, 5, 15};

    explicit Anmeldetakt(const Uhr &uhr, QObject *parent = nullptr);

    // Whether a sign-in may go out now; one that may is counted.
    bool anmelden();
    // A page shows the member signed in: the row is over.
    void angemeldet();
    // The end of the pause under way; invalid when none is.
    QDateTime pauseBis() const;

Q_SIGNALS:
    // A pause begins, once each.
    void pausiert(int minuten, int anmeldungen);

private:
    const Uhr &m_uhr;
    int m_nacheinander = 0;
    int m_pausen = 0;
    QDateTime m_bis;
};
