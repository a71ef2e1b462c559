/*
 * Shows two value lists as text cells in a grid, lets the user change, delete, clear or copy them,
 * and reads them back on OK. The constructor ties the buttons and the grid's double click to their
 * handlers, and OnInitDialog fills the cells. The handlers then work on the grid alone; the
 * caller's lists change in OnOK, once the whole table has been read. Cells are reached by moving
 * the grid's current cell, so code that walks the table has to set Row and Col again where the
 * position matters.
 */
#include "datatable/EditDataDlg.h"

#include "datatable/ChangeDataDlg.h"
#include "datatable/DataTableIds.h"
#include "datatable/DataTableStrings.h"
#include "datatable/DataTableTemplates.h"

#include "clipboard/Clipboard.h"
#include "core/DataPoints.h"
#include "crt/CrtNumbers.h"
#include "framework/UserPrompts.h"
#include "vbx/Vbx.h"

namespace {

// Six significant digits: 1234567 becomes 1.23457e+006, so further digits are lost on the way
// through a cell.
QString NumberText(double v) { return QString::fromStdString(crt::FormatG(v)); }

// Takes the longest number at the start of the text: " 7.5x" gives 7.5, while "abc" and an empty
// text give 0.
double CellNumber(const QString &text) { return crt::Atof(text.toStdString()); }

} // namespace

// The lists are held by reference and must outlive the dialog.
CEditDataDlg::CEditDataDlg(std::vector<double> &xValues, std::vector<double> &yValues, QWidget *parent)
    : CDialog(EditDataTemplate(), IDD_EDIT_DATA, parent), m_xValues(xValues), m_yValues(yValues)
{
    RegisterCommand(IDC_EDIT_VALUE, [this] { OnEditValue(); });
    RegisterCommand(IDC_DELETE_ROW, [this] { OnDeleteRow(); });
    RegisterCommand(IDC_CLEAR_ALL, [this] { OnClearAll(); });
    RegisterCommand(IDC_COPY, [this] { OnCopy(); });
    RegisterNotify(IDC_DATA, AfxRegisterVBEvent("DBLCLICK"), [this](void *) { OnEditValue(); });
}

void CEditDataDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DATA, m_grid);
}

QString CEditDataDlg::CellText(std::int32_t row, std::int32_t col)
{
    m_grid.SetNumProperty("Row", row);
    m_grid.SetNumProperty("Col", col);
    return m_grid.GetStrProperty("Text");
}

void CEditDataDlg::SetCellText(std::int32_t row, std::int32_t col, const QString &text)
{
    m_grid.SetNumProperty("Row", row);
    m_grid.SetNumProperty("Col", col);
    m_grid.SetStrProperty("Text", text);
}

bool CEditDataDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_grid.IsBound()) {
        AfxMessageBox(QString::fromLatin1(kCannotLoadGrid));
        // Ended once its loop runs: ending it before would leave the loop waiting.
        QMetaObject::invokeMethod(
            this, [this] { EndDialog(IDCANCEL); }, Qt::QueuedConnection);
        return false;
    }
    // The x list sets the count for both columns, so the y list must be at least as long.
    const auto points = static_cast<std::int32_t>(m_xValues.size());
    m_grid.SetNumProperty("Rows", points + 5);
    m_grid.SetNumProperty("Cols", 2);
    // The width less 15 pixels, in twips, is shared equally: 195 pixels at 96 per inch give 2700
    // twips, 1350 for each column.
    const std::int32_t twips = (m_grid.GetNumProperty("Width") - 15) * 1440 / VBXLogPixels(false);
    m_grid.SetNumProperty("ColWidth", twips / 2, 0);
    m_grid.SetNumProperty("ColWidth", twips / 2, 1);
    for (std::int32_t i = 0; i < points; ++i) {
        SetCellText(i, 0, NumberText(m_xValues[static_cast<std::size_t>(i)]));
        SetCellText(i, 1, NumberText(m_yValues[static_cast<std::size_t>(i)]));
    }
    // Filling the cells left the current cell at the last point, so it is put back to the first.
    for (const char *name : {"Row", "Col", "SelStartRow", "SelEndRow", "SelStartCol", "SelEndCol"})
        m_grid.SetNumProperty(name, 0);
    return true;
}

void CEditDataDlg::OnEditValue()
{
    CChangeDataDlg change(this);
    change.m_value = CellNumber(m_grid.GetStrProperty("Text"));
    if (change.DoModal() == IDOK)
        m_grid.SetStrProperty("Text", NumberText(change.m_value));
    GotoDlgCtrl(GetDlgItem(IDOK));
}

// The rows after the selected ones move up over them; as many rows at the end become empty.
void CEditDataDlg::OnDeleteRow()
{
    const std::int32_t first = m_grid.GetNumProperty("SelStartRow");
    const std::int32_t count = m_grid.GetNumProperty("SelEndRow") - first + 1;
    const std::int32_t rows = m_grid.GetNumProperty("Rows");
    // Going from the top down, each source row is read before it is overwritten. With 12 rows and
    // 2 to 4 selected, row 5 goes to 2 and row 11 to 8, and rows 9 to 11 become empty.
    for (std::int32_t d = first; d < rows; ++d) {
        const std::int32_t source = d + count;
        QString x, y;
        if (source < rows) {
            x = CellText(source, 0);
            y = CellText(source, 1);
        }
        SetCellText(d, 0, x);
        SetCellText(d, 1, y);
    }
    m_grid.SetNumProperty("Row", first);
    m_grid.SetNumProperty("Col", 0);
}

void CEditDataDlg::OnClearAll()
{
    if (AfxMessageBox(IDS_CONFIRM_CLEAR_ALL, MB_YESNO) != IDYES)
        return;
    // The number of rows stays, and the caller's lists keep their points until OK.
    const std::int32_t rows = m_grid.GetNumProperty("Rows");
    for (std::int32_t r = 0; r < rows; ++r) {
        SetCellText(r, 0, QString());
        SetCellText(r, 1, QString());
    }
    m_grid.SetNumProperty("Row", 0);
    m_grid.SetNumProperty("Col", 0);
}

std::string CEditDataDlg::SelectionText()
{
    // CellText moves the current cell, so its place is saved here and put back after the loop.
    const std::int32_t row = m_grid.GetNumProperty("Row");
    const std::int32_t col = m_grid.GetNumProperty("Col");
    const std::int32_t top = m_grid.GetNumProperty("SelStartRow");
    const std::int32_t bottom = m_grid.GetNumProperty("SelEndRow");
    const std::int32_t left = m_grid.GetNumProperty("SelStartCol");
    const std::int32_t right = m_grid.GetNumProperty("SelEndCol");
    std::string text;
    for (std::int32_t r = top; r <= bottom; ++r) {
        for (std::int32_t c = left; c <= right; ++c) {
            text += CellText(r, c).toStdString();
            text += c == right ? "\r\n" : "   ";
        }
    }
    m_grid.SetNumProperty("Row", row);
    m_grid.SetNumProperty("Col", col);
    return text;
}

// Plain text on the clipboard; when the clipboard cannot be had, nothing is placed and nothing
// is said.
void CEditDataDlg::OnCopy()
{
    // Built before the clipboard is opened, since other programs cannot open it until it is closed
    // again.
    const std::string text = SelectionText();
    if (!OpenClipboard(this))
        return;
    if (EmptyClipboard())
        SetClipboardData(CF_TEXT, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    CloseClipboard();
}

// Rows with an empty first column are dropped; every value goes through its cell text.
void CEditDataDlg::OnOK()
{
    std::vector<double> xs;
    std::vector<double> ys;
    const std::int32_t rows = m_grid.GetNumProperty("Rows");
    for (std::int32_t r = 0; r < rows; ++r) {
        const QString x = CellText(r, 0);
        if (x.isEmpty())
            continue;
        xs.push_back(CellNumber(x));
        // Row still stands at r after CellText, so only the column has to change.
        m_grid.SetNumProperty("Col", 1);
        ys.push_back(CellNumber(m_grid.GetStrProperty("Text")));
    }
    // The document holds at most 32,767 points; the empty rows after a full table cannot add
    // more. The dialog stays open with the table as it is.
    if (xs.size() > kMaxDataPoints) {
        AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC);
        return;
    }
    // Nothing was written to the lists before this point, so a refusal above leaves them whole.
    // Each kept row gave one value to both, so they end up equally long.
    m_xValues = std::move(xs);
    m_yValues = std::move(ys);
    EndDialog(IDOK);
}
