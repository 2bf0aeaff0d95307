#include "meldungen.h"

void Meldungen::hinweis(QWidget *eltern, const QString &titel, const QString &text)
{
    QMessageBox::information(eltern, titel, text);
}

bool Meldungen::frage(QWidget *eltern, const QString &titel, const QString &text)
{
    return QMessageBox::question(eltern, titel, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
