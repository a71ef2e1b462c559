#pragma once

// The digitizer's document with one view shown at a size, the program's resources registered
// and every question answered by script: what the benchmarks of opening and painting measure.
// With a picture, the document holds it before the view's first update.

#include "pixval/PixvalDoc.h"
#include "pixval/PixvalView.h"
#include "pixval/Resources.h"

#include "framework/testing/ScriptedPrompts.h"

#include <QApplication>
#include <QSize>

#include <memory>
#include <optional>
#include <utility>

template <class View = CPixvalView>
struct ShownDocument {
    ScriptedPrompts prompts;
    CPixvalDoc doc;
    std::unique_ptr<View> view;

    explicit ShownDocument(QSize size, std::optional<PackedDib> picture = std::nullopt)
    {
        RegisterPixvalResources();
        if (picture) {
            doc.m_picture = std::move(*picture);
            doc.PreparePicture();
        }
        view = std::make_unique<View>();
        doc.AddView(view.get());
        view->resize(size);
        view->show();
        if (picture)
            view->OnInitialUpdate();
        QApplication::processEvents();
    }
};
