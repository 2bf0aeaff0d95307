#pragma once

#include "dbusmockbus.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Secret Service of the test's own: gnome-keyring on a private session bus, its keyrings in a folder
// of the test, the default one unlocked. The user's own keyring is never reached.
class Schluesselbund
{
public:
    Schluesselbund();
    ~Schluesselbund();

    // Starts the bus and the keyring; empty when both run, else why not.
    QString starten();

    // The bus's address, for a program that is to take it as its session bus.
    QString adresse() const { return m_bus.adresse(); }

private:
    QTemporaryDir m_ordner;
    DbusmockBus m_bus;
    QProcess m_dienst;
};
