// The pure name rules: templates, name computation, clean-up, number fields.
#include "engine/NameRules.h"
#include "engine/ExtensionTable.h"
#include "util/OptionTexts.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A template that fails to parse is recorded as a failure, but an empty NameTemplate is still
// returned so the test goes on.
NameTemplate Tpl(const QString& text) {
    const auto t = NameTemplate::Parse(text);
    EXPECT_TRUE(t.has_value()) << text.toStdString();
    return t.value_or(NameTemplate{});
}

// The single colon run is the number field, zero-padded to the run's length (zeros.size()). A
// longer number keeps every digit, and a minus sign goes before the padding, so -7 in "IMG_:::"
// renders "IMG_-007". Text() gives the colons back. An empty template renders as empty.
TEST(NameTemplate, ParsesRendersAndGivesItsTextBack) {
    struct Case {
        const char* text;
        int64_t number;
        const char* rendered;
        const char* textBack;
        int zeros;
    };
    const Case cases[] = {
        {"IMG_:::", 7, "IMG_007", "IMG_:::", 3},
        {"IMG_:::", 1234, "IMG_1234", "IMG_:::", 3},
        {"IMG_:::", -7, "IMG_-007", "IMG_:::", 3},
        {"::-", 5, "05-", "::-", 2},
        {"::-", 40000, "40000-", "::-", 2},
        {"-::", 5, "-05", "-::", 2},
        {"ABC", 9, "ABC", "ABC", 0},
        {"a:b", 3, "a3b", "a:b", 1},
        {":", 2147483647, "2147483647", ":", 1},
        {"", 1, "", "", 0},
    };
    for (const Case& c : cases) {
        const NameTemplate t = Tpl(QString::fromUtf8(c.text));
        EXPECT_EQ(t.Render(c.number), QString::fromUtf8(c.rendered)) << c.text << " " << c.number;
        EXPECT_EQ(t.Text(), QString::fromUtf8(c.textBack)) << c.text;
        EXPECT_EQ(t.zeros.size(), c.zeros) << c.text;
    }
    // A run longer than 30 keeps 30 digits and comes back as 30 colons.
    const NameTemplate longRun = Tpl(QString(35, QLatin1Char(':')) + QStringLiteral("x"));
    EXPECT_EQ(longRun.Text(), QString(30, QLatin1Char(':')) + QStringLiteral("x"));
    EXPECT_EQ(longRun.Render(1), QString(29, QLatin1Char('0')) + QStringLiteral("1x"));
    // Numbers beyond 32 bits (row plus offset) keep every digit.
    EXPECT_EQ(Tpl(QStringLiteral("::")).Render(int64_t(2147483647) + 2147483647),
              QStringLiteral("4294967294"));
}

// Parse refuses any template with a second colon run.
TEST(NameTemplate, RefusesASecondRunOfColons) {
    for (const char* t : {"a::b:", "a::b::", ":a:", "::x::"})
        EXPECT_FALSE(NameTemplate::Parse(QString::fromUtf8(t)).has_value()) << t;
    struct Run {
        const char* text;
        int at;
        int length;
    };
    // ColonRun gives the length of the run that starts at the given position, or -1 when another
    // colon follows later: in "ab::c:" the run at 2 gives -1.
    for (const Run& r : {Run{"ab::c", 2, 2}, Run{"ab::c:", 2, -1}, Run{"::", 0, 2}, Run{":", 0, 1}})
        EXPECT_EQ(ColonRun(QString::fromUtf8(r.text), r.at), r.length) << r.text;
}

// The find and replace lists split on ':' into 46 entries each and pair by position. Spaces and
// '#' are not in the allowed set.
NameOptions WebDefaults() {
    NameOptions o;
    o.webClean = true;
    o.webAllowed =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~!*'();@&=+$,[]");
    o.webFind = QStringLiteral("œ:æ:ß:á:à:â:ä:é:è:ê:ë:í:ì:î:ï:ó:ò:ô:ö:ú:ù:û:ü:Œ:Æ:SS:Á:À:Â:Ä:É:È:Ê:Ë:Í:Ì:"
                               "Î:Ï:Ó:Ò:Ô:Ö:Ú:Ù:Û:Ü")
                    .split(QLatin1Char(':'));
    o.webRepl = QStringLiteral("oe:ae:ss:a:a:a:a:e:e:e:e:i:i:i:i:o:o:o:o:u:u:u:u:OE:AE:SS:A:A:A:A:E:E:E:E:"
                               "I:I:I:I:O:O:O:O:U:U:U:U")
                    .split(QLatin1Char(':'));
    return o;
}

TEST(ComputeName, AppliesTheOptionsInOrder) {
    struct Row {
        const char* what;
        const char* base;
        const char* ext;
        bool folder;
        int64_t row;
        std::function<void(NameOptions&)> set;
        const char* newBase;
        const char* newExt;
    };
    // Each row starts from default NameOptions, changes only what its lambda sets, then checks the
    // new base and extension.
    const Row cases[] = {
        {"prefix, both cases lower", "Photo Été", ".JPG", false, 7,
         [](NameOptions& o) {
             // Case is applied after the prefix is added, so "IMG_007" becomes "img_007".
             o.prefixOn = true;
             o.prefix = Tpl(QStringLiteral("IMG_:::"));
             o.nameCase = Case::Lower;
             o.extCase = Case::Lower;
         },
         "img_007photo été", ".jpg"},
        {"a row number beyond 16 bits", "", "", false, 40000,
         [](NameOptions& o) {
             o.prefixOn = true;
             // Row 40000 needs five digits, more than the two colons, and keeps them all.
             o.prefix = Tpl(QStringLiteral("::-"));
         },
         "40000-", ""},
        {"offset and suffix before the extension", "x", ".txt", false, 3,
         [](NameOptions& o) {
             o.suffixOn = true;
             o.suffix = Tpl(QStringLiteral("-::"));
             // The number is row plus offset: 3 + (-10) = -7. "-::" renders this as "-" + "-07",
             // giving "x--07".
             o.offset = -10;
         },
         "x--07", ".txt"},
        {"every occurrence", "abcab", "", false, 1,
         [](NameOptions& o) {
             o.replaceOn = true;
             // A search that starts with ':' replaces every occurrence. Without it, only the first
             // is replaced.
             o.search = QStringLiteral(":ab");
             o.replacement = QStringLiteral("-");
         },
         "-c-", ""},
        {"first occurrence", "abcab", "", false, 1,
         [](NameOptions& o) {
             o.replaceOn = true;
             o.search = QStringLiteral("ab");
             o.replacement = QStringLiteral("-");
         },
         "-cab", ""},
        {"case ignored", "ABcab", "", false, 1,
         [](NameOptions& o) {
             o.replaceOn = true;
             o.search = QStringLiteral(":ab");
             o.replacement = QStringLiteral("-");
             // With matchCase false, "AB" matches as well. The "case kept" row leaves matchCase at
             // its default and does not replace "AB".
             o.matchCase = false;
         },
         "-c-", ""},
        {"case kept", "ABcab", "", false, 1,
         [](NameOptions& o) {
             o.replaceOn = true;
             o.search = QStringLiteral(":ab");
             o.replacement = QStringLiteral("-");
         },
         "ABc-", ""},
        {"the whole name", "photo", ".jpg", false, 1,
         [](NameOptions& o) {
             o.replaceOn = true;
             // ':' alone matches the whole base name.
             o.search = QStringLiteral(":");
             o.replacement = QStringLiteral("x");
         },
         "x", ".jpg"},
        {"emptied by the replacement", "abc", ".txt", false, 1,
         [](NameOptions& o) {
             o.replaceOn = true;
             o.search = QStringLiteral(":");
             // A base left empty becomes "NoName", and the name case is not applied to it: Upper
             // and Lower both leave "NoName".
             o.nameCase = Case::Upper;
         },
         "NoName", ".txt"},
        {"emptied by the clean-up, lower case", "###", "", false, 1,
         [](NameOptions& o) {
             // Clean-up removes every '#' and empties the name.
             o = WebDefaults();
             o.nameCase = Case::Lower;
         },
         "NoName", ""},
        {"default clean-up", "Été à Paris (2)", ".txt", false, 1, [](NameOptions& o) { o = WebDefaults(); },
         "Ete_a_Paris_(2)", ".txt"},
        {"extension added", "photo", ".jpg", false, 1,
         [](NameOptions& o) {
             // Add moves the old extension into the base, "photo.jpg", and the new one becomes the
             // extension.
             o.extMode = ExtMode::Add;
             o.extToAdd = QStringLiteral(".txt");
         },
         "photo.jpg", ".txt"},
        {"extension removed", "photo", ".jpg", false, 1, [](NameOptions& o) { o.extMode = ExtMode::Remove; },
         "photo", ""},
        {"a folder keeps its extension step", "dossier.d", "", true, 1,
         [](NameOptions& o) {
             // For a folder the extension step does nothing, so ".d" stays in the base.
             o.extMode = ExtMode::Add;
             o.extToAdd = QStringLiteral(".txt");
         },
         "dossier.d", ""},
        {"automatic, none found, any case", "a", ".b", false, 1,
         [](NameOptions& o) {
             o.extMode = ExtMode::Auto;
             // With no fitting row, the old extension ".b" moves into the base.
             o.extCase = Case::Title;
         },
         "a.b", "##########"},
        {"title case of the extension keeps its dot", "jean (dupont) (martin)", ".jpeg", false, 1,
         [](NameOptions& o) {
             o.nameCase = Case::Title;
             // Title case capitalizes letters after '(', and in the extension it capitalizes the
             // first letter after the dot.
             o.extCase = Case::Title;
         },
         "Jean (Dupont) (Martin)", ".Jpeg"},
    };
    for (const Row& c : cases) {
        NameOptions o;
        c.set(o);
        const NewName n =
            ComputeName(QString::fromUtf8(c.base), QString::fromUtf8(c.ext), c.folder, c.row, o);
        EXPECT_EQ(n.base, QString::fromUtf8(c.newBase)) << c.what;
        EXPECT_EQ(n.ext, QString::fromUtf8(c.newExt)) << c.what;
    }
}

// WebReplace applies pairs in order. "xa" becomes "ya" through x→y, then "z" through ya→z.
TEST(NameRules, TitleCaseCleanUpAndReplacementPairs) {
    EXPECT_EQ(TitleCase(QStringLiteral("((a")), QStringLiteral("((A"));
    EXPECT_EQ(TitleCase(QStringLiteral("ab(")), QStringLiteral("Ab("));
    // An upper-case letter whose lower-case form is allowed stays; "_" made
    // of spaces goes when "_" is not allowed.
    EXPECT_EQ(WebClean(QStringLiteral("Ab c-d"), QStringLiteral("abcd")), QStringLiteral("Abcd"));
    // When "_" is allowed, the space becomes "_" and stays.
    EXPECT_EQ(WebClean(QStringLiteral("a b"), QStringLiteral("ab_")), QStringLiteral("a_b"));
    // Pairs apply in order, each on the result of those before.
    EXPECT_EQ(WebReplace(QStringLiteral("xa"), {QStringLiteral("x"), QStringLiteral("ya")},
                         {QStringLiteral("y"), QStringLiteral("z")}),
              QStringLiteral("z"));
    // A find list longer than its replacements removes the unpaired texts.
    EXPECT_EQ(
        WebReplace(QStringLiteral("ab"), {QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c")}),
        QStringLiteral("c"));
}

// CanonicalNumber takes an optional sign, no leading zero and a value within int32. "+0" passes,
// but "-0" and "05" do not.
TEST(NameRules, NumberFieldsTakeOnlyTheirCanonicalText) {
    for (const char* ok : {"5", "+5", "-5", "0", "+0", "2147483647", "-2147483648"})
        EXPECT_TRUE(CanonicalNumber(QString::fromUtf8(ok)).has_value()) << ok;
    EXPECT_EQ(CanonicalNumber(QStringLiteral("+5")), 5);
    EXPECT_EQ(CanonicalNumber(QStringLiteral("-2147483648")), std::numeric_limits<int32_t>::min());
    for (const char* bad : {"05", "-0", "5.0", " 5", "", "-", "+", "2147483648", "-2147483649", "5a"})
        EXPECT_FALSE(CanonicalNumber(QString::fromUtf8(bad)).has_value()) << bad;

    // DepthAccepted takes 0 to 9999 and allows surrounding spaces and a fraction. Text that starts
    // with a letter, or has a letter right after the digits, is refused.
    for (const char* ok : {"0", "10", "9999", "1 2", " 7 ", "12.9"})
        EXPECT_TRUE(DepthAccepted(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"", "-1", "10000", "abc", "1a"})
        EXPECT_FALSE(DepthAccepted(QString::fromUtf8(bad))) << bad;

    const QString days = QStringLiteral(" days ");
    // OffsetText writes sign, days and h:mm:ss. For example, 999 s = 16 × 60 + 39 gives "0:16:39".
    EXPECT_EQ(OffsetText(999, days), QStringLiteral("+0 days 0:16:39"));
    EXPECT_EQ(OffsetText(-59, days), QStringLiteral("-0 days 0:00:59"));
    EXPECT_EQ(OffsetText(86400, days), QStringLiteral("+1 days 0:00:00"));
    EXPECT_EQ(OffsetText(-3600, days), QStringLiteral("-0 days 1:00:00"));
    // 2147483648 s = 24855 × 86400 + 11648, and 11648 s is 3 h 14 min 8 s. The day count is
    // grouped with a space.
    EXPECT_EQ(OffsetText(std::numeric_limits<int32_t>::min(), days), QStringLiteral("-24 855 days 3:14:08"));
}

// FindExtensionRow prefers an exact type and creator match. Next comes the last row with the same
// type and a creator wildcard, then the first row with a type wildcard. Matching is
// case-sensitive, and a row with both fields as wildcards never fits.
TEST(ExtensionTable, PicksTheFittingRow) {
    const QString any = QStringLiteral("****");
    struct Case {
        const char* what;
        QStringList types, creators;
        QString type, creator;
        int32_t row;
    };
    const QString T = QStringLiteral("TEXT"), C = QStringLiteral("ttxt");
    const Case cases[] = {
        {"exact wins over wildcards", {T, any, T}, {any, C, C}, T, C, 2},
        {"last same-type wildcard", {T, T, any}, {any, any, C}, T, C, 1},
        {"first type wildcard", {any, any}, {C, C}, T, C, 0},
        {"case counts", {QStringLiteral("text")}, {C}, T, C, -1},
        {"both wildcards fit only a wildcard", {any}, {any}, T, C, -1},
        {"two empty codes, first such row", {T, {}, {}}, {C, {}, {}}, {}, {}, 1},
        {"none", {T}, {C}, {}, {}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindExtensionRow(c.types, c.creators, c.type, c.creator), c.row) << c.what;
}

// CheckExtensionTable lowers each row's extension and then checks the row. Here row 1's type "PNG"
// has three letters and fails, after ".PNG" was already lowered, so ".GIF" in row 2 is left as it
// is.
TEST(ExtensionTable, CheckLowerCasesUntilTheFirstBadRow) {
    auto accepts = [](const QString& t, const QString& kind) {
        return kind == QLatin1String("Ext") ? t.startsWith(QLatin1Char('.')) : (t.isEmpty() || t.size() == 4);
    };
    QStringList exts{QStringLiteral(".JPG"), QStringLiteral(".PNG"), QStringLiteral(".GIF")};
    const QStringList types{QStringLiteral("JPEG"), QStringLiteral("PNG"), QString()};
    const QStringList creators{QString(), QString(), QString()};
    EXPECT_FALSE(CheckExtensionTable(exts, types, creators, accepts));
    EXPECT_EQ(exts, (QStringList{QStringLiteral(".jpg"), QStringLiteral(".png"), QStringLiteral(".GIF")}));

    QStringList uneven{QStringLiteral(".A")};
    // Lists of unequal length are refused before anything is lowered.
    EXPECT_FALSE(CheckExtensionTable(uneven, {}, {}, accepts));
    EXPECT_EQ(uneven.first(), QStringLiteral(".A"));
    QStringList empty;
    // An empty table is accepted.
    EXPECT_TRUE(CheckExtensionTable(empty, {}, {}, accepts));
}

} // namespace
