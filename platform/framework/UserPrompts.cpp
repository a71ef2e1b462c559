/*
 * Puts questions to the user through a replaceable object: Current gives the installed
 * UserPrompts, or a built-in Qt version when there is none. The AfxMessageBox functions hand the
 * text to the application object if one exists, else send a request to the current prompts, and
 * return the id of the button pressed. The Qt file dialog is fed with filters that ParseFileFilter
 * can produce, and reports the chosen type as a number counted from 1. The Qt prompts block until
 * the user answers.
 */
#include "framework/UserPrompts.h"

#include "framework/Dialog.h"
#include "framework/StringTable.h"
#include "framework/WinApp.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QLabel>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStyle>

#include <algorithm>

namespace {

class QtPrompts final : public UserPrompts {
public:
    int MessageBox(const MessageBoxRequest &request) override;
    std::optional<FileDialogAnswer> FileDialog(const FileDialogRequest &request) override;
    std::optional<PageChoice> PageDialog(const PageChoiceRequest &request) override;
};

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int result;
};

// The order of the entries matters, since MessageBox uses the position to find the default button.
// A type that matches no case gets a single OK.
std::vector<ButtonSpec> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

// A box at least as wide as its caption, so the window manager need not cut the caption short.
void KeepCaptionVisible(QMessageBox &box)
{
    // Relies on QMessageBox arranging itself in a grid; with another layout the box keeps its own
    // width.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int titleButtons = 3 * box.style()->pixelMetric(QStyle::PM_TitleBarButtonSize);
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + titleButtons + 48;
    // A spacer without height, in a new last row across all columns, widens the box and leaves its
    // content where it is.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int QtPrompts::MessageBox(const MessageBoxRequest &request)
{
    QWidget *owner = request.owner ? request.owner : QApplication::activeWindow();
    QMessageBox box(IconOf(request.type), request.caption, request.text, QMessageBox::NoButton, owner);
    AfxApplyDialogColors(&box);
    const auto buttons = ButtonsOf(request.type);
    QMessageBox::StandardButtons all;
    for (const auto &b : buttons)
        all |= b.button;
    // Creates the push buttons, so that box.button() below finds one for each entry.
    box.setStandardButtons(all);
    // Plain buttons, as the system's boxes have them; the style may otherwise give them icons.
    for (const auto &b : buttons)
        box.button(b.button)->setIcon(QIcon());
    KeepCaptionVisible(box);
    // The default button's number sits in bits 8 to 11: MB_DEFBUTTON2 is 0x100, which gives index
    // 1, so an MB_YESNO box starts on No. An index past the last button leaves the choice to Qt.
    const std::size_t defIndex = (request.type & MB_DEFMASK) >> 8;
    if (defIndex < buttons.size())
        box.setDefaultButton(buttons[defIndex].button);
    // Escape answers Cancel where there is one, as the system's boxes do; an OK-only box closes with OK.
    for (const auto &b : buttons)
        if (b.result == IDCANCEL || buttons.size() == 1)
            box.setEscapeButton(b.button);
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const auto &b : buttons)
        if (b.button == pressed)
            return b.result;
    // Reached when the result matches no listed button. A lone OK still counts as OK; other boxes
    // report IDCANCEL, even those that show no Cancel button.
    return buttons.size() == 1 ? IDOK : IDCANCEL;
}

// Writes each filter as a description with its patterns in brackets, joined by ";;": "Text" with
// "*.txt" and "*.log" becomes "Text (*.txt *.log)". Filters keep their order, because FileDialog
// uses the index in the combo box as the index in the request.
QString QtFilterText(const std::vector<FileFilter> &filters)
{
    QStringList parts;
    for (const auto &f : filters) {
        // "*.*" takes every name where the patterns come from, also one without a dot.
        QStringList patterns = f.patterns;
        patterns.replaceInStrings(QRegularExpression(QStringLiteral("^\\*\\.\\*$")), QStringLiteral("*"));
        parts << QStringLiteral("%1 (%2)").arg(f.description.trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral(";;"));
}

std::optional<FileDialogAnswer> QtPrompts::FileDialog(const FileDialogRequest &request)
{
    QWidget *owner = request.owner ? request.owner : QApplication::activeWindow();
    QFileDialog dialog(owner, request.title);
    AfxApplyDialogColors(&dialog);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // ExistingFile refuses a typed name that does not exist; saving, or opening without the flag,
    // accepts a new name.
    dialog.setFileMode(request.open && (request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                           : QFileDialog::AnyFile);
    // Replacing is confirmed by the framework through the seam.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Needed for the search for "fileTypeCombo" below: only Qt's own dialog has that combo box as
    // a child widget.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The choices show their descriptions as the program wrote them.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    // Names match their patterns whatever their case, as on the system the patterns come from.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (!request.filters.empty())
        dialog.setNameFilter(QtFilterText(request.filters));
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    if (!request.initialPath.isEmpty())
        dialog.selectFile(request.initialPath);
    // The list of types is the dialog's own combo box (never a native dialog here); which one was
    // chosen is its index.
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    const int count = int(request.filters.size());
    // With a different number of entries an index could point to the wrong filter, so the combo
    // box is then ignored and the answer reports type 1.
    if (types && types->count() != count)
        types = nullptr;
    if (types && !request.open) {
        // Qt puts a chosen type's extension in place of the typed one; a name typed without one
        // gets it from the default suffix.
        QObject::connect(types, &QComboBox::activated, &dialog, [&dialog, &request](int index) {
            const QString ext = index >= 0 && index < int(request.filters.size())
                                    ? FilterExtension(request.filters[std::size_t(index)])
                                    : QString();
            // A type with the single pattern "*.txt" sets "txt"; one with several patterns or a
            // wildcard extension goes back to the requested default, so the suffix of an earlier
            // choice does not linger.
            dialog.setDefaultSuffix(ext.isEmpty() ? request.defaultExt : ext);
        });
    }
    // The request counts from 1, so 3 selects entry 2. The first type is already selected and
    // needs no step, and a number out of range leaves it so.
    if (types && request.filterIndex > 1 && request.filterIndex <= count) {
        types->setCurrentIndex(request.filterIndex - 1);
        // Changing the index in code does not emit this signal, yet the dialog's file list and the
        // suffix handler above depend on it. The handler must therefore be connected before this
        // point.
        emit types->activated(request.filterIndex - 1); // as the user's choice
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // An empty combo box has index -1, which gives 0 here and is raised to 1 below.
    const int chosen = types ? types->currentIndex() + 1 : 1;
    return FileDialogAnswer{dialog.selectedFiles().front(), std::max(1, chosen)};
}

std::optional<PageChoice> QtPrompts::PageDialog(const PageChoiceRequest &request)
{
    QWidget *owner = request.owner ? request.owner : QApplication::activeWindow();
    QDialog dialog(owner);
    dialog.setWindowTitle(request.caption);
    AfxApplyDialogColors(&dialog);
    auto *layout = new QFormLayout(&dialog);
    layout->addRow(new QLabel(QStringLiteral("%1 has %2 pages.").arg(request.fileName).arg(request.pageCount)));
    auto *page = new QSpinBox(&dialog);
    page->setObjectName(QStringLiteral("page"));
    page->setRange(1, request.pageCount);
    page->setValue(request.page);
    auto *dpi = new QSpinBox(&dialog);
    dpi->setObjectName(QStringLiteral("dpi"));
    // The range must be set before the value: a new spin box stops at 99, so a resolution of 300
    // set first would be cut to 99. A value outside the given range is moved to its nearest end.
    dpi->setRange(request.minDpi, request.maxDpi);
    dpi->setValue(request.dpi);
    layout->addRow(QStringLiteral("&Page (1 to %1):").arg(request.pageCount), page);
    layout->addRow(QStringLiteral("&Resolution (dots per inch):"), dpi);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    for (QAbstractButton *button : buttons->buttons())
        button->setIcon(QIcon()); // plain buttons, as the message boxes have them
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    // Selects the number so that typing in the box replaces it.
    page->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PageChoice{page->value(), dpi->value()};
}

// Returns a reference to the pointer itself, so that Install can assign through it. The object is
// not owned here: whoever installs one must keep it alive until it is replaced.
UserPrompts *&Installed()
{
    static UserPrompts *installed = nullptr;
    return installed;
}

} // namespace

void UserPrompts::ModalDialogStarted(CDialog &dialog) { (void)dialog; }

UserPrompts &UserPrompts::Current()
{
    static QtPrompts qt;
    // Looked up at each call, so an installed object takes effect from the next prompt on.
    return Installed() ? *Installed() : qt;
}

// The returned pointer lets a caller put the former prompts back later. Null stands for the Qt
// prompts in both directions.
UserPrompts *UserPrompts::Install(UserPrompts *prompts)
{
    UserPrompts *previous = Installed();
    Installed() = prompts;
    return previous;
}

// "Text|*.txt;*.log|All|*.*||" splits into six fields: the pairs at 0 and 2 become filters, and
// the empty pair at 4 ends the loop. A last field without a partner is ignored. A description
// without patterns is still kept, so later filters hold their numbers.
std::vector<FileFilter> ParseFileFilter(const QString &filterText)
{
    std::vector<FileFilter> filters;
    const QStringList fields = filterText.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].isEmpty() && fields[i + 1].isEmpty())
            break; // the "||" that ends the list
        FileFilter filter;
        filter.description = fields[i];
        for (const QString &p : fields[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty())
                filter.patterns << pattern;
        }
        filters.push_back(filter);
    }
    return filters;
}

int AfxPromptMessageBox(QWidget *owner, const QString &text, const QString &caption, UINT type)
{
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.type = type;
    return UserPrompts::Current().MessageBox(request);
}

int AfxMessageBox(const QString &text, UINT type, UINT helpId)
{
    // Without an application object the request carries no owner, and the Qt prompt then falls
    // back to the active window.
    if (CWinApp *app = AfxGetApp())
        return app->DoMessageBox(text, type, helpId);
    return AfxPromptMessageBox(nullptr, text, CStringTable::Load(AFX_IDS_APP_TITLE), AfxDefaultMessageBoxIcon(type));
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    // A help id of -1 means that none was given, so the prompt's own id takes its place.
    return AfxMessageBox(CStringTable::Load(promptId), type, helpId == UINT(-1) ? promptId : helpId);
}

// Gives an extension only where the filter settles on one: "*.txt" gives "txt" and "*.tar.gz"
// gives "tar.gz", while "*.*", "*.tx?" or a list of two patterns gives an empty string, which
// FileDialog takes as a sign to use the requested default.
QString FilterExtension(const FileFilter &filter)
{
    if (filter.patterns.size() != 1)
        return {};
    const QString &pattern = filter.patterns.front();
    if (!pattern.startsWith(QStringLiteral("*.")))
        return {};
    const QString ext = pattern.mid(2);
    if (ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')))
        return {};
    return ext;
}
