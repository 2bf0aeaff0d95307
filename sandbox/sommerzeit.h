#pragma once

#include <QByteArray>

// The summer-time table "sommer.mic": for each year the pair "first day*first day after*"
// (dd.MM.yyyy) of the European summer time, from the last Sunday of March to the last Sunday
// of October, with nothing else in the body.
QByteArray SommerzeitTabelle(int vonJahr, int bisJahr);
