/*
 * Picks the X11 provider for "xcb" if it can be opened, otherwise one with every lock off, so
 * callers always get a provider.
 */
#include "keystate/LockKeyProvider.h"

#include "keystate/X11LockKeys.h"

namespace keystate {

std::unique_ptr<LockKeyProvider> CreateLockKeyProvider(std::string_view platformName)
{
    if (platformName == "xcb") {
        if (auto keys = X11LockKeys::Open())
            return keys;
    }
    return std::make_unique<NoLockKeys>();
}

} // namespace keystate
