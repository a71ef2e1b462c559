/*
 * Turns menu choices, toolbar clicks and accelerator keys into command ids and sends them to the
 * active view, the frame and the application in turn. LoadFrame must run first: it builds the menu
 * and installs the application-wide event filter that takes accelerators, help clicks and toolbar
 * hovering. The choices meet in DispatchCommand, which asks the update handlers whether the
 * command is enabled before running it. The same handlers refresh the shared actions before a menu
 * opens and at idle. m_helpMode diverts commands and clicks to help topics.
 */
#include "framework/FrameWnd.h"

#include "framework/Dialog.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/StringTable.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "help/WinHelp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStatusBar>
#include <QToolButton>

namespace {

// Zero stands for no command: a null action, a separator or a submenu title, none of which carries
// the property.
UINT CommandIdOf(const QAction *action) { return action ? action->property("commandId").toUInt() : 0; }

// Greyed menu items are highlighted like the others, so that their prompt shows while the
// mouse or the arrow keys are on them; they still cannot be chosen.
class MenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QString CFrameWnd::CommandPrompt(UINT id) { return AfxExtractSubString(AfxLoadString(id), 0); }

CFrameWnd::CFrameWnd()
{
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // frame is not shown yet, and the toggle would go the wrong way.
    RegisterCommand(ID_VIEW_TOOLBAR,
                    [this] { ShowControlBar(AFX_IDW_TOOLBAR, !(m_toolBar && !m_toolBar->isHidden())); });
    RegisterUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI *ui) {
        ui->Enable(m_toolBar != nullptr);
        ui->SetCheck(m_toolBar && !m_toolBar->isHidden() ? 1 : 0);
    });
    RegisterCommand(ID_VIEW_STATUS_BAR,
                    [this] { ShowControlBar(AFX_IDW_STATUS_BAR, !(m_statusBar && m_statusBar->IsVisible())); });
    RegisterUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI *ui) {
        ui->Enable(m_statusBar != nullptr);
        ui->SetCheck(m_statusBar && m_statusBar->IsVisible() ? 1 : 0);
    });
}

// Child widgets are deleted later, in the base destructor, when this class's members are gone, so
// the filter has to come off here. A help cursor still set would otherwise stay on the whole
// application.
CFrameWnd::~CFrameWnd()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (m_helpMode)
        QApplication::restoreOverrideCursor();
    if (CWinApp *app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCT &cs)
{
    (void)cs;
    return true;
}

int CFrameWnd::OnCreate() { return 0; }

bool CFrameWnd::LoadFrame(UINT resourceId)
{
    m_resourceId = resourceId;
    CREATESTRUCT cs;
    cs.title = AfxExtractSubString(AfxLoadString(resourceId), 0);
    // Runs before the title and menu are used, because an override may change cs.title or clear
    // cs.hasMenu.
    if (!PreCreateWindow(cs))
        return false;
    m_titleBase = cs.title;
    if (const QIcon *icon = AfxResources::Icon(resourceId))
        setWindowIcon(*icon);
    if (cs.hasMenu)
        if (const MenuDef *menu = AfxResources::Menu(resourceId))
            BuildMenu(*menu);
    if (const AcceleratorTable *table = AfxResources::Accelerators(resourceId))
        m_accelerators = *table;
    if (OnCreate() == -1)
        return false;
    // Installed on the application, not the frame, so that keys reach it from child controls, open
    // menus and dialogs too. A failed OnCreate returns before this.
    if (qApp)
        qApp->installEventFilter(this);
    OnUpdateFrameTitle();
    return true;
}

QAction *CFrameWnd::MakeAction(UINT id, const QString &text)
{
    if (auto it = m_actions.find(id); it != m_actions.end()) {
        // An action first made by ActionFor has no text; the menu item supplies it when it comes
        // later. Text already present is kept, so the first menu item of a command names it.
        if (!text.isEmpty() && it->second->text().isEmpty())
            it->second->setText(text);
        return it->second;
    }
    auto *action = new QAction(text, this);
    action->setProperty("commandId", id);
    action->setObjectName(QString::number(id));
    connect(action, &QAction::triggered, this, [this, action] { DispatchCommand(CommandIdOf(action)); });
    m_actions[id] = action;
    return action;
}

// Creates a missing action on demand, hence the const_cast. Callers get the same action for an id
// as the menu uses.
QAction *CFrameWnd::ActionFor(UINT id) const
{
    if (auto it = m_actions.find(id); it != m_actions.end())
        return it->second;
    return const_cast<CFrameWnd *>(this)->MakeAction(id, QString());
}

void CFrameWnd::AddMenuItems(QMenu *menu, const std::vector<MenuItemDef> &items)
{
    auto *style = new MenuStyle;
    style->setParent(menu); // outlives the menu's own use of it
    menu->setStyle(style);
    for (const MenuItemDef &item : items) {
        // An entry with children becomes a submenu whatever its id is.
        if (!item.items.empty()) {
            QMenu *sub = menu->addMenu(item.text);
            m_menus.push_back(sub);
            AddMenuItems(sub, item.items);
        } else if (item.id == ID_SEPARATOR) {
            menu->addSeparator();
        } else {
            QAction *action = MakeAction(item.id, item.text);
            // Holds until the menu is about to open, when UpdateMenu sets the state from the
            // update handlers.
            if (item.grayed)
                action->setEnabled(false);
            menu->addAction(action);
        }
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    connect(menu, &QMenu::hovered, this, [this, menu](QAction *action) {
        // A toolbar button under the mouse also "hovers" its action; only an open menu highlights.
        if (!menu->isVisible())
            return;
        m_highlightedId = CommandIdOf(action);
        if (!m_helpMode)
            SetMessageText(m_highlightedId ? CommandPrompt(m_highlightedId) : QString());
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_highlightedId = 0;
        // In help mode the pane goes back to the help prompt, since the mode is still on after a
        // menu closes.
        SetMessageText(m_helpMode ? AFX_IDS_HELPMODEMESSAGE : AFX_IDS_IDLEMESSAGE);
    });
}

void CFrameWnd::BuildMenu(const MenuDef &menu)
{
    QMenuBar *bar = menuBar();
    for (const MenuItemDef &popup : menu) {
        QMenu *m = bar->addMenu(popup.text);
        m_menus.push_back(m);
        AddMenuItems(m, popup.items);
    }
}

void CFrameWnd::ApplyUpdate(QAction *action, const CCmdUI &state)
{
    if (!action)
        return;
    if (action->isEnabled() != state.m_bEnabled)
        action->setEnabled(state.m_bEnabled);
    // Check mark and text change just when a handler set them, so a command without such a handler
    // keeps its own. An action must be checkable before setChecked has an effect.
    if (state.m_bCheckChanged) {
        action->setCheckable(true);
        action->setChecked(state.m_nCheck != 0);
    }
    if (state.m_bTextChanged)
        action->setText(state.m_strText);
}

void CFrameWnd::UpdateMenu(QMenu *menu)
{
    // Handlers receive the menu through m_pMenu and may add or remove items, so the loop walks a
    // copy of the list. Items added meanwhile are not updated in this pass.
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        const UINT id = CommandIdOf(action);
        if (id == 0 || !menu->actions().contains(action))
            continue;
        CCmdUI ui(id);
        ui.m_pMenu = menu;
        ui.m_pAction = action;
        ui.DoUpdate(this, true);
        ApplyUpdate(action, ui);
    }
}

// No menu or action is attached, so the result is in the returned object for the caller to apply
// or test.
CCmdUI CFrameWnd::ProbeCommand(UINT id)
{
    CCmdUI ui(id);
    ui.DoUpdate(this, true);
    return ui;
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    if (m_toolBar)
        for (int i = 0; i < m_toolBar->GetCount(); ++i)
            if (const UINT id = m_toolBar->GetItemID(i); id != ID_SEPARATOR)
                ApplyUpdate(ActionFor(id), ProbeCommand(id));
    if (m_statusBar)
        m_statusBar->UpdateIndicators();
}

// The first target that returns true ends the search, so a view can take over a command the frame
// also handles. A null update means execute, as DispatchCommand passes it.
bool CFrameWnd::OnCmdMsg(UINT id, CCmdUI *update)
{
    if (m_activeView && m_activeView->OnCmdMsg(id, update))
        return true;
    if (DispatchOwn(id, update))
        return true;
    CWinApp *app = AfxGetApp();
    return app && app->OnCmdMsg(id, update);
}

bool CFrameWnd::DispatchCommand(UINT id)
{
    // In help mode a command opens its topic instead of running. ID_CONTEXT_HELP is let through to
    // its handler.
    if (m_helpMode && id != ID_CONTEXT_HELP) {
        ExitHelpMode();
        if (CWinApp *app = AfxGetApp())
            app->WinHelp(HID_BASE_COMMAND + id, HELP_CONTEXT);
        return true;
    }
    // Accelerators do not pass through the action, and its state may date from the last idle
    // update, so the handlers are asked afresh.
    if (!ProbeCommand(id).m_bEnabled)
        return false;
    const bool handled = OnCmdMsg(id, nullptr);
    AfxRequestIdleUpdate();
    return handled;
}

void CFrameWnd::SetActiveView(CView *view)
{
    if (m_activeView == view)
        return;
    // The old view is told while it is still the active one, the new one after it has taken its
    // place. A null view just deactivates the old one.
    if (m_activeView)
        m_activeView->OnActivateView(false);
    m_activeView = view;
    if (view)
        view->OnActivateView(true);
}

CDocument *CFrameWnd::GetActiveDocument() const { return m_activeView ? m_activeView->GetDocument() : nullptr; }

// The view must not be null. QMainWindow takes ownership of it and disposes of an earlier central
// widget.
void CFrameWnd::SetView(CView *view)
{
    setCentralWidget(view);
    view->setObjectName(QString::number(AFX_IDW_PANE_FIRST));
    SetActiveView(view);
}

void CFrameWnd::SetMessageText(const QString &text)
{
    if (m_statusBar)
        m_statusBar->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT stringId) { SetMessageText(AfxLoadString(stringId)); }

QString CFrameWnd::GetMessageText() const { return m_statusBar ? m_statusBar->GetPaneText(0) : QString(); }

// Qt delays layout until events are processed; activating it now lets a caller read correct sizes
// at once, as CFormView::ResizeParentToFit does.
void CFrameWnd::RecalcLayout()
{
    if (layout())
        layout()->activate();
}

void CFrameWnd::OnUpdateFrameTitle()
{
    QString title = m_titleBase;
    if (CDocument *document = GetActiveDocument())
        title += QStringLiteral(" - ") + document->GetTitle();
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CFrameWnd::InitialUpdateFrame(CDocument *document, bool makeVisible)
{
    if (document)
        for (CView *view : document->GetViews())
            view->OnInitialUpdate();
    OnUpdateFrameTitle();
    // A frame already on screen keeps its focus where it is.
    if (makeVisible && isHidden()) {
        show();
        if (m_activeView)
            m_activeView->setFocus();
    }
    AfxRequestIdleUpdate();
}

void CFrameWnd::SetControlBars(CToolBar *toolBar, CStatusBar *statusBar)
{
    m_toolBar = toolBar;
    m_statusBar = statusBar;
}

void CFrameWnd::ShowControlBar(UINT barId, bool show)
{
    if (barId == AFX_IDW_TOOLBAR && m_toolBar)
        m_toolBar->setVisible(show);
    else if (barId == AFX_IDW_STATUS_BAR && m_statusBar && m_statusBar->GetBar())
        m_statusBar->GetBar()->setVisible(show);
    // Done also when the id or bar is unknown, in which case nothing was shown or hidden.
    RecalcLayout();
}

void CFrameWnd::EnterHelpMode()
{
    // Override cursors stack up. Entering twice would push two and ExitHelpMode would take off
    // one, so both methods test the flag first.
    if (m_helpMode)
        return;
    m_helpMode = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    SetMessageText(AFX_IDS_HELPMODEMESSAGE);
}

void CFrameWnd::ExitHelpMode()
{
    if (!m_helpMode)
        return;
    m_helpMode = false;
    QApplication::restoreOverrideCursor();
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}

unsigned long CFrameWnd::HelpContextFor(QWidget *widget) const
{
    // Without a widget the current state decides: a highlighted menu item, then an open modal
    // dialog, then the frame itself.
    if (!widget) {
        if (m_highlightedId)
            return HID_BASE_COMMAND + m_highlightedId;
        if (auto *dialog = dynamic_cast<CDialog *>(QApplication::activeModalWidget()))
            return HID_BASE_RESOURCE + dialog->GetTemplateId();
        return HID_BASE_RESOURCE + m_resourceId;
    }
    // Climbs from the clicked widget to the nearest tool button with a command or the nearest
    // dialog. A button without a command is passed over and its parents are tried.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *button = qobject_cast<QToolButton *>(w))
            if (const UINT id = CommandIdOf(button->defaultAction()))
                return HID_BASE_COMMAND + id;
        if (auto *dialog = dynamic_cast<CDialog *>(w))
            return HID_BASE_RESOURCE + dialog->GetTemplateId();
    }
    return HID_BASE_RESOURCE + m_resourceId;
}

const AcceleratorDef *CFrameWnd::FindAccelerator(const QKeySequence &pressed) const
{
    // With duplicate keys the first entry in the table wins.
    for (const AcceleratorDef &a : m_accelerators)
        if (a.key == pressed)
            return &a;
    return nullptr;
}

bool CFrameWnd::TakeAccelerator(QObject *watched, QKeyEvent *event)
{
    // The application filter also sees objects that are not widgets, such as native windows. The
    // cast lets their key events pass, to be handled when the key reaches a widget.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || m_accelerators.empty())
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const Qt::Key key = Qt::Key(event->key());
    // The keypad flag is dropped above, so a keypad digit matches the same digit in the table.
    const AcceleratorDef *found = FindAccelerator(QKeySequence(QKeyCombination(modifiers, key)));
    // A symbol typed with Shift (such as "+") names its key with the Shift already in it; a letter does not.
    const bool shiftTypedSymbol = key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde &&
                                  !(key >= Qt::Key_A && key <= Qt::Key_Z) && (modifiers & Qt::ShiftModifier);
    // Ctrl with a shifted "+" arrives as Ctrl+Shift+Plus; dropping Shift finds an entry for
    // Ctrl+Plus. Letters are left out, so Ctrl+Shift+S does not run Ctrl+S. The exact lookup comes
    // first, so an entry that names Shift wins.
    if (!found && shiftTypedSymbol)
        found = FindAccelerator(QKeySequence(QKeyCombination(modifiers & ~Qt::ShiftModifier, key)));
    if (!found)
        return false;
    QWidget *window = widget->window();
    const bool inMenu = qobject_cast<QMenu *>(window) != nullptr;
    // F1 gives help for what is in front: a menu item, a dialog, or the main window.
    if (found->id == ID_HELP && (window == this || inMenu || dynamic_cast<CDialog *>(window))) {
        // Worked out before the menu closes, because closing it fires aboutToHide, which clears
        // m_highlightedId.
        const unsigned long context = inMenu && m_highlightedId ? HID_BASE_COMMAND + m_highlightedId
                                      : dynamic_cast<CDialog *>(window)
                                          ? HID_BASE_RESOURCE + dynamic_cast<CDialog *>(window)->GetTemplateId()
                                          : HelpContextFor(nullptr);
        if (inMenu)
            window->close();
        if (CWinApp *app = AfxGetApp())
            app->WinHelp(context, HELP_CONTEXT);
        return true;
    }
    // Apart from help, table keys work in the frame's own window; dialogs and menus keep theirs.
    if (window != this)
        return false;
    DispatchCommand(found->id);
    return true; // the key is the table's, handled or not
}

bool CFrameWnd::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Escape leaves help mode before the accelerators or the focused control can have it.
        if (m_helpMode && key->key() == Qt::Key_Escape) {
            ExitHelpMode();
            return true;
        }
        if (TakeAccelerator(watched, key))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
        if (m_helpMode) {
            auto *widget = qobject_cast<QWidget *>(watched);
            // Clicks on the menu bar and in popup menus go through, so a menu can still be opened
            // in help mode; the item chosen then gets its topic from DispatchCommand.
            if (widget && widget->window() == this && !qobject_cast<QMenuBar *>(widget)) {
                const unsigned long context = HelpContextFor(widget);
                ExitHelpMode();
                if (CWinApp *app = AfxGetApp())
                    app->WinHelp(context, HELP_CONTEXT);
                // The click is used up, so the control under it does not act.
                return true;
            }
        }
        AfxRequestIdleUpdate();
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        // A toolbar button shows its command's prompt while the mouse is over it.
        if (auto *button = qobject_cast<QToolButton *>(watched);
            button && !m_helpMode && m_toolBar && button->parentWidget() == m_toolBar) {
            const UINT id = CommandIdOf(button->defaultAction());
            if (id)
                SetMessageText(event->type() == QEvent::Enter ? CommandPrompt(id) : AfxLoadString(AFX_IDS_IDLEMESSAGE));
        }
        break;
    // These can change which commands apply, so an idle update is asked for and the event goes on
    // to its target.
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        AfxRequestIdleUpdate();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CFrameWnd::closeEvent(QCloseEvent *event)
{
    CDocument *document = GetActiveDocument();
    // The document can refuse, for which the event is ignored and the frame stays open with help
    // still running.
    if (document && !document->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    event->accept();
    CWinApp *app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        app->QuitHelp();
    // Comes last, after the final use of the frame and application here.
    if (document)
        document->OnCloseDocument();
}

void CFrameWnd::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The event arrives on both gaining and losing activation; isActiveWindow picks the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnQueryNewPalette();
}
