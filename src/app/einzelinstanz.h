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

    // The socket name for the application title and the current user.
    static QString nameFür(const QString &titel);

    // True when this copy is the first: it then listens for later starts. False when another
    // copy runs; that copy has been asked to come forward.
    bool übernehmen();

Q_SIGNALS:
    void nachVorne();

private:
    QString m_name;
    QLocalServer m_server;
};
