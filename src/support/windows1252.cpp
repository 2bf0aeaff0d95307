/*
 * Converts between QString and the single-byte code page through one table for the bytes 0x80 to
 * 0x9F; outside that range a byte and its character have the same number. Decoding indexes the
 * table and encoding searches it, so changing an entry changes both directions.
 */
#include "windows1252.h"

#include <array>

namespace {
// Characters of the bytes 0x80 to 0x9F. The five bytes the code page leaves open keep their
// own value, so they survive a round trip.
constexpr std::array<char16_t, 32> Zeichen80bis9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Gives -1 when the code page has no such character. 0x20AC stands at index 0 and gives 0x80.
int byteFür(char16_t zeichen)
{
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF))
        return zeichen;
    for (std::size_t i = 0; i < Zeichen80bis9F.size(); ++i) {
        if (Zeichen80bis9F[i] == zeichen)
            return 0x80 + static_cast<int>(i);
    }
    return -1;
}
}

QString ausWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *ziel = text.data();
    for (const char b : bytes) {
        // A signed char would make bytes from 0x80 up negative, and they would miss the table.
        const auto wert = static_cast<unsigned char>(b);
        *ziel++ = QChar(wert >= 0x80 && wert < 0xA0 ? Zeichen80bis9F[wert - 0x80] : char16_t(wert));
    }
    return text;
}

QByteArray zuWindows1252(const QString &text, bool *verlustfrei)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *ziel = bytes.data();
    bool ohneVerlust = true;
    for (const QChar zeichen : text) {
        const int b = byteFür(zeichen.unicode());
        if (b < 0)
            ohneVerlust = false;
        *ziel++ = static_cast<char>(b < 0 ? '?' : b);
    }
    if (verlustfrei)
        *verlustfrei = ohneVerlust;
    return bytes;
}
