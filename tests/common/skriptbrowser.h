#pragma once

#include "ie_kv.h"
#include "skriptmotor.h"

#include <QList>
#include <QObject>
#include <QStringList>

// The scripted browsers a factory hands out, in the order it made them.
struct SkriptBrowser
{
    // For the controls or the program: every call makes one more browser.
    IE_Kv::MotorFabrik fabrik();
    // The addresses the browsers were sent to, browser by browser.
    QStringList navigiert() const;

    QObject halter;
    QList<SkriptMotor *> motoren;
};
