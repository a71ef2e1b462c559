#pragma once

// Where a running viewer answers on the session bus: Show(s file, u command, t data) -> b.
namespace help {
inline constexpr const char *kViewerService = "org.pixval.WinHelp";
inline constexpr const char *kViewerPath = "/org/pixval/WinHelp";
inline constexpr const char *kViewerInterface = "org.pixval.WinHelp";

// True when a session bus is configured; never lets D-Bus start one of its own.
bool SessionBusConfigured();
} // namespace help
