/*
 * Shows the document's reference points in a table and lets the user edit, delete and refit them.
 * The document holds all the state: a command changes its points or its choice of fit, then
 * Changed() rebuilds this window through Refresh() and tells the views. Refresh() reads everything
 * anew, so no copy of the points is kept here. Adding goes through the view, which is armed here
 * and takes the next right click on the picture. The window is modeless and deletes itself once
 * its window is destroyed.
 */
#include "ReferencePointsDlg.h"

#include "PixvalDoc.h"
#include "PixvalView.h"
#include "ReferencePointDlg.h"

#include "core/FrameFit.h"
#include "crt/CrtNumbers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

#include <cmath>

namespace {

// Rows 0 to 2 are the calibration's and are read-only here. An added point in row r is
// m_referencePoints[r - 3], so row 4 is element 1; the code that edits or deletes depends on
// AllReferencePoints() keeping this order.
constexpr int kCalibrationRows = 3;

QWidget *MakePointList(const ControlTemplate &, QWidget *parent)
{
    auto *list = new QTableWidget(0, 5, parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are never typed into; a double click opens the value dialog through EditRow() instead.
    // Selecting whole rows lets SelectedRow() take the row from whichever selected item comes
    // first.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    // Rows as tall as their text, so that a dozen points show at once.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->setHorizontalHeaderLabels({QStringLiteral("Point"), QStringLiteral("Pixel"), QStringLiteral("X"),
                                     QStringLiteral("Y"), QStringLiteral("Residual")});
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return list;
}

QString G(double v) { return QString::fromStdString(crt::FormatG(v)); }

// ThreePoints leaves the switch and shares the final return, which also gives a result for a value
// outside the enumeration. With no default label, a compiler can warn when a new kind lacks a
// case.
const char *FrameName(FrameKind kind)
{
    switch (kind) {
    case FrameKind::ThreePoints:
        break;
    case FrameKind::Affine:
        return "Affine fit";
    case FrameKind::Perspective:
        return "Perspective fit";
    }
    return "Three points";
}

// The names follow the order of the points in AllReferencePoints(); from row 3 on, all rows read
// "Added".
const char *RowName(int row)
{
    switch (row) {
    case 0:
        return "Origin";
    case 1:
        return "X-axis limit";
    case 2:
        return "Y-axis limit";
    default:
        return "Added";
    }
}

} // namespace

// Rounds by scaling: 4.1234 becomes 412.34, then 412, then "4.12". A residual that is infinite or
// NaN has no number to show and gives "none".
QString ResidualText(double pixels)
{
    if (!std::isfinite(pixels))
        return QStringLiteral("none");
    return G(std::round(pixels * 100) / 100);
}

CReferencePointsDlg::CReferencePointsDlg(CPixvalView *view)
    : CDialog(Template(), IDD_REFERENCE_POINTS, view), m_view(view)
{
    // The static's initializer runs once, at the first construction of this dialog, so the list's
    // factory is in place before the window is made and later dialogs do not register it again.
    static const bool registered = [] {
        RegisterControlFactory(QStringLiteral("PIXVALPOINTLIST"), MakePointList);
        return true;
    }();
    (void)registered;
}

const DialogTemplate &CReferencePointsDlg::Template()
{
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.caption = QStringLiteral("Reference Points");
        d.rect = QRect(0, 0, 300, 216);
        d.controls = {
            ControlTemplate(ControlKind::Custom, IDC_REFPOINTS_LIST, {}, QRect(6, 6, 288, 110), 0,
                            QStringLiteral("PixvalPointList")),
            Label({}, QRect(6, 120, 288, 9), SS_LEFT, IDC_REFPOINTS_FRAME),
            Label({}, QRect(6, 130, 288, 9), SS_LEFT, IDC_REFPOINTS_RESIDUALS),
            Label({}, QRect(6, 140, 288, 9), SS_LEFT, IDC_REFPOINTS_WARNING),
            Label({}, QRect(6, 150, 288, 9), SS_LEFT, IDC_REFPOINTS_REASON),
            ControlTemplate(ControlKind::RadioButton, IDC_REFPOINTS_AFFINE, QStringLiteral("A&ffine"),
                            QRect(6, 164, 60, 10)),
            ControlTemplate(ControlKind::RadioButton, IDC_REFPOINTS_PERSPECTIVE, QStringLiteral("&Perspective"),
                            QRect(70, 164, 70, 10)),
            Button(IDC_REFPOINTS_ADD, "&Add", QRect(6, 194, 50, 14)),
            Button(IDC_REFPOINTS_DELETE, "&Delete", QRect(60, 194, 50, 14)),
            Button(IDC_REFPOINTS_RECOMPUTE, "&Recompute Points", QRect(114, 194, 80, 14)),
            Button(IDCANCEL, "Close", QRect(244, 194, 50, 14)),
        };
        return d;
    }();
    return dialog;
}

QTableWidget *CReferencePointsDlg::List() const { return qobject_cast<QTableWidget *>(GetDlgItem(IDC_REFPOINTS_LIST)); }

int CReferencePointsDlg::SelectedRow() const
{
    const QTableWidget *list = List();
    if (!list)
        return -1;
    const QList<QTableWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : items.front()->row();
}

bool CReferencePointsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (QTableWidget *list = List()) {
        // Both connections use this dialog as context, so Qt drops them when it is destroyed. The
        // second keeps the Delete button in step as the user moves the selection.
        connect(list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditRow(row); });
        connect(list, &QTableWidget::itemSelectionChanged, this, [this] { EnableDelete(); });
    }
    Refresh();
    return true;
}

// Also safe to call with no document or before the list exists, when it does nothing. The points
// and the frame are fetched once and handed to the helpers, so the table and the summary describe
// the same state. EnableDelete() comes last because FillList() silences the signal that would
// otherwise call it.
void CReferencePointsDlg::Refresh()
{
    CPixvalDoc *doc = m_view->GetDocument();
    if (!doc || !List())
        return;
    const std::vector<ReferencePoint> points = doc->AllReferencePoints();
    const ChosenFrame chosen = doc->FrameInUse();
    FillList(points, chosen.frame);
    ShowSummary(points, chosen);
    ShowChoice(points);
    EnableDelete();
}

void CReferencePointsDlg::FillList(const std::vector<ReferencePoint> &points, const ReferenceFrame &frame)
{
    QTableWidget *list = List();
    // Read before the selection is cleared below. It is a row number, not a point: after row 4 of
    // 6 is deleted, the point that moved up into row 4 is selected, and when the last row goes
    // nothing is.
    const int selected = SelectedRow();
    // Without this, clearing and restoring the selection would call EnableDelete() while the table
    // is half filled.
    const QSignalBlocker quiet(list);
    list->clearSelection();
    list->setRowCount(int(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ReferencePoint &p = points[i];
        const QStringList cells = {QString::fromLatin1(RowName(int(i))),
                                   G(p.pixel.x) + QStringLiteral(", ") + G(p.pixel.y), G(p.x), G(p.y),
                                   ResidualText(frame.Residual(p))};
        // The table owns its items and deletes the one that setItem() replaces, so refilling leaks
        // nothing.
        for (int c = 0; c < cells.size(); ++c)
            list->setItem(int(i), c, new QTableWidgetItem(cells[c]));
    }
    if (selected >= 0 && selected < list->rowCount())
        list->selectRow(selected);
}

void CReferencePointsDlg::ShowSummary(const std::vector<ReferencePoint> &points, const ChosenFrame &chosen)
{
    const ResidualSummary s = SummarizeResiduals(chosen.frame, points);
    SetDlgItemText(IDC_REFPOINTS_FRAME,
                   QStringLiteral("Frame in use: %1").arg(QLatin1String(FrameName(chosen.frame.Kind()))));
    SetDlgItemText(
        IDC_REFPOINTS_RESIDUALS,
        QStringLiteral("Largest residual %1 px, RMS %2 px").arg(ResidualText(s.largest), ResidualText(s.rms)));
    // The test uses the unrounded residual, so 1.503 shows as "1.5" and still warns, while exactly
    // 1.5 does not. The empty string clears an earlier warning.
    SetDlgItemText(IDC_REFPOINTS_WARNING,
                   s.largest > kResidualWarning
                       ? QStringLiteral("The points do not agree: check them, or use a perspective fit")
                       : QString());
    SetDlgItemText(IDC_REFPOINTS_REASON, QString::fromStdString(FitRefusalText(chosen.refusal)));
}

// Runs a trial perspective fit on the current points, whatever fit is chosen, only to learn
// whether it gives a frame. The document is used unchecked because Refresh(), the caller, has
// already tested it. Any choice other than Perspective shows as Affine.
void CReferencePointsDlg::ShowChoice(const std::vector<ReferencePoint> &points)
{
    const CPixvalDoc *doc = m_view->GetDocument();
    const bool chosen = doc->m_frameChoice == FrameKind::Perspective;
    // Offered once the points fix a perspective frame; kept while chosen, so that the choice shows.
    const bool fits = FitReferenceFrame(FrameKind::Perspective, points, doc->m_calibration.xLog,
                                        doc->m_calibration.yLog, doc->m_pictureSize)
                          .frame.has_value();
    // A chosen perspective stays enabled even when deleting a point leaves too few for it; the
    // reason line then tells why it is not in use.
    if (QWidget *radio = GetDlgItem(IDC_REFPOINTS_PERSPECTIVE))
        radio->setEnabled(fits || chosen);
    CheckDlgButton(IDC_REFPOINTS_AFFINE, !chosen);
    CheckDlgButton(IDC_REFPOINTS_PERSPECTIVE, chosen);
}

void CReferencePointsDlg::EnableDelete()
{
    // No selection gives -1, which fails the same test as the calibration's rows.
    if (QWidget *del = GetDlgItem(IDC_REFPOINTS_DELETE))
        del->setEnabled(SelectedRow() >= kCalibrationRows);
}

void CReferencePointsDlg::EditRow(int row)
{
    CPixvalDoc *doc = m_view->GetDocument();
    // A double click on a calibration row ends here. The upper bound guards the index for callers
    // that pass a row of their own.
    if (!doc || row < kCalibrationRows || row - kCalibrationRows >= int(doc->m_referencePoints.size()))
        return;
    ReferencePoint &p = doc->m_referencePoints[std::size_t(row - kCalibrationRows)];
    CReferencePointDlg dialog(p.x, p.y, this);
    // Cancel leaves the point untouched; the values are copied only after OK.
    if (dialog.DoModal() != IDOK)
        return;
    p.x = dialog.m_x;
    p.y = dialog.m_y;
    Changed();
}

void CReferencePointsDlg::OnControlCommand(UINT id)
{
    switch (id) {
    case IDC_REFPOINTS_ADD:
        // Nothing is added yet, so there is nothing to refresh here: this only arms the view for
        // the next right click.
        m_view->ArmReferencePoint();
        break;
    case IDC_REFPOINTS_DELETE:
        DeleteSelected();
        break;
    case IDC_REFPOINTS_AFFINE:
    case IDC_REFPOINTS_PERSPECTIVE:
        Choose(id);
        break;
    case IDC_REFPOINTS_RECOMPUTE:
        // The one command here that converts the data points again. Editing, deleting or choosing
        // a fit goes through Changed(), which does not ask for it.
        if (CPixvalDoc *doc = m_view->GetDocument())
            doc->RecomputePoints();
        Refresh();
        break;
    default:
        CDialog::OnControlCommand(id);
        break;
    }
}

void CReferencePointsDlg::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Escape is taken, and only while Add is armed. The next one finds nothing armed
    // and goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_view->ReferencePointArmed()) {
        m_view->DisarmReferencePoint();
        event->accept();
        return;
    }
    CDialog::keyPressEvent(event);
}

void CReferencePointsDlg::OnCancel()
{
    // Disarmed before the window goes, so that a later right click does not add a reference point
    // the user has given up on.
    m_view->DisarmReferencePoint();
    DestroyWindow();
}

// Deletion waits for the event loop, since the window may be destroyed from within one of this
// object's own handlers, such as OnCancel().
void CReferencePointsDlg::PostNcDestroy() { deleteLater(); }

void CReferencePointsDlg::DeleteSelected()
{
    CPixvalDoc *doc = m_view->GetDocument();
    // With no selection this is -1 - 3 = -4, which the check below rejects along with the
    // calibration's rows.
    const int row = SelectedRow() - kCalibrationRows;
    if (!doc || row < 0 || row >= int(doc->m_referencePoints.size()))
        return;
    doc->m_referencePoints.erase(doc->m_referencePoints.begin() + row);
    Changed();
}

void CReferencePointsDlg::Choose(UINT radio)
{
    if (CPixvalDoc *doc = m_view->GetDocument()) {
        // The choice is stored in the document and is not a promise that the fit is used:
        // FrameInUse() decides that, and ShowSummary() shows the refusal.
        doc->m_frameChoice = radio == IDC_REFPOINTS_PERSPECTIVE ? FrameKind::Perspective : FrameKind::Affine;
        Changed();
    }
}

// Call after the document has been changed, never before, since both steps read it afresh. The
// null sender means that no view is left out of the update.
void CReferencePointsDlg::Changed()
{
    Refresh();
    if (CPixvalDoc *doc = m_view->GetDocument())
        doc->UpdateAllViews(nullptr, HINT_DATA_CHANGED);
}
