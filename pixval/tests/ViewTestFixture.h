#pragma once
// The view test fixture: a view on a document outside any template, the value dialogs answered
// through the scripted prompts, pictures built in memory.

#include "PixvalDoc.h"
#include "PixvalView.h"
#include "PromptDlg.h"
#include "Resources.h"
#include "ViewTestPictures.h"

#include "framework/Dialog.h"
#include "framework/StringTable.h"
#include "framework/testing/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace viewtest {

inline const QRgb kRed = qRgb(255, 0, 0);
inline const QRgb kBlue = qRgb(0, 0, 255);

// The zoom step of a zoom the view offers.
inline int StepOf(Zoom z)
{
    for (int step = 0; step < kZoomStepCount; ++step)
        if (ZoomAt(step) == z)
            return step;
    ADD_FAILURE() << "no step " << z.num << "/" << z.den;
    return ActualSizeStep();
}

// A pointer move as Qt delivers it: the widget position rounded, the window position exact.
inline void MoveTo(CPixvalView &view, QPointF at)
{
    QMouseEvent event(QEvent::MouseMove, at.toPoint(), at, view.mapToGlobal(at).toPoint(), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

inline void SetField(CDialog &d, UINT id, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(d.GetDlgItem(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}

inline void Press(CDialog &d, UINT id)
{
    QTest::mouseClick(qobject_cast<QAbstractButton *>(d.GetDlgItem(id)), Qt::LeftButton);
}

// Answers a value dialog: checks its caption, types the values into its fields in order, OK.
inline ScriptedPrompts::DialogAction Answer(QString caption, std::vector<std::pair<UINT, QString>> fields)
{
    return [caption, fields](CDialog &d) {
        EXPECT_EQ(d.windowTitle(), caption);
        for (const auto &[id, text] : fields)
            SetField(d, id, text);
        Press(d, IDOK);
    };
}

inline ScriptedPrompts::DialogAction Cancel(QString caption)
{
    return [caption](CDialog &d) {
        EXPECT_EQ(d.windowTitle(), caption);
        Press(d, IDCANCEL);
    };
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPixvalResources();
        m_view = std::make_unique<CPixvalView>();
        m_doc.SetTitle(QStringLiteral("Untitled"));
        m_doc.AddView(m_view.get());
        m_view->resize(320, 240);
        m_view->show();
    }

    void TearDown() override
    {
        m_doc.RemoveView(m_view.get());
        m_view.reset();
        QApplication::processEvents();
    }

    // A white picture of the given size, as opening a file leaves it: prepared, its arrival told
    // to the views, then the framework's first update.
    void LoadPicture(int width, int height)
    {
        m_doc.DeleteContents();
        m_doc.m_picture = ToPackedDib(DibBytes(width, height, 8));
        m_doc.PreparePicture();
        ASSERT_FALSE(m_doc.m_picture.IsEmpty());
        m_doc.UpdateAllViews(nullptr, HINT_PICTURE_ARRIVED);
        m_view->OnInitialUpdate();
    }

    void RightClick(QPoint at) { QTest::mouseClick(m_view.get(), Qt::RightButton, Qt::NoModifier, at); }

    // A click at a position between whole pixels, as Qt delivers it on a screen with a scale
    // factor: the widget position rounded, the position in the window (the view at `inWindow`
    // there) exact.
    void RightClickAt(QPointF at, QPoint inWindow = {})
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton;
            QMouseEvent event(type, at.toPoint(), at + QPointF(inWindow), m_view->mapToGlobal(at).toPoint(),
                              Qt::RightButton, held, Qt::NoModifier);
            QApplication::sendEvent(m_view.get(), &event);
        }
    }

    // Origin (20, 200) = (0, 0), X limit (220, 200) = 10, Y limit (20, 0) = 100.
    void Calibrate(ScriptedPrompts &prompts)
    {
        prompts.QueueDialogAction(Answer(QStringLiteral("Origin X and Y"), {{102, "0"}, {103, "0"}}));
        prompts.QueueDialogAction(Answer(QStringLiteral("X Axis Limit"), {{104, "10"}}));
        prompts.QueueDialogAction(Answer(QStringLiteral("Y Axis Limit"), {{105, "100"}}));
        prompts.QueueDialogAction([](CDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Plot Axes Settings"));
            EXPECT_EQ(qobject_cast<QLineEdit *>(d.GetDlgItem(110))->text(), QStringLiteral("220"));
            Press(d, IDOK);
        });
        RightClick({20, 200});
        RightClick({220, 200});
        RightClick({20, 0});
    }

    std::vector<CPromptDlg *> VisiblePrompts() const
    {
        std::vector<CPromptDlg *> prompts;
        for (CPromptDlg *p : m_view->findChildren<CPromptDlg *>())
            if (p->isVisible())
                prompts.push_back(p);
        return prompts;
    }

    QString PromptText() const { return m_view->Prompt() ? m_view->Prompt()->Prompt() : QString(); }

    QImage Grab() { return m_view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    CPixvalDoc m_doc;
    std::unique_ptr<CPixvalView> m_view;
};

} // namespace viewtest
