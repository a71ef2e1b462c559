#pragma once
// Lock-key states from the X server's XKB indicators "Caps Lock", "Num Lock" and "Scroll Lock",
// over a connection of its own.

#include "keystate/LockKeyProvider.h"

#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace keystate {

class X11LockKeys final : public LockKeyProvider {
public:
    // nullptr when the display cannot be opened or has no XKB. displayName nullptr: $DISPLAY.
    static std::unique_ptr<X11LockKeys> Open(const char *displayName = nullptr);
    ~X11LockKeys() override;
    X11LockKeys(const X11LockKeys &) = delete;
    X11LockKeys &operator=(const X11LockKeys &) = delete;

    // A lost connection reads as all off.
    LockKeys Current() override;

private:
    explicit X11LockKeys(xcb_connection_t *connection);
    bool InternNames();

    xcb_connection_t *m_connection;
    std::uint32_t m_atoms[3] = {0, 0, 0};
};

} // namespace keystate
