#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The 8-bit code page of the data files. Every byte decodes to one character and back, so a
// file with bytes outside the code page is kept byte for byte when it is rewritten.
QString ausWindows1252(QByteArrayView bytes);

// Characters the code page lacks become "?"; verlustfrei tells whether any did.
QByteArray zuWindows1252(const QString &text, bool *verlustfrei = nullptr);
