// Memory running out where an adding run allocates, in its worker or in the
// slice that takes its items into the list: the run reaches its end, the
// window stays usable, and the user is told once, in a box.
#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/runtime/Guarded.h"
#include "platform/runtime/WorkerThread.h"
#include "platform/runtime/YieldPoint.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"
#include "texts/Localisation.h"
#include "util/FailureNotice.h"
#include "util/Fncts.h"

#include <gtest/gtest.h>
#include <new>

using namespace platform;
using testsupport::PumpUntil;

namespace {

class RunFailure : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The program's own hook, as its start-up installs it.
        testHook_ = SetFailureHook(failurenotice::Report);
    }
    void TearDown() override {
        SetYieldProbeForTests({});
        SetFailureHook(std::move(testHook_));
        MainWindowFixture::TearDown();
    }

private:
    FailureHook testHook_;
};

TEST_F(RunFailure, MemoryRunningOutEndsTheAddingRunWithOneBox) {
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i)
        tree.file(QString("lot/f%1.txt").arg(i, 5, 10, QChar('0')));
    w->CheckBoxContDoss()->SetValue(true); // the folder's files get rows
    for (const bool inWorker : {true, false}) {
        SCOPED_TRACE(inWorker ? "in the worker" : "in the list's slice");
        w->PushButtDelList()->Press();
        responder.shown.clear();
        int turns = 0, thrown = 0;
        SetYieldProbeForTests([&] {
            // Past the run's first steps, once, where the case says.
            if (bool(WorkerThread::Current()) != inWorker || !app.TraitEnCours || ++turns < 200 || thrown)
                return;
            ++thrown;
            throw std::bad_alloc();
        });
        w->ActButtAddDoss(FileItem::FromPath(tree.abs("lot")));
        ASSERT_TRUE(
            PumpUntil([&] { return !app.TraitEnCours && idle() && !responder.shown.isEmpty(); }, 20000))
            << "thrown " << thrown << ", turns " << turns << ", running " << app.TraitEnCours << ", idle "
            << idle() << ", boxes " << responder.shown.size() << ", rows " << list->RowCount();
        SetYieldProbeForTests({});
        testsupport::PumpFor(200);
        EXPECT_EQ(thrown, 1);
        ASSERT_EQ(responder.shown.size(), 1);
        EXPECT_EQ(responder.shown[0].message, Localisation::Txt_RunFailed());
        EXPECT_EQ(responder.shown[0].explanation, QString::fromUtf8("Mémoire insuffisante."));
        EXPECT_LT(list->RowCount(), kFiles);
        EXPECT_TRUE(w->PushButtAddDoss()->Enabled());
        EXPECT_TRUE(Fncts::DrapMenu);
    }
}

TEST_F(RunFailure, TheBoxWaitsForTheProgramsBoxThatIsUp) {
    responder.shown.clear();
    Fncts::DrapDiagBox = true; // one of the program's boxes is up
    failurenotice::Report("Test", QStringLiteral("what failed"));
    failurenotice::Report("Test", QStringLiteral("and again"));
    testsupport::PumpFor(700);
    EXPECT_TRUE(responder.shown.isEmpty()) << "a box over another";
    Fncts::DrapDiagBox = false;
    ASSERT_TRUE(PumpUntil([&] { return !responder.shown.isEmpty(); }, 5000));
    testsupport::PumpFor(200);
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].explanation, QStringLiteral("what failed"));
}

} // namespace
