#pragma once
// The installer's document: it holds nothing.
#include "framework/Document.h"

class CInstallDoc : public CDocument {
public:
    bool OnNewDocument() override;
};
