#pragma once

#include <QByteArray>
#include <QString>

class Datenordner;
class DebugLog;

// The auction file and the cookie file belong together: line k of the cookie file is the
// cookie of record k. Both are replaced in one commit, so that a kill, a crash or a full disk
// at any moment leaves both files of the same state:
//  1. the new contents go to DataBas.da2 and DataBas.tx2 and are flushed to disk;
//  2. the marker DataBas.paar is created: from here on the new pair is committed;
//  3. both are renamed over their files; 4. the marker is removed.
// A marker found later finishes the renames; without it the temporary files are removed.
// Through a symbolic link the temporary file lies beside the link's target.
class DateiPaar
{
public:
    explicit DateiPaar(const Datenordner &ordner);

    QString dat() const;
    QString txc() const;

    // Replaces both files. False when neither changed (fehler says why); true once the new
    // pair is committed, even if a rename is still left to the next Aufräumen.
    bool ersetzen(const QByteArray &auktionen, const QByteArray &cookies, QString *fehler) const;

    // Finishes or undoes a commit that a kill or a failure interrupted; writes a log line when
    // it did either.
    void aufräumen(DebugLog &log) const;

private:
    QString zwischenDat() const;
    QString zwischenTxc() const;
    QString marke() const;

    const Datenordner &m_ordner;
};
