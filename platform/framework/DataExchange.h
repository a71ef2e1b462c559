#pragma once

// Dialog data exchange: the controls of a dialog or form by id, and the DDX_ functions that
// move values between controls and members. Number fields show the 15-digit gcvt form, integer
// fields "%d"; reading a field that fails its rules tells the user ("Please enter a number." /
// "Please enter an integer."), puts the focus on the field with its text selected and stops the
// exchange.

#include "framework/Afx.h"
#include "framework/Resources.h"

#include <QColor>
#include <QString>

#include <map>
#include <optional>
#include <string_view>
#include <vector>

class QWidget;
class CWnd;
class CControlContainer;

class CDataExchange {
public:
    CDataExchange(CControlContainer *host, bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(host)
    {
    }

    // The control about to be exchanged (it gets the focus when the exchange fails); nullptr
    // when the container has no control with that id.
    QWidget *PrepareCtrl(UINT id);
    QWidget *PrepareEditCtrl(UINT id);
    // Puts the focus on the last prepared control (whole text selected) and throws CUserException.
    [[noreturn]] void Fail();

    bool m_bSaveAndValidate;
    CControlContainer *m_pDlgWnd;
    QWidget *m_lastControl = nullptr;
    bool m_bEditLastControl = false;
};

void DDX_Text(CDataExchange *pDX, UINT id, QString &value);
void DDX_Text(CDataExchange *pDX, UINT id, short &value);
void DDX_Text(CDataExchange *pDX, UINT id, int &value);
void DDX_Text(CDataExchange *pDX, UINT id, long &value);
void DDX_Text(CDataExchange *pDX, UINT id, double &value);
void DDX_Check(CDataExchange *pDX, UINT id, int &value);
void DDX_Check(CDataExchange *pDX, UINT id, short &value);
// Attaches `control` to the control `id` the first time.
void DDX_Control(CDataExchange *pDX, UINT id, CWnd &control);

// The field rules of the exchange, usable without a dialog: blanks and tabs around one C number
// and nothing else, and 0 only when the number starts with the digit 0. A number beyond the range
// of a double is refused as well: it has no value the program could use.
std::optional<double> DdxParseNumber(std::string_view text);
std::optional<long> DdxParseLong(std::string_view text);
std::optional<int> DdxParseInt(std::string_view text);     // the range of int
std::optional<short> DdxParseShort(std::string_view text); // -32768 .. 32767

// Widgets made from a dialog template, found by id (their objectName is the id in decimal),
// and the exchange that runs over them.
class CControlContainer {
public:
    virtual ~CControlContainer() = default;

    QWidget *GetDlgItem(UINT id) const;
    void SetDlgItemText(UINT id, const QString &text);
    QString GetDlgItemText(UINT id) const;
    void CheckDlgButton(UINT id, int check);
    int IsDlgButtonChecked(UINT id) const;
    void GotoDlgCtrl(QWidget *control);

    // Runs DoDataExchange in one direction; false (and the exchange stopped) when a field fails.
    bool UpdateData(bool saveAndValidate = true);
    // True while UpdateData runs: text changes then come from the exchange, not the user.
    bool IsExchangingData() const { return m_exchanging; }

    // The template the controls were made from; nullptr before they exist.
    const DialogTemplate *Template() const { return m_template ? &*m_template : nullptr; }
    UINT TemplateId() const { return m_templateId; }

    // Makes a Custom control of a template; registered by whoever provides the class.
    using ControlFactory = QWidget *(*)(const ControlTemplate &control, QWidget *parent);
    static void RegisterControlFactory(const QString &className, ControlFactory factory);

protected:
    virtual void DoDataExchange(CDataExchange *pDX);
    // Builds the controls inside `page` from the template; clicks and edit changes are passed
    // to OnControlCommand / OnControlNotify.
    void CreateControls(QWidget *page, const DialogTemplate &dialog);
    virtual void OnControlCommand(UINT id) = 0;
    virtual void OnControlNotify(UINT id, UINT code) = 0;
    // The default push button, or nullptr.
    QWidget *DefaultButton() const { return m_defaultButton; }
    // The first control of the tab chain.
    QWidget *FirstTabControl() const;

    UINT m_templateId = 0;

private:
    std::optional<DialogTemplate> m_template;
    std::map<UINT, QWidget *> m_controls;
    std::vector<QWidget *> m_tabChain;
    QWidget *m_defaultButton = nullptr;
    bool m_exchanging = false;
};
