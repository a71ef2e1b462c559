/*
 * Reads the lock states by asking the X server for three named indicators. Open connects,
 * negotiates XKB and interns the names once; each call of Current then queries the server anew
 * with the stored atoms.
 */
#include "keystate/X11LockKeys.h"

#include "keystate/XcbXkb.h"

#include <cstdlib>
#include <cstring>

namespace keystate {

namespace {
// The order ties this table to m_atoms and to the members of LockKeys, which Current fills by
// position.
const char *const kIndicatorNames[3] = {"Caps Lock", "Num Lock", "Scroll Lock"};
}

std::unique_ptr<X11LockKeys> X11LockKeys::Open(const char *displayName)
{
    xcb_connection_t *connection = xcb_connect(displayName, nullptr);
    // xcb_connect returns an object even on failure, and that too has to be released with
    // xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // The server expects this negotiation on a connection before other XKB requests.
    xcb_xkb_use_extension_reply_t *use = xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
    const bool supported = use && use->supported;
    std::free(use);
    if (!supported) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // From here the object owns the connection, so the failing return below closes it through the
    // destructor.
    std::unique_ptr<X11LockKeys> keys(new X11LockKeys(connection));
    if (!keys->InternNames())
        return nullptr;
    return keys;
}

X11LockKeys::X11LockKeys(xcb_connection_t *connection) : m_connection(connection) {}

X11LockKeys::~X11LockKeys() { xcb_disconnect(m_connection); }

bool X11LockKeys::InternNames()
{
    xcb_intern_atom_cookie_t cookies[3];
    // All requests are sent before the first reply is awaited, which saves two round trips.
    for (int i = 0; i < 3; ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(kIndicatorNames[i])),
                                     kIndicatorNames[i]);
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookies[i], nullptr);
        // The loop goes on after a missing reply, so the remaining ones are still collected and
        // freed.
        ok = ok && reply;
        m_atoms[i] = reply ? reply->atom : 0;
        std::free(reply);
    }
    return ok;
}

LockKeys X11LockKeys::Current()
{
    if (xcb_connection_has_error(m_connection))
        return {};
    // All three requests go out before the first reply is awaited: one round trip.
    xcb_xkb_get_named_indicator_cookie_t cookies[3];
    for (int i = 0; i < 3; ++i)
        cookies[i] = xcb_xkb_get_named_indicator(m_connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                                 XCB_XKB_ID_DFLT_XI_ID, m_atoms[i]);
    bool on[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        xcb_xkb_get_named_indicator_reply_t *reply =
            xcb_xkb_get_named_indicator_reply(m_connection, cookies[i], nullptr);
        // A failed request, an indicator the keyboard does not have and an unlit one all read as
        // off.
        on[i] = reply && reply->found && reply->on;
        std::free(reply);
    }
    return {on[0], on[1], on[2]};
}

} // namespace keystate
