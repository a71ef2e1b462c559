#pragma once

// A custom control hosted in a dialog: made by the dialog from its template (a custom control of
// class "VBControl" whose text is "FILE.VBX;Class", bound with DDX_Control) or created directly.
// Properties are read and written by name; events go to the dialog's OnNotify(control id,
// event id, CVBEventParams *) with the ids of AfxRegisterVBEvent. A class derived from it sees
// the routed window messages first (WindowProc) and passes on what it does not handle.

#include "framework/Wnd.h"
#include "vbx/VbxAbi.h"

#include <QRect>
#include <QString>

#include <cstdint>

struct CVBEventParams {
    const char *eventName; // as the control raised it
    void *control;         // the CVBControl bound to the control, or nullptr
};

class CVBControl : public CWnd {
public:
    CVBControl() = default;
    ~CVBControl() override;

    // Creates a control of `className` from the module `fileName` as a child of `parent`,
    // with the object name of `id`; false when the module cannot be loaded or lacks the class.
    bool Create(const QString &fileName, const QString &className, QWidget *parent, unsigned id, const QRect &pixels);
    // Binds to a control that a dialog made from its template; ignored for other widgets.
    void Attach(QWidget *widget) override;
    bool IsBound() const { return m_control != nullptr; }

    // Numeric and text properties; `index` for indexed properties. Get gives 0 / "" and sets
    // *ok false for an unknown property; Set gives false when the control refuses the value.
    std::int32_t GetNumProperty(const char *name, std::int32_t index = 0, bool *ok = nullptr) const;
    bool SetNumProperty(const char *name, std::int32_t value, std::int32_t index = 0);
    QString GetStrProperty(const char *name, std::int32_t index = 0, bool *ok = nullptr) const;
    bool SetStrProperty(const char *name, const QString &value, std::int32_t index = 0);
    // The last property result (VBX_OK, VBX_ERR_RANGE, ...).
    int LastPropertyResult() const { return m_lastResult; }

    // A routed message, as if sent to the control's window: through WindowProc.
    long SendMessage(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    // The host's entry for routed messages: the control calls it first (see VbxAbi.h).
    virtual long WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

protected:
    // The control's own handling of a message.
    long DefWindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

private:
    friend class VbxSite;
    void Unbind();

    VbxControl *m_control = nullptr;
    const VbxControlFunctions *m_functions = nullptr;
    class VbxSite *m_site = nullptr;
    bool m_ownsControl = false;
    mutable int m_lastResult = VBX_OK;
};
