/*
 * Makes scripted browsers on demand and gathers the addresses they were sent to.
 */
#include "skriptbrowser.h"

using namespace Qt::StringLiterals;

IE_Kv::MotorFabrik SkriptBrowser::fabrik()
{
    // The function holds this pointer, so the SkriptBrowser must outlive it.
    return [this]() -> Motor * {
        motoren.append(new SkriptMotor(&halter));
        return motoren.last();
    };
}

QStringList SkriptBrowser::navigiert() const
{
    // "navigieren " has 11 characters, so mid(11) leaves the address.
    QStringList ziele;
    for (const SkriptMotor *m : motoren)
        for (const QString &aufruf : m->aufrufe)
            if (aufruf.startsWith(u"navigieren "_s))
                ziele.append(aufruf.mid(11));
    return ziele;
}
