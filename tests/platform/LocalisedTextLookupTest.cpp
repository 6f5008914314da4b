/*
 * Checks that a stored text opening with the mark comes back without that one leading mark, so ‡‡x
 * gives ‡x, while unmarked text comes back whole.
 */
#include "platform/text/LocalisedTextLookup.h"

#include <gtest/gtest.h>

TEST(LocalisedTextLookup, ReturnsStoredDefaultWithoutMark) {
    using platform::LocalisedTextLookup;
    EXPECT_EQ(LocalisedTextLookup::Lookup("K", QString::fromUtf8("‡Traiter"), ""), "Traiter");
    EXPECT_EQ(LocalisedTextLookup::Lookup("K", QString::fromUtf8("‡"), ""), "");
    EXPECT_EQ(LocalisedTextLookup::Lookup("K", QString::fromUtf8("‡‡x"), ""), QString::fromUtf8("‡x"));
    EXPECT_EQ(LocalisedTextLookup::Lookup("K", "plain", ""), "plain");
}
