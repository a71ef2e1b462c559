/*
 * Turns the window's fields into search options, runs the search over the document's picture and
 * gives the view the points found. Setting changes, whether typed, clicked or a new colour, meet
 * in Refresh, which reads the fields, searches, writes the count line and replaces the preview. OK
 * is stricter: ReadFields must accept every field before the points are appended. Closing goes
 * through DestroyWindow, and PostNcDestroy then tells the view and frees the object.
 */
#include "FindPointsDlg.h"

#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"

#include "framework/StringTable.h"
#include "framework/UserPrompts.h"

#include <QColor>
#include <QWidget>

#include <cmath>

namespace {

ControlTemplate Radio(UINT id, const QString &text, QRect units)
{
    return ControlTemplate(ControlKind::RadioButton, id, text, units, WS_TABSTOP);
}

QString Number(double v) { return QString::number(v, 'g', 6); }

// Gives nothing when the text does not parse, so a caller can tell a bad field from a typed 0.
std::optional<double> FieldNumber(const CDialog &d, UINT id)
{
    return DdxParseNumber(d.GetDlgItemText(id).toStdString());
}

} // namespace

CFindPointsDlg::CFindPointsDlg(CPixvalView *view) : CDialog(Template(), IDD_FIND_POINTS, view), m_pView(view)
{
    // Without a view or document the options keep their own defaults.
    const CPixvalDoc *doc = view ? view->GetDocument() : nullptr;
    if (doc) {
        m_options.xStep = DefaultXStep(doc->m_calibration);
        // Starts with a colour likely to stand out: a background of exactly 0 (black) gives white,
        // 0xFFFFFF, and any other gives black.
        m_options.color = EstimateBackground(doc->m_picture) == 0 ? 0xFFFFFF : 0;
    }
}

const DialogTemplate &CFindPointsDlg::Template()
{
    // Built on the first call and shared by later ones.
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.caption = QStringLiteral("Find Points");
        d.rect = QRect(0, 0, 200, 150);
        d.controls = {
            Label(QStringLiteral("Colour:"), QRect(8, 9, 40, 8)),
            Label(QString(), QRect(50, 6, 30, 14), SS_LEFT, IDC_FIND_SWATCH),
            Button(IDC_FIND_PICK, QStringLiteral("&Pick"), QRect(88, 6, 44, 14)),
            Label(QStringLiteral("&Tolerance (0-100):"), QRect(8, 28, 80, 8)),
            Edit(IDC_FIND_TOLERANCE, QRect(88, 26, 30, 12)),
            Radio(IDC_FIND_MARKERS, QStringLiteral("&Markers, pixels across:"), QRect(8, 46, 100, 10)),
            Edit(IDC_FIND_MIN_SIZE, QRect(110, 45, 24, 12)),
            Label(QStringLiteral("to"), QRect(138, 47, 10, 8)),
            Edit(IDC_FIND_MAX_SIZE, QRect(150, 45, 24, 12)),
            Radio(IDC_FIND_CURVE, QStringLiteral("&Curve, X step:"), QRect(8, 64, 100, 10)),
            Edit(IDC_FIND_STEP, QRect(110, 63, 40, 12)),
            Label(QString(), QRect(154, 65, 40, 8), SS_LEFT, IDC_FIND_STEP_UNIT),
            Button(IDC_FIND_WHOLE, QStringLiteral("&Whole picture (else inside the frame)"), QRect(8, 84, 184, 10),
                   ControlKind::CheckBox),
            Label(QString(), QRect(8, 104, 184, 8), SS_LEFT, IDC_FIND_COUNT),
            Button(IDOK, QStringLiteral("OK"), QRect(84, 128, 50, 14), ControlKind::DefPushButton),
            Button(IDCANCEL, QStringLiteral("Cancel"), QRect(142, 128, 50, 14)),
        };
        return d;
    }();
    return dialog;
}

bool CFindPointsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The fields and the mode button must be filled before Refresh, which reads them back into the
    // options. Number keeps six significant digits, so a step of 0.12345678 is shown, and then
    // searched with, as 0.123457.
    SetDlgItemText(IDC_FIND_TOLERANCE, Number(m_options.tolerance));
    SetDlgItemText(IDC_FIND_MIN_SIZE, QString::number(m_options.minSize));
    SetDlgItemText(IDC_FIND_MAX_SIZE, QString::number(m_options.maxSize));
    SetDlgItemText(IDC_FIND_STEP, Number(m_options.xStep));
    // On a log axis the steps are even on the axis: a step is a share of a decade.
    const CPixvalDoc *doc = m_pView ? m_pView->GetDocument() : nullptr;
    SetDlgItemText(IDC_FIND_STEP_UNIT, doc && doc->m_calibration.xLog ? QStringLiteral("decades") : QString());
    CheckDlgButton(IDC_FIND_MARKERS, 1);
    ShowSwatch();
    Refresh();
    return true;
}

void CFindPointsDlg::SetColor(std::uint32_t rgb)
{
    // Drops the alpha byte: 0xFF3366CC is kept as 0x3366CC.
    m_options.color = rgb & 0xFFFFFFu;
    ShowSwatch();
    Refresh();
}

void CFindPointsDlg::ShowSwatch()
{
    if (QWidget *swatch = GetDlgItem(IDC_FIND_SWATCH))
        swatch->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid black;").arg(QColor(QRgb(m_options.color)).name()));
}

UINT CFindPointsDlg::ReadFields()
{
    // Control ids here are not 0, so 0 is free to mean that all fields fit; fail keeps the first
    // bad id and ignores later ones.
    UINT bad = 0;
    auto fail = [&bad](UINT id) {
        if (!bad)
            bad = id;
    };
    if (const auto t = FieldNumber(*this, IDC_FIND_TOLERANCE); t && *t >= 0 && *t <= 100)
        m_options.tolerance = *t;
    else
        fail(IDC_FIND_TOLERANCE);
    const auto least = DdxParseShort(GetDlgItemText(IDC_FIND_MIN_SIZE).toStdString());
    const auto most = DdxParseShort(GetDlgItemText(IDC_FIND_MAX_SIZE).toStdString());
    if (least && *least > 0)
        m_options.minSize = *least;
    else
        fail(IDC_FIND_MIN_SIZE);
    // Compared with the least size as typed: 5 to 3 fails here, 5 to 5 passes. If the least size
    // is no number, this one need only be positive.
    if (most && *most > 0 && (!least || *most >= *least))
        m_options.maxSize = *most;
    else
        fail(IDC_FIND_MAX_SIZE);
    // Checked in both modes, so OK needs a positive step even while Markers is chosen.
    if (const auto s = FieldNumber(*this, IDC_FIND_STEP); s && *s > 0)
        m_options.xStep = *s;
    else
        fail(IDC_FIND_STEP);
    m_options.mode = IsDlgButtonChecked(IDC_FIND_CURVE) ? FindMode::Curve : FindMode::Markers;
    m_options.wholePicture = IsDlgButtonChecked(IDC_FIND_WHOLE) != 0;
    return bad;
}

void CFindPointsDlg::Refresh()
{
    // The bad field's id is ignored on purpose: a half-typed number leaves the last good value in
    // force and the search runs with that.
    ReadFields();
    const CPixvalDoc *doc = m_pView ? m_pView->GetDocument() : nullptr;
    // Emptied before the search, so that without a document no points of an earlier search remain.
    m_points.clear();
    m_status = FindPointsStatus::NoPicture;
    if (doc) {
        FindPointsResult found = FindPoints(doc->m_picture, doc->m_calibration, m_options);
        m_status = found.status;
        m_points = std::move(found.points);
    }
    QString count;
    switch (m_status) {
    case FindPointsStatus::Ok:
        count = m_points.size() == 1 ? QStringLiteral("1 point found")
                                     : QStringLiteral("%1 points found").arg(m_points.size());
        break;
    case FindPointsStatus::UnreadablePicture:
        count = AfxLoadString(IDS_FIND_POINTS_UNREADABLE);
        break;
    case FindPointsStatus::BadStep:
        count = QStringLiteral("The X step gives too many steps.");
        break;
    default:
        count = QStringLiteral("No points: the picture is not calibrated.");
        break;
    }
    SetDlgItemText(IDC_FIND_COUNT, count);
    if (m_pView)
        m_pView->SetFindPreview(m_points);
}

void CFindPointsDlg::OnControlCommand(UINT id)
{
    switch (id) {
    case IDC_FIND_PICK:
        // Only arms the pick; the options and the preview stay as they are until SetColor brings
        // the colour.
        if (m_pView)
            m_pView->ArmColorPick();
        return;
    case IDC_FIND_MARKERS:
    case IDC_FIND_CURVE:
    case IDC_FIND_WHOLE:
        Refresh();
        return;
    default:
        CDialog::OnControlCommand(id);
    }
}

void CFindPointsDlg::OnControlNotify(UINT id, UINT code)
{
    CDialog::OnControlNotify(id, code);
    // Text changes made while the dialog exchanges its data are passed over; other edits search
    // again at once.
    if (code == EN_CHANGE && !IsExchangingData())
        Refresh();
}

void CFindPointsDlg::OnOK()
{
    // The message is followed by a move to the first bad field, and the window stays open.
    if (const UINT bad = ReadFields()) {
        AfxMessageBox(AfxLoadString(IDS_FIND_POINTS_BAD_FIELD), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(bad));
        return;
    }
    // Searches once more, so the points appended belong to the values just checked. The window
    // closes only if the view reports that it took them.
    Refresh();
    if (m_pView && m_pView->AppendFoundPoints(m_points))
        DestroyWindow();
}

void CFindPointsDlg::OnCancel() { DestroyWindow(); }

void CFindPointsDlg::PostNcDestroy()
{
    // The view is told while this object still exists. deleteLater leaves the deletion to the
    // event loop, because OnOK or OnCancel may still be running on this object further up the
    // stack.
    if (m_pView)
        m_pView->FindPointsClosed();
    deleteLater();
}
