// The main window by the keyboard alone, as real key presses give it: the
// segment buttons that open a tool window reached by Tab and pressed by
// Space or by their accessibility action, and the select-all of the list.
#include "mainwindow/WinMain.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/TabOrder.h"
#include "platform/controls/TextEntryField.h"
#include "platform/files/FileItem.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"
#include "windows/datepicker/WinCalend.h"
#include "windows/extensions/WinExt.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::PumpUntil;

namespace {

class Keyboard : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        w->BringToFront();
        ASSERT_TRUE(PumpUntil([this] { return w->Widget()->isActiveWindow(); }, 2000));
    }

    // Gives the control the focus, the window active again after a tool
    // window closed.
    bool focusOn(Control* c) const {
        w->BringToFront();
        c->SetFocus();
        return PumpUntil([&] { return w->Widget()->isActiveWindow() && c->HasFocus(); }, 2000);
    }

    // The controls Tab stops at, in order: those that take the focus by Tab,
    // shown and enabled.
    std::vector<Control*> tabStops() const {
        std::vector<Control*> out;
        for (Control* c : TabSequence(w)) {
            QWidget* widget = c->Widget();
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(w->Widget()) &&
                widget->isEnabled())
                out.push_back(c);
        }
        return out;
    }

    // The control that has the focus, for messages.
    std::string focused() const {
        for (QWidget* at = QApplication::focusWidget(); at; at = at->parentWidget())
            for (int i = 0; i < w->ControlCount(); ++i)
                if (Control* c = w->ControlAt(i); c->Widget() == at)
                    return QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()).toStdString();
        return "none";
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, key, modifiers);
    }
};

// Once the tool window the segment opens is up, closes it as the user does;
// counts the times it came up.
template <class W> struct Closer {
    int shown = 0;
    QTimer poll;
    explicit Closer(std::function<void(W&)> close) {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this, close] {
            W* t = platform::ExistingInstance<W>();
            if (!t || !t->Visible() || !QApplication::activeModalWidget()) return;
            ++shown;
            close(*t);
        });
        poll.start();
    }
};

} // namespace

// "☰" and "⧲" stand in the Tab order where the design puts them among their
// neighbours; Space on them opens their window.
TEST_F(Keyboard, TabReachesTheSegmentButtonsBetweenTheirNeighboursAndSpacePressesThem) {
    const std::vector<Control*> stops = tabStops();
    for (SegmentBar* bar : {w->SegButtListExt(), w->SegButtCalend()}) {
        SCOPED_TRACE(bar->Name().toStdString());
        const auto at = std::find(stops.begin(), stops.end(), bar);
        ASSERT_NE(at, stops.end());
        ASSERT_NE(at, stops.begin());
        ASSERT_NE(at + 1, stops.end());
        Control* before = *(at - 1);
        Control* after = *(at + 1);
        ASSERT_TRUE(focusOn(before));
        press(Qt::Key_Tab);
        EXPECT_TRUE(bar->HasFocus()) << "from " << before->Name().toStdString() << " to " << focused();
        const QByteArray dir = qgetenv("REBAPTOR_SHOTS");
        if (!dir.isEmpty()) {
            EXPECT_TRUE(bar->Parent()->Widget()->grab().save(QString::fromLocal8Bit(dir) + "/" + bar->Name() +
                                                             "-focused.png"));
        }
        press(Qt::Key_Tab);
        EXPECT_TRUE(after->HasFocus()) << after->Name().toStdString() << ", not " << focused();
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(bar->HasFocus()) << focused();
    }

    // Space on each, its window closed as soon as it is up.
    Closer<WinExt> table([](WinExt& t) { t.PushButtAnnuler()->Press(); });
    ASSERT_TRUE(focusOn(w->SegButtListExt()));
    press(Qt::Key_Space);
    EXPECT_EQ(table.shown, 1);
    EXPECT_FALSE(w->SegButtListExt()->SegmentSelectedAt(0));

    Closer<WinCalend> picker([](WinCalend& p) { p.PushBtnAnnul()->Press(); });
    ASSERT_TRUE(focusOn(w->SegButtCalend()));
    press(Qt::Key_Space);
    EXPECT_EQ(picker.shown, 1);
    EXPECT_FALSE(w->SegButtCalend()->SegmentSelectedAt(0));
    // A click leaves the focus where the user was.
    ASSERT_TRUE(focusOn(w->EditFieldPrefix()));
    QWidget* button = w->SegButtCalend()->Widget()->focusProxy();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(picker.shown, 2);
    EXPECT_EQ(w->Widget()->focusWidget(), w->EditFieldPrefix()->Widget()) << focused();
}

// An assistive technology presses the buttons through the action their
// accessible object offers, press or toggle.
TEST_F(Keyboard, TheSegmentButtonsAnswerTheirAccessibilityActions) {
    Closer<WinCalend> picker([](WinCalend& p) { p.PushBtnAnnul()->Press(); });
    QWidget* button = w->SegButtCalend()->Widget()->focusProxy();
    ASSERT_NE(button, nullptr);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->actionInterface(), nullptr);
    const QStringList offered = a->actionInterface()->actionNames();
    int expected = 0;
    for (const QString& action :
         {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
        SCOPED_TRACE(action.toStdString());
        a->actionInterface()->doAction(action);
        ++expected;
        EXPECT_TRUE(PumpUntil([&] { return picker.shown == expected; }, 3000));
        EXPECT_TRUE(PumpUntil([&] { return !w->SegButtCalend()->SegmentSelectedAt(0); }, 3000));
        EXPECT_FALSE(button->property("checked").toBool());
    }
    EXPECT_TRUE(offered.contains(QAccessibleActionInterface::pressAction()) ||
                offered.contains(QAccessibleActionInterface::toggleAction()))
        << offered.join(' ').toStdString();

    Closer<WinExt> table([](WinExt& t) { t.PushButtAnnuler()->Press(); });
    QAccessibleInterface* b =
        QAccessible::queryAccessibleInterface(w->SegButtListExt()->Widget()->focusProxy());
    ASSERT_NE(b, nullptr);
    b->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(PumpUntil([&] { return table.shown == 1; }, 3000));
}

// Ctrl+A in the focused list selects every row; in a text field, its text,
// the list's selection left as it was.
TEST_F(Keyboard, CtrlASelectsEveryRowOfTheFocusedListAndTheTextOfAField) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        addRow(FileItem::FromPath(tree.file(name)));
    ASSERT_EQ(list->RowCount(), 3);
    list->SetSelectedRowIndex(1);
    ASSERT_TRUE(focusOn(list));
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->SelectedRowCount(), 3);

    list->SetSelectedRowIndex(2);
    TextEntryField* field = w->EditFieldPrefix();
    field->SetText("Préfixe");
    ASSERT_TRUE(focusOn(field));
    press(Qt::Key_A, Qt::ControlModifier);
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->selectedText(), "Préfixe");
    EXPECT_EQ(list->SelectedRowCount(), 1);
    EXPECT_TRUE(list->RowSelectedAt(2));
}
