#pragma once

// The host's side of one control: the callbacks the module calls, the module reference the
// control holds, and the CVBControl bound to it. A child of the control's widget, so it lives
// exactly as long as the control.

#include "vbx/VbxAbi.h"

#include <QObject>
#include <QString>

class CVBControl;
class QRect;
class QWidget;

class VbxSite : public QObject {
    Q_OBJECT
public:
    // Loads `fileName`, creates a control of `className` under `parent`; nullptr on failure.
    static VbxSite *Create(const QString &fileName, const QString &className, QWidget *parent, unsigned id,
                           const QRect &pixels);
    // The site of a control's widget, or nullptr.
    static VbxSite *Of(const QWidget *widget);
    ~VbxSite() override;

    VbxControl *Control() const { return m_control; }
    const VbxControlFunctions *Functions() const { return m_functions; }
    QWidget *Widget() const;
    void Bind(CVBControl *control);
    void Unbind(const CVBControl *control);

private:
    VbxSite(const QString &modulePath);
    void Fire(const char *eventName);
    long Route(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    static void FireThunk(void *context, const char *eventName);
    static int LogPixelsThunk(void *context, int vertical);
    static long WindowProcThunk(void *context, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    QString m_modulePath;
    VbxHostCallbacks m_callbacks{};
    VbxControl *m_control = nullptr;
    const VbxControlFunctions *m_functions = nullptr;
    CVBControl *m_bound = nullptr;
};
