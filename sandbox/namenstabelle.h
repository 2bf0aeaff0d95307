#pragma once

#include <QString>
#include <QStringView>

#include <array>

#include <optional>
#include <utility>

// Names by which the control API and the command line speak of an enum's values.
template <typename Wert, std::size_t N>
using Namenstabelle = std::array<std::pair<Wert, QStringView>, N>;

template <typename Wert, std::size_t N>
QString NameVon(const Namenstabelle<Wert, N> &tabelle, Wert wert)
{
    for (const auto &[w, n] : tabelle) {
        if (w == wert)
            return n.toString();
    }
    return {};
}

template <typename Wert, std::size_t N>
std::optional<Wert> WertVon(const Namenstabelle<Wert, N> &tabelle, const QString &name)
{
    for (const auto &[w, n] : tabelle) {
        if (n == name)
            return w;
    }
    return std::nullopt;
}
