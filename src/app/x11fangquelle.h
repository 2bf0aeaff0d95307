#pragma once

#include "auktionsfang.h"

#include <cstdint>

class DebugLog;
struct xcb_connection_t;

// The capture's desktop side on X11: raw button events of the XInput extension on the root
// window (they come without a grab and whichever window has the pointer), the front window
// from _NET_ACTIVE_WINDOW, else the window with the input focus. Outside an X11 session the
// capture is off and the event log says so once.
class X11Fangquelle : public Fangquelle
{
public:
    explicit X11Fangquelle(DebugLog &log);
    ~X11Fangquelle() override;

    bool verfügbar() const override { return m_verbindung != nullptr; }
    bool Mittelknopf() override;
    QString Vordertitel() override;
    void Piepen() override;

private:
    std::uint32_t atom(const char *name) const;
    std::uint32_t fensterEigenschaft(std::uint32_t fenster, std::uint32_t name) const;
    QString titelVon(std::uint32_t fenster, std::uint32_t art) const;

    xcb_connection_t *m_verbindung = nullptr;
    std::uint32_t m_wurzel = 0;
    std::uint8_t m_xiOpcode = 0;
    std::uint32_t m_aktivesFenster = 0;
    std::uint32_t m_netWmName = 0;
    std::uint32_t m_utf8 = 0;
};
