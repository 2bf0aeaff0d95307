/*
 * Polls the middle mouse button and reads the title of the window in front, over an X connection
 * of its own beside the one Qt holds. The constructor opens that connection, checks for XInput 2,
 * selects the raw button events and looks up the atoms. If a check fails, the connection member
 * stays null and the polling methods answer false or an empty text. Polling and title reading wait
 * for replies from the server, so they hold up the calling thread for a round trip or more.
 */
#include "x11fangquelle.h"

#include "debuglog.h"

#include <QApplication>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
struct Frei
{
    // xcb allocates replies and events with malloc, so they must go back through free and not
    // delete.
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Antwort = std::unique_ptr<T, Frei>;

constexpr std::uint32_t MittlererKnopf = 2;
}

X11Fangquelle::X11Fangquelle(DebugLog &log)
{
    if (QGuiApplication::platformName() != u"xcb"_s) {
        log.DebugKv(u"Auktionsfang mit der Maus aus: keine X11-Sitzung (Plattform "_s
                    + QGuiApplication::platformName() + u")"_s);
        return;
    }
    xcb_connection_t *verbindung = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, and that object still has to be released
    // with xcb_disconnect.
    if (xcb_connection_has_error(verbindung)) {
        xcb_disconnect(verbindung);
        log.DebugKv(u"Auktionsfang mit der Maus aus: keine Verbindung zum X-Server"_s);
        return;
    }
    // This reply belongs to the connection's own cache: it must not be freed, and it is gone after
    // xcb_disconnect. Hence the plain pointer here and an owning one for the version.
    const xcb_query_extension_reply_t *xi = xcb_get_extension_data(verbindung, &xcb_input_id);
    // The client has to announce its version before it uses other XInput 2 requests. Without the
    // extension no request is sent and the null reply takes the same way out as a version that is
    // too old.
    const Antwort<xcb_input_xi_query_version_reply_t> version(
        xi && xi->present ? xcb_input_xi_query_version_reply(verbindung, xcb_input_xi_query_version(verbindung, 2, 0),
                                                              nullptr)
                          : nullptr);
    if (!version || version->major_version < 2) {
        xcb_disconnect(verbindung);
        log.DebugKv(u"Auktionsfang mit der Maus aus: der X-Server kennt XInput 2 nicht"_s);
        return;
    }
    // Set only after every check has passed, so a non-null connection means that the capture can
    // be used.
    m_verbindung = verbindung;
    m_xiOpcode = xi->major_opcode;
    m_wurzel = xcb_setup_roots_iterator(xcb_get_setup(m_verbindung)).data->root;
    // The request expects the mask words directly behind the header in memory. The 1 in the header
    // counts 32-bit words, so a longer mask needs a larger count as well.
    struct
    {
        xcb_input_event_mask_t kopf;
        std::uint32_t maske;
    } auswahl{{XCB_INPUT_DEVICE_ALL, 1},
              XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE};
    xcb_input_xi_select_events(m_verbindung, m_wurzel, 1, &auswahl.kopf);
    m_aktivesFenster = atom("_NET_ACTIVE_WINDOW");
    m_netWmName = atom("_NET_WM_NAME");
    m_utf8 = atom("UTF8_STRING");
    xcb_flush(m_verbindung);
}

X11Fangquelle::~X11Fangquelle()
{
    if (m_verbindung)
        xcb_disconnect(m_verbindung);
}

std::uint32_t X11Fangquelle::atom(const char *name) const
{
    // The 0 lets the server create an atom that does not exist yet, so XCB_ATOM_NONE comes back
    // only when the request itself fails.
    const Antwort<xcb_intern_atom_reply_t> antwort(xcb_intern_atom_reply(
        m_verbindung, xcb_intern_atom(m_verbindung, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return antwort ? antwort->atom : std::uint32_t(XCB_ATOM_NONE);
}

bool X11Fangquelle::Mittelknopf()
{
    if (!m_verbindung)
        return false;
    // A press and release that fell between two calls is still counted.
    bool gedrückt = false;
    // The loop empties the queue without waiting. Stopping at the first hit would leave old
    // presses behind for the next call to report.
    while (xcb_generic_event_t *ereignis = xcb_poll_for_event(m_verbindung)) {
        const Antwort<xcb_generic_event_t> frei(ereignis);
        // The top bit only marks events sent by another client, so it is masked off before the
        // comparison.
        if ((ereignis->response_type & 0x7f) != XCB_GE_GENERIC)
            continue;
        const auto *allgemein = reinterpret_cast<const xcb_ge_generic_event_t *>(ereignis);
        // Event numbers are unique only within one extension, so the opcode has to match too. The
        // selected releases are dropped here.
        if (allgemein->extension != m_xiOpcode || allgemein->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
            continue;
        if (reinterpret_cast<const xcb_input_raw_button_press_event_t *>(ereignis)->detail == MittlererKnopf)
            gedrückt = true;
    }
    // A button held down across several calls raises no new press event; the pointer's state keeps
    // the answer true until it is let go.
    const Antwort<xcb_query_pointer_reply_t> zeiger(
        xcb_query_pointer_reply(m_verbindung, xcb_query_pointer(m_verbindung, m_wurzel), nullptr));
    return gedrückt || (zeiger && (zeiger->mask & XCB_BUTTON_MASK_2));
}

std::uint32_t X11Fangquelle::fensterEigenschaft(std::uint32_t fenster, std::uint32_t name) const
{
    // The length is asked for in 32-bit units, so 1 means the four bytes of one window id. A
    // property of another type comes back with an empty value, which the length check below
    // catches.
    const Antwort<xcb_get_property_reply_t> antwort(xcb_get_property_reply(
        m_verbindung, xcb_get_property(m_verbindung, 0, fenster, name, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!antwort || antwort->format != 32 || xcb_get_property_value_length(antwort.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const std::uint32_t *>(xcb_get_property_value(antwort.get()));
}

QString X11Fangquelle::titelVon(std::uint32_t fenster, std::uint32_t art) const
{
    const std::uint32_t name = art == m_utf8 ? m_netWmName : std::uint32_t(XCB_ATOM_WM_NAME);
    // 1024 units are 4096 bytes, and a longer title is cut there. A missing property has format 0
    // and gives an empty title, so the caller can try the other kind.
    const Antwort<xcb_get_property_reply_t> antwort(xcb_get_property_reply(
        m_verbindung, xcb_get_property(m_verbindung, 0, fenster, name, art, 0, 1024), nullptr));
    if (!antwort || antwort->format != 8)
        return {};
    const auto *daten = static_cast<const char *>(xcb_get_property_value(antwort.get()));
    const int länge = xcb_get_property_value_length(antwort.get());
    return art == m_utf8 ? QString::fromUtf8(daten, länge) : QString::fromLatin1(daten, länge);
}

QString X11Fangquelle::Vordertitel()
{
    if (!m_verbindung)
        return {};
    // Without a window manager that sets the property, this yields no window and the input focus
    // takes its place.
    std::uint32_t fenster = fensterEigenschaft(m_wurzel, m_aktivesFenster);
    if (fenster == XCB_WINDOW_NONE) {
        const Antwort<xcb_get_input_focus_reply_t> fokus(
            xcb_get_input_focus_reply(m_verbindung, xcb_get_input_focus(m_verbindung), nullptr));
        fenster = fokus ? fokus->focus : std::uint32_t(XCB_WINDOW_NONE);
    }
    // The focus may lie on an inner window without a title; its top-level window has one.
    for (int tiefe = 0; tiefe < 16 && fenster != XCB_WINDOW_NONE && fenster != XCB_INPUT_FOCUS_POINTER_ROOT
         && fenster != m_wurzel;
         ++tiefe) {
        QString titel = titelVon(fenster, m_utf8);
        if (titel.isEmpty())
            titel = titelVon(fenster, XCB_ATOM_STRING);
        if (!titel.isEmpty())
            return titel;
        const Antwort<xcb_query_tree_reply_t> baum(
            xcb_query_tree_reply(m_verbindung, xcb_query_tree(m_verbindung, fenster), nullptr));
        // A failed reply yields no window and ends the walk, as does reaching the root; the limit
        // of 16 levels bounds the number of round trips.
        fenster = baum ? baum->parent : std::uint32_t(XCB_WINDOW_NONE);
    }
    return {};
}

void X11Fangquelle::Piepen()
{
    QApplication::beep();
}
