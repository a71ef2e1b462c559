/*
 * Chooses the source of the lock states: the X11 indicators when the platform is "xcb" and they
 * can be opened, otherwise a provider with every lock off, so the result is never null.
 */
#include "keystate/LockKeyProvider.h"

#ifdef PIXVAL_KEYSTATE_X11
#include "keystate/X11LockKeys.h"
#endif

namespace keystate {

std::unique_ptr<LockKeyProvider> CreateLockKeyProvider(std::string_view platformName)
{
#ifdef PIXVAL_KEYSTATE_X11
    if (platformName == "xcb") {
        if (auto keys = X11LockKeys::Open())
            return keys;
    }
#else
    (void)platformName;
#endif
    return std::make_unique<NoLockKeys>();
}

} // namespace keystate
