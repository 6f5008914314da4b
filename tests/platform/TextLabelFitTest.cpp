#include "platform/AppWindow.h"
#include "platform/TextLabel.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// First and last columns holding dark pixels; {-1, -1} when none does.
std::pair<int, int> inkColumns(const QImage& img) {
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 96) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// A one-line text wider than its label is drawn whole, smaller, inside the
// label; a text that fits keeps its size.
TEST(TextLabelFit, AWideTextIsShrunkToTheLabelNotCut) {
    struct Case {
        TextLabel::Alignment align;
        QString text;
        int width;
        bool fits;
    };
    const QString blocks(40, QChar(0x2588));
    const Case cases[] = {
        {TextLabel::AlignLeft, blocks, 120, false},
        {TextLabel::AlignCenter, blocks, 120, false},
        {TextLabel::AlignRight, blocks, 120, false},
        {TextLabel::AlignLeft, QString(4, QChar(0x2588)), 120, true},
    };
    AppWindow win;
    win.SetBounds(40, 40, 400, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        auto* label = win.Make<TextLabel>();
        label->SetTextColor(Qt::black);
        label->SetTextAlignment(c.align);
        label->SetBounds(10, 10, c.width, 20);
        label->SetText(c.text);
        const QImage img = label->Widget()->grab().toImage();
        const auto [first, last] = inkColumns(img);
        ASSERT_GE(first, 0);
        if (c.fits) {
            EXPECT_LT(last - first, c.width / 2);
        } else {
            // Nothing runs into either edge, and the whole text is there.
            EXPECT_GT(first, 0);
            EXPECT_LT(last, c.width - 1);
            EXPECT_GT(last - first, c.width * 3 / 4);
        }
    }
}

} // namespace
