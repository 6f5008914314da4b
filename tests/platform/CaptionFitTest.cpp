/*
 * Checks that a one-line caption too wide for its control is drawn whole and smaller inside it,
 * while one that fits keeps its size. Each case is built twice from the same factory and text,
 * once 120 pixels wide and once 1000 wide, and the boxes around the dark pixels of the two grabs
 * are compared. The wide copy gives the caption's natural ink. Labels in three alignments, a label
 * that fits, a check box and a radio button are covered, with the left-edge checks only where no
 * indicator comes before the caption.
 */
#include "platform/controls/AppWindow.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/TextLabel.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The box around the dark pixels; empty when there are none.
QRect inkBox(const QImage& img) {
    // A default QRect is null, and uniting a null rect with another yields the other, so the box
    // grows from the first dark pixel and stays empty if no pixel passes the threshold.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 96) box |= QRect(x, y, 1, 1);
    return box;
}

// A one-line caption wider than its control is drawn whole, smaller, inside
// the control; one that fits keeps its size.
TEST(CaptionFit, AWideCaptionIsShrunkToItsControlNotCut) {
    AppWindow win;
    win.SetBounds(40, 40, 400, 100);
    // Returns a factory that keeps the alignment by value and the window by reference; black text
    // makes the caption's pixels count as ink.
    auto label = [&](TextLabel::Alignment a) {
        return [&win, a](const QString& text) -> Control* {
            auto* l = win.Make<TextLabel>();
            l->SetTextColor(Qt::black);
            l->SetTextAlignment(a);
            l->SetText(text);
            return l;
        };
    };
    auto checkBox = [&](const QString& text) -> Control* {
        auto* b = win.Make<CheckBox>();
        b->SetCaption(text);
        return b;
    };
    auto radio = [&](const QString& text) -> Control* {
        auto* b = win.Make<RadioButton>();
        b->SetCaption(text);
        return b;
    };
    struct Case {
        const char* what;
        std::function<Control*(const QString&)> make;
        // Number of repeated characters in the caption: 40 overflows 120 pixels, while 4 fits.
        int blocks;
        bool fits;
        bool inkAtLeft; // the caption starts the control (no indicator before it)
    };
    const Case cases[] = {
        {"label left", label(TextLabel::AlignLeft), 40, false, true},
        {"label centred", label(TextLabel::AlignCenter), 40, false, true},
        {"label right", label(TextLabel::AlignRight), 40, false, true},
        {"label that fits", label(TextLabel::AlignLeft), 4, true, true},
        {"check box", checkBox, 40, false, false},
        {"radio button", radio, 40, false, false},
    };
    const int width = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text(c.blocks, QChar(0x2588));
        // Both copies come from one factory with the same text, so any difference between their
        // ink comes from the width alone.
        Control* narrow = c.make(text);
        narrow->SetBounds(10, 10, width, 20);
        Control* wide = c.make(text);
        wide->SetBounds(10, 40, 1000, 20);
        // Each grab is in its own widget's coordinates, so the two boxes compare directly even
        // though the controls sit at different places.
        const QRect ink = inkBox(narrow->Widget()->grab().toImage());
        const QRect natural = inkBox(wide->Widget()->grab().toImage());
        ASSERT_FALSE(ink.isEmpty());
        if (c.fits) {
            // A caption that fits must be drawn exactly as at its natural size, neither moved nor
            // scaled.
            EXPECT_EQ(ink, natural);
            continue;
        }
        // Smaller, inside the control, and the whole text is there.
        EXPECT_LT(ink.height(), natural.height() * 7 / 10);
        // The right edge must lie inside the 120-pixel control and past its middle, so the caption
        // is neither cut nor left tiny.
        EXPECT_LT(ink.right(), width - 1);
        EXPECT_GT(ink.right(), width / 2);
        // For labels of every alignment the ink must start after x 0 and span more than 90 of the
        // 120 pixels; check boxes and radio buttons draw an indicator first, so these checks are
        // skipped.
        if (c.inkAtLeft) {
            EXPECT_GT(ink.left(), 0);
            EXPECT_GT(ink.width(), width * 3 / 4);
        }
    }
}

} // namespace
