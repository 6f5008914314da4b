#include "util/LabBlockUISet.h"

#include "platform/controls/DialogResponder.h"

#include <gtest/gtest.h>

namespace {

// The smallest secondary window: only its blocking labels.
class LabelsWindow : public platform::AppWindow {
public:
    LabelsWindow() : labels(this) { SetVisibleWhenBuilt(false); }
    LabBlockUISet labels;
    int openings = 0;

protected:
    void BuildForm() override {
        labels.Build(12, [this](platform::TextLabel& l) {
            ++openings;
            labels.Opening(l);
        });
    }
};

} // namespace

TEST(LabBlockUISet, FirstOpeningPairsTheLabelsAndLaterOnesChangeNothing) {
    platform::DialogResponder responder;
    auto* w = platform::Instance<LabelsWindow>();
    platform::TextLabel* l0 = w->labels(0);
    ASSERT_NE(l0, nullptr);
    EXPECT_EQ(l0->Text(), "UI");
    EXPECT_EQ(l0->TabIndex(), 12);
    EXPECT_EQ(w->labels(1), nullptr);

    // Moved and retitled first: the copy still takes the designed values,
    // then the bookkeeping lays it over element 0.
    l0->SetBounds(5, 6, 30, 20);
    w->labels.RaiseOpenings();
    platform::TextLabel* l1 = w->labels(1);
    ASSERT_NE(l1, nullptr);
    EXPECT_EQ(w->openings, 1);
    EXPECT_EQ(l1->Index(), 1);
    EXPECT_EQ(l1->Name(), "LabBlockUI1");
    EXPECT_EQ(l1->Bounds(), QRect(5, 6, 30, 20));
    EXPECT_EQ(l1->TextColor(), QColor(255, 0, 0));
    EXPECT_FALSE(l1->Visible());
    EXPECT_EQ(l1->TabIndex(), 12);
    EXPECT_EQ(l0->Text(), " ");
    EXPECT_EQ(l1->Text(), " ");
    // The copy reports its openings to the same handler, which leaves a pair alone.
    l1->RaiseOpening();
    l0->RaiseOpening();
    EXPECT_EQ(w->openings, 3);
    EXPECT_EQ(w->labels.Count(), 2);
    EXPECT_TRUE(responder.shown.isEmpty());
    delete w;
}

TEST(LabBlockUISet, AThirdElementIsReportedAtEachOpening) {
    platform::DialogResponder responder;
    auto* w = platform::Instance<LabelsWindow>();
    w->labels.RaiseOpenings();
    w->labels.Clone();
    ASSERT_NE(w->labels(2), nullptr);
    w->labels(0)->RaiseOpening();
    w->labels(2)->RaiseOpening();
    EXPECT_EQ(w->labels.Count(), 3);
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[0].kind, "PlainAlert");
    EXPECT_TRUE(responder.shown[0].message.endsWith("LabBlockUI, LabBlockUI(2) is not Nil"));
    delete w;
}
