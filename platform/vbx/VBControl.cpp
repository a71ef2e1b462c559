/*
 * Wraps a hosted control for the program: properties and messages go through the function table
 * that the control's site provides. Attach copies the control and table pointers from the site and
 * registers the wrapper there; the site calls Unbind to clear them again. While unbound, property
 * calls record VBX_ERR_NO_PROPERTY and message calls give 0.
 */
#include "vbx/VBControl.h"

#include "vbx/VbxSite.h"

CVBControl::~CVBControl()
{
    if (m_site) {
        // Unbinding comes first: deleting the widget also destroys the site, its child, which
        // would otherwise call Unbind on this half-destroyed wrapper. If the widget died earlier,
        // the site has already cleared m_site and this block is skipped.
        m_site->Unbind(this);
        QWidget *widget = m_hWnd;
        const bool owns = m_ownsControl;
        m_site = nullptr;
        if (owns)
            delete widget;
    }
}

bool CVBControl::Create(const QString &fileName, const QString &className, QWidget *parent, unsigned id,
                        const QRect &pixels)
{
    VbxSite *site = VbxSite::Create(fileName, className, parent, id, pixels);
    if (!site)
        return false;
    Attach(site->Widget());
    // Must follow Attach, which resets the flag to false.
    m_ownsControl = true;
    return true;
}

void CVBControl::Attach(QWidget *widget)
{
    VbxSite *site = VbxSite::Of(widget);
    if (!site)
        return;
    CWnd::Attach(widget);
    m_site = site;
    m_control = site->Control();
    m_functions = site->Functions();
    m_ownsControl = false;
    site->Bind(this);
}

void CVBControl::Unbind()
{
    m_site = nullptr;
    m_control = nullptr;
    m_functions = nullptr;
}

std::int32_t CVBControl::GetNumProperty(const char *name, std::int32_t index, bool *ok) const
{
    std::int32_t value = 0;
    m_lastResult = m_control ? m_functions->getNum(m_control, name, index, &value) : VBX_ERR_NO_PROPERTY;
    if (ok)
        *ok = m_lastResult == VBX_OK;
    return m_lastResult == VBX_OK ? value : 0;
}

bool CVBControl::SetNumProperty(const char *name, std::int32_t value, std::int32_t index)
{
    m_lastResult = m_control ? m_functions->setNum(m_control, name, index, value) : VBX_ERR_NO_PROPERTY;
    return m_lastResult == VBX_OK;
}

QString CVBControl::GetStrProperty(const char *name, std::int32_t index, bool *ok) const
{
    const char *value = nullptr;
    m_lastResult = m_control ? m_functions->getStr(m_control, name, index, &value) : VBX_ERR_NO_PROPERTY;
    if (ok)
        *ok = m_lastResult == VBX_OK;
    // The control's pointer stays valid only until the next call on it, so the text is copied into
    // a QString here.
    return m_lastResult == VBX_OK && value ? QString::fromUtf8(value) : QString();
}

bool CVBControl::SetStrProperty(const char *name, const QString &value, std::int32_t index)
{
    // The named array keeps the bytes alive while setStr reads them.
    const QByteArray utf8 = value.toUtf8();
    m_lastResult = m_control ? m_functions->setStr(m_control, name, index, utf8.constData()) : VBX_ERR_NO_PROPERTY;
    return m_lastResult == VBX_OK;
}

long CVBControl::SendMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return m_control ? WindowProc(message, wParam, lParam) : 0;
}

long CVBControl::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return DefWindowProc(message, wParam, lParam);
}

long CVBControl::DefWindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return m_control ? m_functions->defaultProc(m_control, message, wParam, lParam) : 0;
}
