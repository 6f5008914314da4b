// The main window's name computation: the options read from the controls,
// handed to the pure name rules.
#include "app/App.h"
#include "engine/ExtensionTable.h"
#include "engine/FileListRow.h"
#include "engine/NameRules.h"
#include "engine/PassOptions.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/TextEntryField.h"
#include "platform/text/NumberFormatPattern.h"
#include "platform/text/TextOps.h"
#include "util/Fncts.h"
#include "util/OptionTexts.h"

namespace {

using RadioAt = platform::RadioButton* (WinMain::*)(int64_t) const;

// The selected element of a set among 1 .. last, 0 when none of them is.
int SelectedChoice(const WinMain* w, RadioAt at, int last) {
    // Elements are tried from 1 upward, so if more than one reports a set value the lowest index
    // wins, and a null element is skipped. Example: elements 2 and 3 both set with last 3 gives 2.
    for (int i = 1; i <= last; ++i)
        if (platform::RadioButton* r = (w->*at)(i); r && r->Value()) return i;
    // 0 also results when last is below 1, because the loop then never runs.
    return 0;
}

// The templates belong to the program's run, not to a window.
NameTemplate& Kept(bool prefix) {
    // These are function-local statics, built on the first call and shared by every caller and
    // every window. The references handed out stay valid for the whole run.
    static NameTemplate p, s;
    return prefix ? p : s;
}

// Render (empty text), store (-1), template text (-2) or zero pattern (-3).
QString MemPreSuffix(bool prefix, const QString& text, int32_t mode, int32_t offset) {
    // Every test below, including the empty check, sees the text only as NrmStgEnc returns it.
    const QString t = Fncts::NrmStgEnc(text, 0);
    NameTemplate& kept = Kept(prefix);
    // With empty text the mode is a number, and the kept template is rendered at mode plus offset.
    // The sum is widened to 64 bits first, so two int32_t values cannot overflow. Example: mode 4
    // with offset 10 renders number 14.
    if (t.isEmpty()) return kept.Render(int64_t(mode) + offset);
    switch (mode) {
    case -1:
        // Only a text that Parse accepts replaces the kept template, and the empty return tells
        // the caller it was stored. A rejected text leaves the template as it was and returns its
        // text, which KeepTemplate puts back in the field.
        if (const auto parsed = NameTemplate::Parse(t)) {
            kept = *parsed;
            return {};
        }
        return kept.Text();
    case -2:
        return kept.Text();
    case -3:
        return kept.zeros;
    default:
        // Any other mode with non-empty text is reported and yields empty text.
        Fncts::ConsistencyMessage(
            QStringLiteral("Error !\nPlease contact the authors.\nMemPreSuffix\nWhat to do ?   CeTexte = ''\n"
                           "IndNbre = %1")
                .arg(mode));
        return {};
    }
}

// The extension at a row of the table, the no-value mark for none.
QString TableExtension(int16_t row) {
    // A missing application object gives the no-value mark. So does a row outside 0 .. size-1,
    // including the -1 that CherchExt returns when no row matches.
    const App* app = App::instance();
    return app && row >= 0 && row < app->TabExt.size() ? app->TabExt.at(row) : engine::kNoValue;
}

} // namespace

// Prefix and suffix both take the same offset AjPSfix, so one change of it moves the numbering of
// both.
QString WinMain::MemPrefix(const QString& text, int32_t mode) {
    return MemPreSuffix(true, text, mode, AjPSfix);
}

QString WinMain::MemSuffix(const QString& text, int32_t mode) {
    return MemPreSuffix(false, text, mode, AjPSfix);
}

QString WinMain::EpureNom(const QString& name, const QString& allowed) {
    return engine::WebClean(name, allowed);
}

bool WinMain::VerifListeExt() {
    App* app = App::instance();
    if (!app) return false;
    // The extension, type and creator tables are checked together. Each text goes through the
    // application's VerifTexte with a kind label. Without an application object the table counts
    // as invalid.
    return engine::CheckExtensionTable(
        app->TabExt, app->TabType, app->TabCreat,
        [app](const QString& t, const QString& kind) { return app->VerifTexte(t, kind); });
}

bool WinMain::VerifNivSsDoss(const QString& depthText) {
    return DepthAccepted(depthText);
}

int16_t WinMain::CherchExt(const QString& type, const QString& creator) const {
    const App* app = App::instance();
    // The row found is narrowed to int16_t, and there is -1 when no application object exists.
    return app ? int16_t(engine::FindExtensionRow(app->TabType, app->TabCreat, type, creator)) : int16_t(-1);
}

engine::PassOptions WinMain::CurrentPassOptions() const {
    engine::PassOptions p;
    engine::NameOptions& o = p.names;
    // The choice 0 .. 3 is cast straight to the enum, so the order of the radio elements has to
    // match engine::ExtMode. A 0 means none is selected.
    o.extMode = static_cast<engine::ExtMode>(SelectedChoice(this, &WinMain::RadioButtAjoutExt, 3));
    o.extToAdd = MemTextAjExt;
    const App* app = App::instance();
    if (o.extMode == engine::ExtMode::Auto) {
        // Empty type and creator are passed, so the row found, or the no-value mark, depends on
        // FindExtensionRow.
        o.autoExt = TableExtension(CherchExt(QString(), QString()));
    }
    o.replaceOn = CheckBoxRemplTxt()->Value();
    // Search text, replacement and case matching are read only when replacing is on. Otherwise
    // they keep the defaults of NameOptions.
    if (o.replaceOn) {
        o.search = EditFieldRechTxt()->Text();
        o.replacement = EditFieldRemplTxt()->Text();
        o.matchCase = CheckBoxCasseSbl()->Value();
    }
    o.prefixOn = CheckBoxPrefix()->Value();
    o.suffixOn = CheckBoxSuffix()->Value();
    o.prefix = Kept(true);
    o.suffix = Kept(false);
    o.offset = AjPSfix;
    o.webClean = CheckBoxEpureNom()->Value();
    // The web characters are taken only when cleaning is on and the application exists.
    if (o.webClean && app) {
        o.webFind = app->CarFindWeb;
        o.webRepl = app->CarReplWeb;
        o.webAllowed = app->CarAutorisesWeb;
    }
    o.nameCase = static_cast<engine::Case>(SelectedChoice(this, &WinMain::RadioButtCasseNom, 3));
    o.extCase = static_cast<engine::Case>(SelectedChoice(this, &WinMain::RadioButtCasseExt, 3));

    // Lock and visibility keep the raw choice 0 .. 2, with 0 meaning no element is selected.
    p.lockMode = SelectedChoice(this, &WinMain::RadioButtVerrouil, 2);
    const int date = SelectedChoice(this, &WinMain::RadioButtModifDate, 2);
    platform::RadioButton* leave = RadioButtModifDate(0);
    // Elements 1 and 2 give modes 1 and 2. Otherwise the mode is 0 when element 0 is set and -1
    // when nothing is set. Example: a null element 0 with no other element set gives -1.
    p.dateMode = date != 0 ? date : leave && leave->Value() ? 0 : -1;
    p.extVisibility = SelectedChoice(this, &WinMain::RadioButtMasqueExt, 2);
    return p;
}
