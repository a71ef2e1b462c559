/*
 * Leaves the making of a new document to the base class.
 */
#include "InstallDoc.h"

bool CInstallDoc::OnNewDocument() { return CDocument::OnNewDocument(); }
