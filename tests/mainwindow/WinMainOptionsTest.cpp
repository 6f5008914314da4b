// The main window's name templates and option handlers, on the real window.
#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SpinArrows.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"
#include "platform/media/SoundClip.h"
#include "support/MainWindowFixture.h"
#include "util/Fncts.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

class WinMainOptions : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Fncts::AinitProg = true;
    }
};

TEST_F(WinMainOptions, TemplatesAreStoredGivenBackAndRendered) {
    EXPECT_EQ(w->MemPrefix(QStringLiteral("IMG_:::"), -1), QString());
    w->AjPSfix = 0;
    EXPECT_EQ(w->MemPrefix(QString(), 7), QStringLiteral("IMG_007"));
    EXPECT_EQ(w->MemPrefix(QString(), -1), QStringLiteral("IMG_-001")); // an empty text renders
    EXPECT_EQ(w->MemPrefix(QStringLiteral("a"), -2), QStringLiteral("IMG_:::"));
    EXPECT_EQ(w->MemPrefix(QStringLiteral("a"), -3), QStringLiteral("000"));
    w->AjPSfix = -10;
    EXPECT_EQ(w->MemPrefix(QString(), 3), QStringLiteral("IMG_-007"));
    // Row numbers are not cut to 16 bits.
    w->AjPSfix = 0;
    EXPECT_EQ(w->MemPrefix(QString(), 40000), QStringLiteral("IMG_40000"));

    // A second run of colons is refused: the template in force comes back.
    EXPECT_EQ(w->MemPrefix(QStringLiteral("a::b:"), -1), QStringLiteral("IMG_:::"));
    EXPECT_EQ(w->MemPrefix(QString(), 7), QStringLiteral("IMG_007"));

    // The twin keeps its own.
    EXPECT_EQ(w->MemSuffix(QStringLiteral("ABC"), -1), QString());
    EXPECT_EQ(w->MemSuffix(QString(), 9), QStringLiteral("ABC"));
    EXPECT_EQ(w->MemSuffix(QStringLiteral("a"), -3), QString());
    EXPECT_EQ(w->MemPrefix(QStringLiteral("a"), -2), QStringLiteral("IMG_:::"));

    // A mode that must never come: the box, an empty text, the template kept.
    EXPECT_EQ(w->MemSuffix(QStringLiteral("x"), 4), QString());
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(
        responder.shown.first().message,
        QStringLiteral("Error !\nPlease contact the authors.\nMemPreSuffix\nWhat to do ?   CeTexte = ''\n"
                       "IndNbre = 4"));
    EXPECT_EQ(w->MemSuffix(QStringLiteral("a"), -2), QStringLiteral("ABC"));
}

TEST_F(WinMainOptions, TheRowPreviewReadsTheOptionsFromTheControls) {
    const int row = addRow(platform::FileItem::FromPath(tree.file(QStringLiteral("photo.jpg"))));
    // The row's new name and status mark after a preview.
    const auto preview = [&] {
        w->ChangeReglage();
        waitForRun();
        return std::pair(list->CellTextAt(row, 7), list->CellTextAt(row, 6));
    };
    using Shown = std::pair<QString, QString>;
    w->AjPSfix = 0;
    w->MemPrefix(QStringLiteral("IMG_:::_"), -1);
    w->CheckBoxPrefix()->SetValue(true);
    w->RadioButtCasseNom(2)->SetValue(true);
    EXPECT_EQ(preview(), Shown(QStringLiteral("IMG_001_PHOTO.jpg"), QStringLiteral("•")));

    // Items have no type codes: the automatic extension finds no row of the
    // table, the old extension is part of the name now (the case reaches it)
    // and the row says that no extension was found.
    app.TabExt = {QStringLiteral(".txt"), QStringLiteral(".bin")};
    app.TabType = {QStringLiteral("TEXT"), QStringLiteral("****")};
    app.TabCreat = {QStringLiteral("ttxt"), QStringLiteral("8BIM")};
    w->RadioButtAjoutExt(2)->SetValue(true);
    EXPECT_EQ(preview(), Shown(QStringLiteral("IMG_001_PHOTO.JPG"), QStringLiteral("◆")));
    w->CheckBoxPrefix()->SetValue(false);
    w->RadioButtCasseNom(0)->SetValue(true);
    EXPECT_EQ(preview(), Shown(QStringLiteral("photo.jpg"), QStringLiteral("◊")));
}

TEST_F(WinMainOptions, NumberFieldsKeepOnlyCanonicalValues) {
    platform::TextEntryField* f = w->TextFieldPSfix();
    f->SetText(QStringLiteral("+5"));
    EXPECT_EQ(w->AjPSfix, 5);
    EXPECT_EQ(f->Text(), QStringLiteral("+5"));
    EXPECT_EQ(platform::SystemBeep::Count(), 0);
    for (const char* bad : {"05", "2147483648", "-0", ""}) {
        platform::SystemBeep::ResetCount();
        f->SetText(QString::fromUtf8(bad));
        EXPECT_EQ(platform::SystemBeep::Count(), 1) << bad;
        EXPECT_EQ(f->Text(), QStringLiteral("5")) << bad; // put back without its "+"
        EXPECT_EQ(w->AjPSfix, 5);
    }
    f->SetText(QStringLiteral("2147483647"));
    EXPECT_EQ(w->AjPSfix, 2147483647);
    // Up past the largest value is refused; Alt steps by ten.
    platform::SystemBeep::ResetCount();
    w->UpDwnArrPSfix()->PressUp();
    EXPECT_EQ(platform::SystemBeep::Count(), 1);
    EXPECT_EQ(f->Text(), QStringLiteral("2147483647"));
    platform::KeyboardState::Override(true, false, false);
    w->UpDwnArrPSfix()->PressDown();
    EXPECT_EQ(w->AjPSfix, 2147483637);
    // While busy the arrows change nothing.
    Fncts::DrapMenu = false;
    w->UpDwnArrPSfix()->PressDown();
    EXPECT_EQ(w->AjPSfix, 2147483637);

    // The seconds field is the twin; it redraws the date text in mode 2 only.
    Fncts::DrapMenu = true;
    platform::KeyboardState::ClearOverride();
    w->TextFieldSec()->SetText(QStringLiteral("-59"));
    EXPECT_EQ(w->AjSec, -59);
    w->RadioButtModifDate(2)->SetValue(true);
    EXPECT_EQ(w->TextFieldDateH()->Text(), QStringLiteral("-0 days 0:00:59"));
    EXPECT_EQ(w->StaticTextSec()->Tooltip(), QStringLiteral("-0 days 0:00:59"));
    w->TextFieldSec()->SetText(QStringLiteral("86400"));
    EXPECT_EQ(w->TextFieldDateH()->Text(), QStringLiteral("+1 days 0:00:00"));
}

TEST_F(WinMainOptions, TextFieldsPutBackTheirLastValidValue) {
    // Templates: a second run of colons or an emptied field gives the kept one back.
    w->EditFieldPrefix()->SetText(QStringLiteral("P::_"));
    EXPECT_EQ(w->MemPrefix(QStringLiteral("a"), -2), QStringLiteral("P::_"));
    for (const char* bad : {"a::b::", ""}) {
        platform::SystemBeep::ResetCount();
        w->EditFieldPrefix()->SetText(QString::fromUtf8(bad));
        EXPECT_EQ(platform::SystemBeep::Count(), 1) << bad;
        EXPECT_EQ(w->EditFieldPrefix()->Text(), QStringLiteral("P::_")) << bad;
    }
    // An added extension needs its dot.
    w->EditFieldAjoutExt()->SetText(QStringLiteral(".jpg"));
    platform::SystemBeep::ResetCount();
    w->EditFieldAjoutExt()->SetText(QStringLiteral("txt"));
    EXPECT_EQ(platform::SystemBeep::Count(), 1);
    EXPECT_EQ(w->EditFieldAjoutExt()->Text(), QStringLiteral(".jpg"));
    EXPECT_EQ(w->MemTextAjExt, QStringLiteral(".jpg"));
    // A search text is kept while replacing is off.
    w->EditFieldRechTxt()->SetText(QStringLiteral(":IMG"));
    EXPECT_EQ(w->MemTextArech, QStringLiteral(":IMG"));

    // Depth: empty becomes "0" quietly, anything out of 0..9999 "10" with a beep.
    platform::SystemBeep::ResetCount();
    w->EditFieldNivSsDoss()->SetText(QString());
    EXPECT_EQ(w->EditFieldNivSsDoss()->Text(), QStringLiteral("0"));
    EXPECT_EQ(platform::SystemBeep::Count(), 0);
    w->EditFieldNivSsDoss()->SetText(QStringLiteral("10000"));
    EXPECT_EQ(w->EditFieldNivSsDoss()->Text(), QStringLiteral("10"));
    EXPECT_EQ(platform::SystemBeep::Count(), 1);

    // Nothing is checked while the program sets its own values.
    Fncts::AinitProg = false;
    w->EditFieldAjoutExt()->SetText(QStringLiteral("bad"));
    EXPECT_EQ(w->MemTextAjExt, QStringLiteral(".jpg"));
}

TEST_F(WinMainOptions, FolderContentBoxEnablesItsControls) {
    w->CheckBoxContDoss()->SetValue(true);
    w->CheckBoxContDoss()->SetValue(false);
    EXPECT_FALSE(w->EditFieldNivSsDoss()->Enabled());
    EXPECT_FALSE(w->CheckBoxListSsDoss()->Enabled());
    EXPECT_FALSE(w->CheckBoxListInvis()->Enabled());
    w->CheckBoxContDoss()->SetValue(true);
    EXPECT_TRUE(w->EditFieldNivSsDoss()->Enabled());
    EXPECT_TRUE(w->CheckBoxListInvis()->Enabled());
}

} // namespace
