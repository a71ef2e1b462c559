/*
 * Copies the old value before the first change, since getenv's pointer may not survive a setenv;
 * Set leaves that copy alone, so the destructor restores the original after any number of changes.
 */
#include "tests/support/plain/ScopedEnv.h"

#include <cstdlib>

ScopedEnv::ScopedEnv(const char *name, const std::optional<std::string> &value) : m_name(name)
{
    if (const char *old = std::getenv(name))
        m_previous = old;
    if (value)
        Set(*value);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_previous)
        setenv(m_name.c_str(), m_previous->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

void ScopedEnv::Set(const std::string &value) const { setenv(m_name.c_str(), value.c_str(), 1); }
