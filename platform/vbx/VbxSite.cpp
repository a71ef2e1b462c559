/*
 * Connects one module control to the program. Create loads the module, calls its entry point with
 * this site's callbacks and makes the site a child of the control's widget, so the widget's
 * lifetime governs the site and its module reference. Events from the module climb the widget's
 * parents to a command target, while window messages go to the bound CVBControl or straight back
 * to the control.
 */
#include "vbx/VbxSite.h"

#include "vbx/VBControl.h"
#include "vbx/Vbx.h"
#include "vbx/VbxModules.h"

#include "framework/CmdTarget.h"

#include <QRect>
#include <QWidget>

VbxSite::VbxSite(const QString &modulePath) : m_modulePath(modulePath)
{
    m_callbacks.abiVersion = VBX_ABI_VERSION;
    m_callbacks.context = this;
    m_callbacks.fireEvent = &FireThunk;
    m_callbacks.logPixels = &LogPixelsThunk;
    m_callbacks.windowProc = &WindowProcThunk;
}

VbxSite *VbxSite::Create(const QString &fileName, const QString &className, QWidget *parent, unsigned id,
                         const QRect &pixels)
{
    const unsigned handle = LoadVBXFile(fileName);
    const VbxCreateControlFn entry = handle > 32 ? VBXModuleEntry(handle) : nullptr;
    if (!entry)
        return nullptr;
    auto *site = new VbxSite(VBXModulePath(handle));
    const QByteArray name = className.toUtf8();
    const VbxControlFunctions *functions = nullptr;
    VbxControl *control = entry(name.constData(), parent, &site->m_callbacks, &functions);
    if (!control || !functions || functions->abiVersion != VBX_ABI_VERSION) {
        if (control && functions)
            functions->destroy(control);
        delete site; // gives the module reference back
        return nullptr;
    }
    site->m_control = control;
    site->m_functions = functions;
    QWidget *widget = site->Widget();
    // From here the widget deletes the site, and Of can find it among the widget's direct
    // children.
    site->setParent(widget);
    // Fire reads the control id back from this name: 1001 is stored as "1001", so renaming the
    // widget changes the id its events carry.
    widget->setObjectName(QString::number(id));
    if (!pixels.isEmpty())
        widget->setGeometry(pixels);
    return site;
}

VbxSite *VbxSite::Of(const QWidget *widget)
{
    return widget ? widget->findChild<VbxSite *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

VbxSite::~VbxSite()
{
    // Clears the wrapper's pointers, so one that outlives the widget no longer reaches the
    // control.
    if (m_bound)
        m_bound->Unbind();
    UnloadVBXFile(m_modulePath);
}

QWidget *VbxSite::Widget() const
{
    return m_control ? static_cast<QWidget *>(m_functions->widget(m_control)) : nullptr;
}

void VbxSite::Bind(CVBControl *control)
{
    // A site has one wrapper at a time: a new one detaches the old. Binding the same wrapper again
    // must not unbind it, since Attach has just filled its pointers.
    if (m_bound && m_bound != control)
        m_bound->Unbind();
    m_bound = control;
}

void VbxSite::Unbind(const CVBControl *control)
{
    // The comparison keeps a wrapper that is not the current one from detaching the one that is.
    if (m_bound == control)
        m_bound = nullptr;
}

// Events go to the nearest command target among the control's ancestors (its dialog), under
// the id registered for the event's name; names nobody registered are dropped.
void VbxSite::Fire(const char *eventName)
{
    const unsigned eventId = VBXRegisteredEventId(eventName);
    QWidget *widget = Widget();
    if (eventId == 0 || !widget)
        return;
    const unsigned controlId = widget->objectName().toUInt();
    // Lives on the stack, so a handler may use the pointer only during OnNotify.
    CVBEventParams params{eventName, m_bound};
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *target = dynamic_cast<CCmdTarget *>(w)) {
            target->OnNotify(controlId, eventId, &params);
            return;
        }
    }
}

long VbxSite::Route(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!m_control)
        return 0;
    // WindowProc is virtual, so a derived wrapper sees the message first; what it passes to
    // DefWindowProc reaches the same defaultProc as below.
    if (m_bound)
        return m_bound->WindowProc(message, wParam, lParam);
    return m_functions->defaultProc(m_control, message, wParam, lParam);
}

void VbxSite::FireThunk(void *context, const char *eventName) { static_cast<VbxSite *>(context)->Fire(eventName); }

int VbxSite::LogPixelsThunk(void *, int vertical) { return VBXLogPixels(vertical != 0); }

long VbxSite::WindowProcThunk(void *context, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return static_cast<VbxSite *>(context)->Route(message, wParam, lParam);
}
