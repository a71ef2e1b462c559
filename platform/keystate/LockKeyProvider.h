#pragma once
// The Caps, Num and Scroll Lock states as the window system reports them. The status bar's key
// indicators read them through this interface, so tests can put in a provider of their own.

#include <memory>
#include <string_view>

namespace keystate {

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool operator==(const LockKeys &) const = default;
};

class LockKeyProvider {
public:
    virtual ~LockKeyProvider() = default;
    virtual LockKeys Current() = 0;
};

// A window system that does not tell: every lock is off.
class NoLockKeys final : public LockKeyProvider {
public:
    LockKeys Current() override { return {}; }
};

// The provider for the running window system, named as Qt names its platform ("xcb" for X11).
// Falls back to NoLockKeys when the window system cannot be asked.
std::unique_ptr<LockKeyProvider> CreateLockKeyProvider(std::string_view platformName);

} // namespace keystate
