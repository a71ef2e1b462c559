/*
 * Moves values between dialog controls and program variables, and builds the Qt widgets of a
 * dialog template. CreateControls fills the id map and the tab chain that lookups and focus rely
 * on, so it has to run before an exchange. UpdateData then makes a CDataExchange and calls
 * DoDataExchange, whose DDX_ functions find a control through PrepareCtrl or PrepareEditCtrl and
 * copy in the direction of m_bSaveAndValidate. A number that does not parse ends in Fail, whose
 * exception UpdateData turns into false.
 */
#include "framework/DataExchange.h"

#include "crt/CrtNumbers.h"
#include "framework/CmdTarget.h"
#include "framework/File.h"
#include "framework/StringTable.h"
#include "framework/UserPrompts.h"
#include "framework/Wnd.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <climits>
#include <cmath>
#include <map>

namespace {

// Alt with a character is a mnemonic or a menu key, never text of the field: a key no control
// answers goes on to the dialog, which ignores it. Ctrl+Alt stays text (AltGr on some systems).
class DialogEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const Qt::KeyboardModifiers mods = event->modifiers();
        // Alt+F is ignored here and goes up to the parent widget; Alt with an arrow key carries no
        // text and stays with QLineEdit.
        if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !event->text().isEmpty() &&
            event->text().at(0).isPrint()) {
            event->ignore();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

std::map<QString, CControlContainer::ControlFactory> &Factories()
{
    // Created on the first call, so a factory can be registered from another file's static
    // initialiser whatever the order of initialisation.
    static std::map<QString, CControlContainer::ControlFactory> factories;
    return factories;
}

std::size_t SkipBlanks(std::string_view text, std::size_t i = 0)
{
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i;
}

QString WidgetText(const QWidget *w)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    // qobject_cast of null gives null, so a missing control falls through to here and reads as
    // empty text.
    return w ? w->windowTitle() : QString();
}

void SetWidgetText(QWidget *w, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // setText emits textChanged when the text differs, so an exchange also reaches
        // OnControlNotify as EN_CHANGE; IsExchangingData tells it from typing.
        edit->setText(text);
        // A text put into an edit shows from its start, the caret before its first character: a
        // path too long for its field shows its drive, not its last characters.
        edit->setCursorPosition(0);
    } else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
    else if (w)
        w->setWindowTitle(text);
}

// A static control's text: "&&" is one '&', a single '&' marks a mnemonic, '\r' shows nothing.
QString StaticText(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r'))
            continue;
        if (text[i] == QLatin1Char('&')) {
            // Taking the second '&' here keeps it from counting as a mnemonic mark: "R&&D &Name"
            // becomes "R&D Name".
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// Shared by short, int and long: each is widened to long for showing, while parse applies the
// range of T. The variable is written only after a successful parse, so a refused text leaves it
// as it was.
template <class T>
void ExchangeInteger(CDataExchange *pDX, UINT id, T &value, std::optional<T> (*parse)(std::string_view))
{
    QWidget *control = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        SetWidgetText(control, QString::fromStdString(crt::FormatD(long(value))));
        return;
    }
    const std::optional<T> parsed = parse(WidgetText(control).toStdString());
    if (!parsed) {
        AfxMessageBox(AFX_IDP_PARSE_INT);
        pDX->Fail();
    }
    value = *parsed;
}

std::optional<long> ParseLongOnly(std::string_view text) { return DdxParseLong(text); }

} // namespace

std::optional<double> DdxParseNumber(std::string_view text)
{
    const std::size_t start = SkipBlanks(text);
    const crt::ParsedDouble parsed = crt::Strtod(text.substr(start));
    // For " 12.5 " start is 1 and 4 characters are consumed; the blanks from index 5 run to the
    // end, 6, so it passes. "12 5" stops at index 3 of 4 and is refused.
    if (parsed.consumed == 0 || SkipBlanks(text, start + parsed.consumed) != text.size())
        return std::nullopt;
    // A zero result counts only when its text starts with the digit: "0.0" passes, "-0" and ".0"
    // do not. Something was consumed by this point, so text[start] exists.
    if (parsed.value == 0 && text[start] != '0')
        return std::nullopt;
    // An overflowed text gives no usable value.
    if (parsed.value == HUGE_VAL || parsed.value == -HUGE_VAL)
        return std::nullopt;
    return parsed.value;
}

std::optional<long> DdxParseLong(std::string_view text)
{
    const std::size_t start = SkipBlanks(text);
    const crt::ParsedLong parsed = crt::Strtol(text.substr(start));
    if (parsed.consumed == 0 || parsed.overflow || SkipBlanks(text, start + parsed.consumed) != text.size())
        return std::nullopt;
    if (parsed.value == 0 && text[start] != '0')
        return std::nullopt;
    return parsed.value;
}

std::optional<int> DdxParseInt(std::string_view text)
{
    const auto value = DdxParseLong(text);
    // Matters where long is wider than int: 3000000000 then parses as a long but is refused here.
    if (!value || *value < INT_MIN || *value > INT_MAX)
        return std::nullopt;
    return int(*value);
}

std::optional<short> DdxParseShort(std::string_view text)
{
    const auto value = DdxParseLong(text);
    if (!value || *value < SHRT_MIN || *value > SHRT_MAX)
        return std::nullopt;
    return short(*value);
}

QWidget *CDataExchange::PrepareCtrl(UINT id)
{
    QWidget *control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    m_lastControl = control;
    // Cleared for every control, so the flag of an earlier edit field does not carry over;
    // PrepareEditCtrl therefore sets it after this call.
    m_bEditLastControl = false;
    return control;
}

QWidget *CDataExchange::PrepareEditCtrl(UINT id)
{
    QWidget *control = PrepareCtrl(id);
    m_bEditLastControl = qobject_cast<QLineEdit *>(control) != nullptr;
    return control;
}

void CDataExchange::Fail()
{
    if (m_lastControl) {
        m_lastControl->setFocus(Qt::OtherFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(m_lastControl))
            edit->selectAll();
    }
    throw CUserException();
}

void DDX_Text(CDataExchange *pDX, UINT id, QString &value)
{
    QWidget *control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = WidgetText(control);
    else
        SetWidgetText(control, value);
}

void DDX_Text(CDataExchange *pDX, UINT id, short &value) { ExchangeInteger<short>(pDX, id, value, DdxParseShort); }

void DDX_Text(CDataExchange *pDX, UINT id, int &value) { ExchangeInteger<int>(pDX, id, value, DdxParseInt); }

void DDX_Text(CDataExchange *pDX, UINT id, long &value) { ExchangeInteger<long>(pDX, id, value, ParseLongOnly); }

void DDX_Text(CDataExchange *pDX, UINT id, double &value)
{
    QWidget *control = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        // Only 15 significant digits are shown, so showing and saving an unedited field can change
        // the last bits of value.
        SetWidgetText(control, QString::fromStdString(crt::FormatGcvt15(value)));
        return;
    }
    const std::optional<double> parsed = DdxParseNumber(WidgetText(control).toStdString());
    if (!parsed) {
        AfxMessageBox(AFX_IDP_PARSE_REAL);
        pDX->Fail();
    }
    value = *parsed;
}

void DDX_Check(CDataExchange *pDX, UINT id, int &value)
{
    auto *button = qobject_cast<QAbstractButton *>(pDX->PrepareCtrl(id));
    // A missing control, or one that is not a button, leaves value as it is in both directions.
    if (!button)
        return;
    if (pDX->m_bSaveAndValidate)
        value = button->isChecked() ? 1 : 0;
    else
        button->setChecked(value != 0);
}

void DDX_Check(CDataExchange *pDX, UINT id, short &value)
{
    int v = value;
    DDX_Check(pDX, id, v);
    value = short(v);
}

void DDX_Control(CDataExchange *pDX, UINT id, CWnd &control)
{
    // DoDataExchange runs on each UpdateData, so an object already attached is left alone.
    if (!control.IsAttached())
        control.Attach(pDX->PrepareCtrl(id));
}

QWidget *CControlContainer::GetDlgItem(UINT id) const
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

void CControlContainer::SetDlgItemText(UINT id, const QString &text) { SetWidgetText(GetDlgItem(id), text); }

QString CControlContainer::GetDlgItemText(UINT id) const { return WidgetText(GetDlgItem(id)); }

void CControlContainer::CheckDlgButton(UINT id, int check)
{
    if (auto *button = qobject_cast<QAbstractButton *>(GetDlgItem(id)))
        button->setChecked(check != 0);
}

int CControlContainer::IsDlgButtonChecked(UINT id) const
{
    auto *button = qobject_cast<QAbstractButton *>(GetDlgItem(id));
    return button && button->isChecked() ? 1 : 0;
}

void CControlContainer::GotoDlgCtrl(QWidget *control)
{
    if (!control)
        return;
    control->setFocus(Qt::TabFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
}

bool CControlContainer::UpdateData(bool saveAndValidate)
{
    // Restores the earlier value instead of false, so an UpdateData nested in another leaves the
    // flag set until the outer one ends. The destructor also runs when an exception leaves the
    // function.
    struct Flag {
        bool &flag;
        bool old;
        explicit Flag(bool &f) : flag(f), old(f) { flag = true; }
        ~Flag() { flag = old; }
    } exchanging(m_exchanging);
    CDataExchange dx(this, saveAndValidate);
    try {
        // Fields are stored one by one: when the third fails, the first two already have their new
        // values.
        DoDataExchange(&dx);
    } catch (const CUserException &) {
        return false;
    }
    return true;
}

void CControlContainer::DoDataExchange(CDataExchange *pDX) { (void)pDX; }

void CControlContainer::RegisterControlFactory(const QString &className, ControlFactory factory)
{
    Factories()[className.toUpper()] = factory;
}

QWidget *CControlContainer::FirstTabControl() const
{
    for (QWidget *w : m_tabChain)
        if (w->isEnabled())
            return w;
    return nullptr;
}

void CControlContainer::CreateControls(QWidget *page, const DialogTemplate &dialog)
{
    // The copy keeps Template() valid after the caller's object is gone. The page owns the widgets
    // as their Qt parent; the map and the chain only point to them.
    m_template = dialog;
    m_controls.clear();
    m_tabChain.clear();
    m_defaultButton = nullptr;
    for (const ControlTemplate &c : m_template->controls) {
        QWidget *w = nullptr;
        bool tabStop = true;
        switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto *button = new QPushButton(c.text, page);
            // Qt turns auto-default on for push buttons in a dialog, which would let the focused
            // one take over as default; with it off, the template's choice stays.
            button->setAutoDefault(false);
            if (c.kind == ControlKind::DefPushButton) {
                button->setDefault(true);
                m_defaultButton = button;
            }
            const UINT id = c.id;
            // The id is captured by value, since c does not outlive the loop. With button as
            // context the connection ends with it.
            QObject::connect(button, &QPushButton::clicked, button, [this, id] { OnControlCommand(id); });
            w = button;
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            QAbstractButton *button = c.kind == ControlKind::CheckBox
                                          ? static_cast<QAbstractButton *>(new QCheckBox(c.text, page))
                                          : new QRadioButton(c.text, page);
            const UINT id = c.id;
            // clicked comes from the user or click(), not from setChecked, so DDX_Check and
            // CheckDlgButton send no command.
            QObject::connect(button, &QAbstractButton::clicked, button, [this, id] { OnControlCommand(id); });
            w = button;
            break;
        }
        case ControlKind::GroupBox:
            w = new QGroupBox(StaticText(c.text), page);
            tabStop = false;
            break;
        case ControlKind::Static: {
            auto *label = new QLabel(StaticText(c.text), page);
            label->setWordWrap(true);
            const UINT align = c.style & 3;
            label->setAlignment((align == SS_CENTER  ? Qt::AlignHCenter
                                 : align == SS_RIGHT ? Qt::AlignRight
                                                     : Qt::AlignLeft) |
                                Qt::AlignTop);
            // By default QLabel guesses the format and could render a text with tags as rich text.
            label->setTextFormat(Qt::PlainText);
            w = label;
            tabStop = false;
            break;
        }
        case ControlKind::Edit: {
            auto *edit = new DialogEdit(c.text, page);
            edit->setFrame((c.style & WS_BORDER) != 0);
            edit->setReadOnly((c.style & ES_READONLY) != 0);
            const UINT align = c.style & 3;
            if (align == ES_CENTER)
                edit->setAlignment(Qt::AlignHCenter);
            else if (align == ES_RIGHT)
                edit->setAlignment(Qt::AlignRight);
            const UINT id = c.id;
            // Connected after the constructor has set c.text, so building the field sends no
            // EN_CHANGE.
            QObject::connect(edit, &QLineEdit::textChanged, edit, [this, id] { OnControlNotify(id, EN_CHANGE); });
            w = edit;
            break;
        }
        case ControlKind::Icon: {
            auto *label = new QLabel(page);
            if (const QIcon *icon = AfxResources::Icon(c.text.toUInt()))
                label->setPixmap(icon->pixmap(32, 32));
            w = label;
            tabStop = false;
            break;
        }
        case ControlKind::Custom: {
            auto it = Factories().find(c.className.toUpper());
            w = it != Factories().end() ? it->second(c, page) : nullptr;
            // With no factory, or one that gives nullptr, a plain widget takes the place, so the
            // lines below have a control to set up.
            if (!w)
                w = new QWidget(page);
            break;
        }
        }
        w->setObjectName(QString::number(c.id));
        w->setGeometry(DialogUnitsToPixels(c.rect));
        if (c.style & WS_DISABLED)
            w->setEnabled(false);
        // Controls with these two ids are not entered, so GetDlgItem cannot find them; of other
        // controls sharing an id the last one wins.
        if (c.id != 0 && c.id != 0xFFFF)
            m_controls[c.id] = w;
        if (tabStop) {
            // A plain QWidget has no focus policy, and the Tab key passes such widgets by.
            if (w->focusPolicy() == Qt::NoFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            if (!m_tabChain.empty())
                QWidget::setTabOrder(m_tabChain.back(), w);
            m_tabChain.push_back(w);
        } else {
            w->setFocusPolicy(Qt::NoFocus);
        }
    }
}
