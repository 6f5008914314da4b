/*
 * Looks the labels up by index: the test stops at once if element 0 or 1 is null, then expects
 * null for 2, the two names, index 1 on the second, and one shared hidden, blank, red state.
 */
#include "CoverLabels.h"

#include "platform/controls/TextLabel.h"

#include <QColor>
#include <gtest/gtest.h>

namespace testsupport {

void ExpectCoverPair(const std::function<platform::TextLabel*(int64_t)>& element) {
    platform::TextLabel* l0 = element(0);
    platform::TextLabel* l1 = element(1);
    ASSERT_NE(l0, nullptr);
    ASSERT_NE(l1, nullptr);
    EXPECT_EQ(element(2), nullptr);
    EXPECT_EQ(l0->Name(), "LabBlockUI");
    EXPECT_EQ(l1->Name(), "LabBlockUI1");
    EXPECT_EQ(l1->Index(), 1);
    for (platform::TextLabel* l : {l0, l1}) {
        EXPECT_FALSE(l->Visible());
        EXPECT_EQ(l->Text(), " ");
        EXPECT_EQ(l->Bounds(), QRect(0, 0, 16, 16));
        EXPECT_EQ(l->TextColor(), QColor(255, 0, 0));
    }
}

} // namespace testsupport
