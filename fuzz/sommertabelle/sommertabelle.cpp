// The summer-time table as the table fetch receives it: the HTTP answer is cut at its head,
// the body tested and walked for a few days, and the table address read for its host.

#include "zeitprotokoll.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t länge)
{
    const QByteArray antwort(reinterpret_cast<const char *>(daten), qsizetype(länge));
    const QByteArray körper = AntwortKörper(antwort);
    const bool gültig = TabelleGültig(körper);
    if (gültig && körper.indexOf('*') != 10)
        std::abort();
    for (const QDate &tag : {QDate(2004, 3, 28), QDate(2004, 10, 31), QDate(2030, 7, 1), QDate(1, 1, 1)}) {
        const bool sommer = SommerzeitAm(körper, tag);
        // A table with no complete pair covers no day.
        if (sommer && körper.count('*') < 2)
            std::abort();
    }
    const HostUndPort hp = TabellenHost(QString::fromLatin1(antwort));
    if (hp.port == 0)
        std::abort();
    return 0;
}
