// Text rules of the application object: the check by kind, the default
// extension table and the resizing of a text list.
#include "app/App.h"
#include "platform/controls/DialogResponder.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// One row of the table: the kind name given to VerifTexte, the text to check and the verdict
// expected for it.
struct VerifCase {
    const char* kind;
    QString text;
    bool ok;
};

// Builds n copies of 'x', so each kind can be probed at 50 characters (accepted) and 51 (refused).
QString letters(int n) {
    return QString(n, QLatin1Char('x'));
}

// Each kind is tested at its edges: the 50-character limit, emptiness, where colons and dots may
// stand, and control characters such as tab, CR, newline and NUL, which every kind refuses.
TEST(AppVerifTexte, AcceptsAndRefusesByKind) {
    App app;
    const QString tab = QStringLiteral("\t");
    const QString cr = QStringLiteral("\r");
    const VerifCase cases[] = {
        // Ext: a leading dot, then 1 to 50 characters without dot, colon, blank or controls.
        {"Ext", QStringLiteral(".txt"), true},
        {"Ext", QStringLiteral("txt"), false},
        {"Ext", QStringLiteral("."), false},
        {"Ext", QStringLiteral(".t.x"), false},
        {"Ext", QStringLiteral("..txt"), false},
        {"Ext", QStringLiteral(".t x"), false},
        {"Ext", QStringLiteral(".t:x"), false},
        {"Ext", QStringLiteral(".") + letters(50), true},
        {"Ext", QStringLiteral(".") + letters(51), false},
        {"Ext", QStringLiteral(".a") + tab, false},
        {"Ext", QStringLiteral("a") + tab, false},
        {"Ext", QStringLiteral(".\u00e9t\u00e9"), true},
        // TypeCreat: empty or exactly four characters.
        {"TypeCreat", QString(), true},
        {"TypeCreat", QStringLiteral("****"), true},
        {"TypeCreat", QStringLiteral("PDF "), true},
        {"TypeCreat", QStringLiteral("abc"), false},
        {"TypeCreat", QStringLiteral("abcde"), false},
        {"TypeCreat", QStringLiteral("ab") + tab + QStringLiteral("c"), false},
        {"TypeCreat", QStringLiteral("a:b."), true},
        // RechTxt: one leading colon set aside, no other colon, may be empty.
        {"RechTxt", QString(), true},
        {"RechTxt", QStringLiteral(":"), true},
        {"RechTxt", QStringLiteral("::"), false},
        {"RechTxt", QStringLiteral(":."), true},
        {"RechTxt", QStringLiteral("a:b"), false},
        {"RechTxt", QStringLiteral(":") + letters(50), true},
        {"RechTxt", letters(51), false},
        {"RechTxt", QStringLiteral("a") + tab, false},
        {"RechTxt", QStringLiteral("a") + cr + QStringLiteral("b"), false},
        // RemplTxt: no colon at all, may be empty.
        {"RemplTxt", QString(), true},
        {"RemplTxt", QStringLiteral(":"), false},
        {"RemplTxt", QStringLiteral("_"), true},
        {"RemplTxt", letters(50), true},
        {"RemplTxt", letters(51), false},
        {"RemplTxt", QStringLiteral("a") + tab, false},
        // PreSuffix: colons allowed, not empty.
        {"PreSuffix", QStringLiteral("::-"), true},
        {"PreSuffix", QStringLiteral("-::"), true},
        {"PreSuffix", QString(), false},
        {"PreSuffix", letters(50), true},
        {"PreSuffix", letters(51), false},
        {"PreSuffix", QStringLiteral("a\nb"), false},
        // Nom: no colon, not empty.
        {"Nom", QStringLiteral("photo"), true},
        {"Nom", QString(), false},
        {"Nom", QStringLiteral("a:b"), false},
        {"Nom", letters(50), true},
        {"Nom", letters(51), false},
        {"Nom", letters(20000), false},
        {"Nom", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
        // The kind's letter case does not matter.
        {"ext", QStringLiteral(".txt"), true},
        {"TYPECREAT", QStringLiteral("abcd"), true},
        {"rechtxt", QStringLiteral(":"), true},
    };
    // The kind is passed as a QString built from Latin-1. The failure message names the kind and
    // the text, so a failing row can be found in the table.
    for (const VerifCase& c : cases)
        EXPECT_EQ(app.VerifTexte(c.text, QString::fromLatin1(c.kind)), c.ok)
            << c.kind << " \"" << c.text.toStdString() << "\"";
}

// A single emoji is two UTF-16 units, so 50 of them are 100 units. Nom still accepts them, so the
// limit counts code points. TypeCreat likewise takes "a😀bc" as four characters, though it is five
// units.
TEST(AppVerifTexte, CountsCharactersNotCodeUnits) {
    App app;
    // 50 characters outside the basic plane are 100 UTF-16 units.
    QString fifty;
    for (int i = 0; i < 50; ++i)
        fifty += QString::fromUcs4(U"\U0001F600", 1);
    EXPECT_TRUE(app.VerifTexte(fifty, QStringLiteral("Nom")));
    EXPECT_FALSE(app.VerifTexte(fifty + QStringLiteral("x"), QStringLiteral("Nom")));
    EXPECT_TRUE(app.VerifTexte(QString::fromUcs4(U"a\U0001F600bc", 4), QStringLiteral("TypeCreat")));
}

TEST(AppVerifTexte, UnknownKindIsRefusedWithItsMessage) {
    // The responder records each dialog the App shows, and the test reads those records through
    // shown.
    platform::DialogResponder responder;
    App app;
    EXPECT_FALSE(app.VerifTexte(QStringLiteral("abc"), QStringLiteral("Autre")));
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].kind, QStringLiteral("PlainAlert"));
    EXPECT_EQ(
        responder.shown[0].message,
        QStringLiteral("Error !\nPlease contact the authors.\nVerifTexte\nWhich text to verify ? : Autre"));
    // An empty kind is treated like an unknown one: it is refused and raises a second alert, for
    // two in all.
    EXPECT_FALSE(app.VerifTexte(QString(), QString()));
    EXPECT_EQ(responder.shown.size(), 2);
}

// Columns 0, 1 and 2 are the extension, type and creator lists, parallel by row. Row 26 (.cgi) is
// the only row with an empty creator; it still passes the TypeCreat check because that kind
// accepts empty text.
TEST(AppDefaultExtTable, ThreeAlignedColumnsOfValidRows) {
    App app;
    const QStringList ext = app.RetDefTabExt(0);
    const QStringList type = app.RetDefTabExt(1);
    const QStringList creat = app.RetDefTabExt(2);
    ASSERT_EQ(ext.size(), 84);
    ASSERT_EQ(type.size(), 84);
    ASSERT_EQ(creat.size(), 84);
    EXPECT_EQ(ext.first(), QStringLiteral(".wp4"));
    EXPECT_EQ(type.first(), QStringLiteral(".WP4"));
    EXPECT_EQ(ext[83], QStringLiteral(".taz"));
    EXPECT_EQ(type[83], QStringLiteral("ZIVU"));
    EXPECT_EQ(creat[83], QStringLiteral("SITx"));
    EXPECT_EQ(ext[26], QStringLiteral(".cgi"));
    EXPECT_EQ(type[26], QStringLiteral("PDF "));
    EXPECT_TRUE(creat[26].isEmpty());
    EXPECT_EQ(type[76], QStringLiteral("XLS "));
    // Every row must pass the same VerifTexte checks used elsewhere in the program. Types must be
    // four characters long and extensions already lower case.
    for (int i = 0; i < 84; ++i) {
        EXPECT_TRUE(app.VerifTexte(ext[i], QStringLiteral("Ext"))) << i;
        EXPECT_TRUE(app.VerifTexte(type[i], QStringLiteral("TypeCreat"))) << i;
        EXPECT_TRUE(app.VerifTexte(creat[i], QStringLiteral("TypeCreat"))) << i;
        EXPECT_EQ(type[i].size(), 4) << i;
        EXPECT_EQ(creat[i].size(), i == 26 ? 0 : 4) << i;
        EXPECT_EQ(ext[i], ext[i].toLower()) << i;
    }
    // No two rows share a type and a creator.
    QSet<QString> pairs;
    // Type and creator are joined with '|' so that equal pairs collapse in the set. A size of 84
    // therefore means no pair repeats.
    for (int i = 0; i < 84; ++i)
        pairs.insert(type[i] + QLatin1Char('|') + creat[i]);
    EXPECT_EQ(pairs.size(), 84);
}

// Changing a[0] leaves the next call's first entry as .wp4, so each call returns a list of its
// own. Columns 3 and -1 each yield an empty list and one alert.
TEST(AppDefaultExtTable, EachCallGivesItsOwnListAndBadColumnsGiveNone) {
    platform::DialogResponder responder;
    App app;
    QStringList a = app.RetDefTabExt(0);
    a[0] = QStringLiteral(".changed");
    EXPECT_EQ(app.RetDefTabExt(0).first(), QStringLiteral(".wp4"));
    EXPECT_TRUE(app.RetDefTabExt(3).isEmpty());
    EXPECT_TRUE(app.RetDefTabExt(-1).isEmpty());
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(
        responder.shown[0].message,
        QStringLiteral("Error ! Please contact the authors.\nRetDefTabExt, which Tab: Ext, Type or Creat ?"));
}

// The cases show the list ends with f + 1 elements. In {a,b,c}, 0, 2 it is cut to {a}. In {a}, 3,
// 0 it is padded with empty strings to four elements. In {}, 1, -1 it becomes {"",""}, and with
// -1, 1 it is emptied. When f equals r the list stays as it is.
TEST(AppModifNbEltsTab, CutsPadsAndLeavesEqualLengthsAlone) {
    platform::DialogResponder responder;
    App app;
    struct Case {
        QStringList in;
        qint32 f, r;
        QStringList out;
    } cases[] = {
        {{"a", "b", "c"}, 0, 2, {"a"}}, {{"a"}, 3, 0, {"a", "", "", ""}}, {{"a", "b"}, 1, 1, {"a", "b"}},
        {{}, 1, -1, {"", ""}},          {{"a", "b"}, -1, 1, {}},
    };
    // Each input is copied into a local list so the table stays as written. The returned reference
    // is then compared by address with that copy.
    for (auto& c : cases) {
        QStringList list = c.in;
        QStringList& back = app.ModifNbEltsTab(list, c.f, c.r);
        EXPECT_EQ(&back, &list);
        EXPECT_EQ(list, c.out) << c.f << " " << c.r;
    }
    // Only the equal indexes are reported.
    ASSERT_EQ(responder.shown.size(), 1);
    // Only the {a,b}, 1, 1 case raises an alert, so there is exactly one. Its message gives both
    // indexes.
    EXPECT_EQ(responder.shown[0].message,
              QStringLiteral("Error ! Please contact the authors.\nModifNbEltsTab, "
                             "shouldn't come here if equal !\nNoDerEltF = 1\nNoDerEltR = 1"));
}

} // namespace
