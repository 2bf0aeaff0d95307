#pragma once

#include <QString>
#include <QStringList>

// Deferred deletion of temporary files (fetched pages): a file still in use is tried again
// on the next tick of the countdown window, every 400 ms.
class Löscher
{
public:
    static constexpr int Plätze = 500;

    Löscher();

    // Queues the file in the first free place; dropped when all places are taken.
    void LöscherAdd(const QString &dateiL);

    // One tick: deletes what it can and frees the places of files that are gone.
    void Takt();

    // The files still waiting.
    QStringList wartende() const;

private:
    QStringList m_plätze; // "" = free
};
