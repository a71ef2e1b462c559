// The points for other programs: Copy All Data's table on the clipboard and Save As's
// comma-separated values beside the data file.

#include "PixvalDoc.h"

#include "Resources.h"

#include "clipboard/Clipboard.h"
#include "core/PointsTable.h"
#include "framework/FileDialog.h"
#include "framework/StringTable.h"

namespace {

// The choices of Save As's type list, counted from 1 as the dialog counts them.
constexpr int kDataFileChoice = 1;
constexpr int kCsvChoice = 2;

} // namespace

void CPixvalDoc::OnEditCopyAllData()
{
    const std::string text = m_points.TableText(TableSeparator::Tab);
    // As Edit Data's Copy: when the clipboard cannot be had, nothing is placed and nothing said.
    if (!OpenClipboard(nullptr))
        return;
    if (EmptyClipboard())
        SetClipboardData(CF_TEXT, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    CloseClipboard();
}

void CPixvalDoc::OnUpdateEditCopyAllData(CCmdUI *pCmdUI) { pCmdUI->Enable(!m_points.Empty()); }

bool CPixvalDoc::PromptSaveAsName(QString &name)
{
    const QString filter = AfxLoadString(AFX_IDS_ALLFILTER) + QStringLiteral("|*.*|") + AfxLoadString(IDS_CSV_FILTER) +
                           QStringLiteral("|*.CSV||");
    CFileDialog dialog(false, QString(), name, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, filter);
    dialog.m_title = AfxLoadString(AFX_IDS_SAVEFILE);
    dialog.m_filterIndex = kDataFileChoice;
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.GetPathName();
    m_chosenFormat = dialog.m_filterIndex == kCsvChoice ? SaveFormat::Csv : SaveFormat::DataFile;
    return true;
}

CPixvalDoc::SaveFormat CPixvalDoc::FormatFor(const QString &path) const
{
    if (m_chosenFormat)
        return *m_chosenFormat;
    return path == m_savedPath ? m_savedFormat : SaveFormat::DataFile;
}

std::string CPixvalDoc::FileText(SaveFormat format) const
{
    return format == SaveFormat::Csv ? m_points.TableText(TableSeparator::Comma) : m_points.DataFileText();
}
