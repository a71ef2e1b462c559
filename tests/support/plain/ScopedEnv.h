#pragma once

// For its scope, an environment variable set to a value (or unset); the value it had before, or
// its absence, comes back when the object goes.

#include <optional>
#include <string>

class ScopedEnv {
public:
    // std::nullopt unsets the variable.
    ScopedEnv(const char *name, const std::optional<std::string> &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

    // Sets it to another value; the old one still comes back at the end.
    void Set(const std::string &value) const;

    // The value the variable had when the guard was made.
    const std::optional<std::string> &Previous() const { return m_previous; }

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};
