#pragma once
// The window on a scripted line: document, view and frame as the program builds them.
#include "app/main_frame.h"

#include <QApplication>
#include <QMenu>

#include "tests/support/fakes.h"

namespace vesk::test {

class FrameTest : public ::testing::Test, protected ScriptedLine {
protected:
    CVeskDoc doc;
    CVeskView* view = new CVeskView(run, *history, link, clock);
    std::unique_ptr<CMainFrame> frame = std::make_unique<CMainFrame>(doc, view);

    void SetUp() override
    {
        view->setTimer = [] { return true; };
        view->messageBox = [](const QString&, const QString&, const QString&) {};
        // Held lines are discarded without a modal question, unless a test
        // answers otherwise.
        view->askHeldLines = [](const QString&, std::size_t) { return HeldLinesChoice::Discard; };
        view->chooseHeldLinesFile = [] { return QString(); };
        // A later Start on the same log finds the first run's record beside
        // it; tests about other things replace it without a modal question.
        view->askReplace = [](const QString&) { return true; };
        frame->show();
        QApplication::setActiveWindow(frame.get()); // accelerators need an active window
    }
    QMenu* MenuOf(int id) const { return qobject_cast<QMenu*>(frame->Action(id)->parent()); }
    QAction* Updated(int id) const
    {
        frame->UpdateMenu(MenuOf(id));
        return frame->Action(id);
    }
};

} // namespace vesk::test
