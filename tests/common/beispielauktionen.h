#pragma once

#include <QByteArrayList>

// Stored records as bytes of the auction file (Windows-1252), in the spellings that files written
// by hand or by older versions hold: "12,5", a four-digit year, "7.5", "1".
namespace Beispielauktionen {
inline const QByteArray A = "100<S>Kamera<S>24.12.24 10:00:00<S>12,5<S>Auto";
inline const QByteArray B = "200<S>Ger\xE4t \x80<S>24.12.24 12:00:00<S><S>Manuell";
inline const QByteArray C = "4123<S>Uhr<S>24.12.2024 12:00:00<S>7.5<S>Auto";
inline const QByteArray D = "300<S>Buch<S>25.12.24 09:00:00<S>1<S>Manuell";
inline const QByteArrayList Datei = {"<SPR>", A, B, C, D};
inline const QByteArrayList Cookies = {"sA=1; n=2", "Leer", "sC", "sD"};
}

// The lines joined as the files hold them: each line ends in CR LF.
inline QByteArray alsDatei(const QByteArrayList &zeilen)
{
    QByteArray bytes;
    for (const QByteArray &zeile : zeilen)
        bytes += zeile + "\r\n";
    return bytes;
}
