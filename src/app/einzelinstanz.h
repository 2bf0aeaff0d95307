#pragma once

#include <QLocalServer>
#include <QObject>

// Keeps one running copy per user: the first start holds a local socket named after the
// application title and the user; a later start finds it, asks it to come to the front
// and ends.
class EinzelInstanz : public QObject
{
    Q_OBJECT
public:
    explicit EinzelInstanz(const QString &name, QObject *parent = nullptr);

    // The socket path for the application title and the current user: in XDG_RUNTIME_DIR when
    // that is the user's alone (owned by the user, 0700), else in the folder "palvaro" of the
    // user's cache folder ($XDG_CACHE_HOME or ~/.cache), made 0700; never in a shared folder.
    // Empty when neither can be had.
    static QString nameFür(const QString &titel);

    // True when this copy is the first: it then listens for later starts. False when another
    // copy runs; that copy has been asked to come forward. Without a name the copy runs
    // unguarded (and says so on standard error).
    bool übernehmen();

Q_SIGNALS:
    void nachVorne();

private:
    QString m_name;
    QLocalServer m_server;
};
