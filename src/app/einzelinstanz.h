#pragma once

#include <QLocalServer>
#include <QObject>

#include <functional>
#include <optional>

// Keeps one running copy per user: the first start holds a local socket named after the
// application title and the user; a later start finds it, asks it to come to the front
// and ends. Starts of one session take the socket over one after the other (a lock file beside
// it), so two at the same moment never both listen.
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

    enum class Ausgang {
        Erste,          // this copy runs and listens for later starts
        Weitergereicht, // another copy runs and has been asked to come forward; this one ends
        Abgelehnt,      // vorDemHören refused the start; nothing listens
    };

    // Asks a running copy to come forward; when none answers, runs vorDemHören (still in turn
    // with every other start of the session, so it may take what only one copy may have) and, when
    // that agrees, listens. Without a name the socket is left out (said on standard error) and
    // only vorDemHören decides.
    Ausgang übernehmen(const std::function<bool()> &vorDemHören = {});

    // A command of the command line, carried out by the running copy: the exit status and the
    // text to print.
    struct Antwort
    {
        int code = 0;
        QString text;
    };
    // Hands the command to the copy listening on `name` and waits for its answer; nothing when
    // no copy answers.
    static std::optional<Antwort> befehlSenden(const QString &name, const QStringList &befehl);
    // How this copy, once it listens, answers a command; without one it refuses every command.
    using Befehlsannahme = std::function<Antwort(const QStringList &befehl)>;
    void setBefehlsannahme(Befehlsannahme annahme) { m_annahme = std::move(annahme); }

Q_SIGNALS:
    void nachVorne();

private:
    void anrufLesen(class QLocalSocket *anruf);

    QString m_name;
    Befehlsannahme m_annahme;
    QLocalServer m_server{this}; // a child, so that it moves with the object to another thread
};
